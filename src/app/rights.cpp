/*
 * Answers whether a session may open a window or operation, by name. A table built on first use
 * binds names to a right, and a name it lacks needs none. A log-in result passes through rightsOf
 * into two flags, setSessionRights keeps them in one value for the whole process, and
 * sessionMayOpen tests that value against the table. Before the first log-in both flags are false,
 * so only unbound names open.
 */
#include "app/rights.h"

#include <QHash>

#include "app/credentials.h"

namespace qm::app {

namespace {

// Every window and operation the rights menus reach, under the name the
// menus open it by. Company Tax Information shows the company window, but it
// is a Payroll command and so asks for Accounting alone.
const QHash<QString, Right>& rightsTable()
{
    static const QHash<QString, Right> table = [] {
        QHash<QString, Right> t;
        for (const char* name : {"frmWelcomeMessage", "frmCompany", "frmEmployees", "frmAdminSetup",
                                 "PrintChartofAccounts", "PrintCustomers", "PrintEmployees", "PrintItems",
                                 "PrintPayees", "PrintVendors", "PrintVendorItems", "frmDBArchive", "frmDBSetup",
                                 "frmDSNSetup", "frmDBRestore", "frmDBImportQB"})
            t.insert(QString::fromLatin1(name), Right::Administration);
        // insert replaces, so a name put in both lists would end up bound to Accounting alone.
        for (const char* name : {"frmGeneralJournal", "frmChartofAccounts", "frmGeneralJournalReport",
                                 "frmGeneralLedger", "frmTrialBalance", "frmIncomeStatement",
                                 "frmStatementOwnersEquity", "frmBalanceSheet", "frmStatementofCashFlows",
                                 "frmBankRegister", "frmPayee", "frmPayroll", "TaxInformation",
                                 "frmTaxTableUpdate"})
            t.insert(QString::fromLatin1(name), Right::Accounting);
        return t;
    }();
    return table;
}

SessionRights& current()
{
    static SessionRights rights;
    return rights;
}

} // namespace

Right rightFor(const QString& name)
{
    // A window that must be restricted has to be in the table: left out, it opens for every
    // session.
    return rightsTable().value(name, Right::None);
}

QStringList namesBoundTo(Right right)
{
    QStringList names;
    for (auto it = rightsTable().cbegin(); it != rightsTable().cend(); ++it)
        if (it.value() == right)
            names << it.key();
    // QHash keeps no order of its own; sorting makes the result the same on every run.
    names.sort();
    return names;
}

SessionRights rightsOf(const LogInResult& result)
{
    if (!result.success)
        return {};
    // Administration sets both flags: administration true with accounting false gives {true,
    // true}.
    return {result.administration, result.accounting || result.administration};
}

bool holds(const SessionRights& session, Right right)
{
    switch (right) {
    case Right::None:
        return true;
    case Right::Administration:
        return session.administration;
    case Right::Accounting:
        // Tested again here because setSessionRights takes flags that need not come from rightsOf.
        return session.accounting || session.administration;
    }
    // Reached only by a value outside the enum, which is refused.
    return false;
}

SessionRights sessionRights()
{
    return current();
}

void setSessionRights(const SessionRights& rights)
{
    current() = rights;
}

bool sessionMayOpen(const QString& name)
{
    return holds(current(), rightFor(name));
}

} // namespace qm::app
