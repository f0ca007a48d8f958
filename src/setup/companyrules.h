#pragma once
// The company record's fields: which box holds which column, its typing
// limit and its cleaner, and the two lists the tax tab checks against.
#include <QList>
#include <QString>
#include <QStringList>

namespace qm::setup {

enum class CompanyCleaner { Text, State, Phone };

struct CompanyField {
    QString control; // TextCompanyName ...
    QString label;
    QString column;
    int limit = 0;   // typing limit = column width
    CompanyCleaner cleaner = CompanyCleaner::Text;
    int tab = 0;     // 0 company, 1 tax information
};

// The fourteen text boxes in tab order (TextCompanyName first, TextEIN last).
const QList<CompanyField>& companyTextFields();

QString cleanCompanyValue(const QString& text, CompanyCleaner cleaner);

const QStringList& companyTypes();       // in list order
const QStringList& accountingMethods();  // in list order
inline constexpr int kCoTypeWidth = 19;
inline constexpr int kAccntMethWidth = 14;

// " " or exactly one of the entries (letter case counts).
bool isCompanyTypeAccepted(const QString& cleaned);
bool isAccountingMethodAccepted(const QString& cleaned);

// A combo's stored value: cleaned and cut to the column.
QString comboStoredValue(const QString& text, int width);

} // namespace qm::setup
