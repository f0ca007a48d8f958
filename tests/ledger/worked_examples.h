#pragma once
// The journal lines of the reports' worked examples, as the journal file
// holds them: every account text as posted, every amount with its sign.
#include <QStringList>

namespace qm::test {

// Sample Company's books as of April 19, 2006, and a line of the day after.
inline const QStringList kBalanceSheetExample = {
    QStringLiteral("20060401|04/01/06|A|103 Undeposited Funds||1000"),
    QStringLiteral("20060402|04/02/06|A|103 Undeposited Funds||1500"),
    QStringLiteral("20060403|04/03/06|A|103 Undeposited Funds||2000"),
    QStringLiteral("20060404|04/04/06|A|103 Undeposited Funds||500"),
    QStringLiteral("20060405|04/05/06|B|122 Accounts Receivable||700"),
    QStringLiteral("20060406|04/06/06|B|122 Accounts Receivable||500"),
    QStringLiteral("20060407|04/07/06|C|181 Office Equipment||2500"),
    QStringLiteral("20060408|04/08/06|D|202 Accounts Payable||400"),
    QStringLiteral("20060409|04/09/06|D|202 Accounts Payable||600"),
    QStringLiteral("20060410|04/10/06|E|231 Sales Tax Payable||96"),
    QStringLiteral("20060411|04/11/06|F|301 Owner`s Capital||6000"),
    QStringLiteral("20060412|04/12/06|G|401 Sales Income||3000"),
    QStringLiteral("20060419|04/19/06|H|511 Wages and Salaries Expense||-1396"),
    QStringLiteral("20060420|04/20/06|I|101 Cash||99999"), // the day after
};

// The first quarter of 2004.
inline const QStringList kIncomeStatementExample = {
    QStringLiteral("20040110|01/10/04|I-1|401 Sales Income||5000"),
    QStringLiteral("20040111|01/11/04|I-2|401 Sales Income||7345"),
    QStringLiteral("20040112|01/12/04|C-1|401.1 Sales Returns and Allowances||-100"),
    QStringLiteral("20040113|01/13/04|D-1|420 Interest Income||55.25"),
    QStringLiteral("20040114|01/14/04|V-1|501 Cost of Goods Sold||-4000"),
    QStringLiteral("20040115|01/15/04|P-1|511 Wages and Salaries Expense||-2500.50"),
    QStringLiteral("20040116|01/16/04|B-1|530 Rent Expense||-1200"),
    QStringLiteral("20040110|01/10/04|I-1|122 Accounts Receivable||12345"),
    QStringLiteral("20040111|01/11/04|R-1|103 Undeposited Funds||10"),
};

// Two entries of April 2006.
inline const QStringList kGeneralJournalExample = {
    QStringLiteral("20060403|04/03/06|I-7|122 Accounts Receivable|Invoice for April|108"),
    QStringLiteral("20060403|04/03/06|I-7|231 Sales Tax Payable|Invoice for April|8"),
    QStringLiteral("20060403|04/03/06|I-7|401 Sales Income|Invoice for April|100"),
    QStringLiteral("20060403|04/03/06|I-7|401.2 Sales Discounts|Invoice for April|0"),
    QStringLiteral("20060407|04/07/06|R-3|103 Undeposited Funds||40"),
    QStringLiteral("20060407|04/07/06|R-3|122 Accounts Receivable||-40"),
};

} // namespace qm::test
