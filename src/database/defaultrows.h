#pragma once
// The rows every new company database starts with: the company record, the
// default chart of accounts, four lookup lists and the log-in message.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace qm::database {

// The two setup windows write the same chart except three descriptions
// (218, 223, 531): frmDBSetupSingle writes SetupSingle, frmDBSetup writes
// Setup.
enum class ChartVariant { SetupSingle, Setup };

// Account numbers classify accounts: [from, to) gives type and category.
struct AccountRange {
    int from = 0;
    int to = 0;
    QString type;
    QString category;
};
// The 22 ranges in ascending order (5 types).
const QList<AccountRange>& accountRanges();
// The range of an account number ("401.1", or an account text such as
// "401.1 Sales Returns and Allowances": the number is the text before the
// first blank). nullopt for a number outside 100 to below 600 or no number.
std::optional<AccountRange> accountRange(const QString& accountText);

struct DefaultAccount {
    QString number;
    QString type;
    QString category;
    QString description;
};
// The 144 default accounts in the order written (ascending number).
QList<DefaultAccount> defaultChart(ChartVariant variant = ChartVariant::SetupSingle);

// One row to insert: column names and their values, all texts.
struct DefaultRow {
    QString table;
    QStringList columns;
    QStringList values;
};

// The creation date as stored in DateCreated: MM/DD/YY.
QString creationDateText(const QDate& date);

// The 178 default rows in the order written: Company (1), ChartofAccounts
// (144), EmployeePositions (8), LogInMessage (1), PaymentMethods (9),
// PurchaseTerms (6), ShippingMethods (9). dateCreated goes into the
// DateCreated of the company row and of the log-in message.
QList<DefaultRow> defaultRows(const QString& dateCreated,
                              ChartVariant variant = ChartVariant::SetupSingle);

} // namespace qm::database
