/*
 * Keeps the table that the company window builds its text boxes from, together with the rules that
 * clean and check what is typed. Each table row ties a box to its label, column, limit, cleaner
 * and tab. Values go through a cleaner first; the two acceptance checks compare text that has
 * already been cleaned. The tables are built on first use and handed out by reference, so callers
 * share one copy.
 */
#include "setup/companyrules.h"

#include "platform/storedtext.h"

#include "app/filters.h"

namespace qm::setup {

const QList<CompanyField>& companyTextFields()
{
    using C = CompanyCleaner;
    // Row order matters beyond the screen: the company window keeps its boxes in a list of the
    // same order and finds a box's column, limit and cleaner by index. The last value is the tab,
    // 1 for the EIN alone.
    static const QList<CompanyField> fields = {
        {QStringLiteral("TextCompanyName"), QStringLiteral("Company Name"), QStringLiteral("CompanyName"), 72, C::Text, 0},
        {QStringLiteral("TextCompanyName2"), QStringLiteral("2nd Name"), QStringLiteral("CompanyName2"), 72, C::Text, 0},
        {QStringLiteral("TextAddress1"), QStringLiteral("Address 1"), QStringLiteral("Address1"), 72, C::Text, 0},
        {QStringLiteral("TextAddress2"), QStringLiteral("Address 2"), QStringLiteral("Address2"), 72, C::Text, 0},
        {QStringLiteral("TextCity"), QStringLiteral("City"), QStringLiteral("City"), 72, C::Text, 0},
        {QStringLiteral("TextStateProvince"), QStringLiteral("State"), QStringLiteral("StateProvince"), 72, C::State, 0},
        {QStringLiteral("TextCountry"), QStringLiteral("Country"), QStringLiteral("Country"), 72, C::Text, 0},
        {QStringLiteral("TextPostalCode"), QStringLiteral("Postal Code"), QStringLiteral("PostalCode"), 24, C::Text, 0},
        {QStringLiteral("TextPhoneMain"), QStringLiteral("Phone Main"), QStringLiteral("PhoneMain"), 24, C::Phone, 0},
        {QStringLiteral("TextPhoneOffice"), QStringLiteral("Phone Office"), QStringLiteral("PhoneOffice"), 24, C::Phone, 0},
        {QStringLiteral("TextPhoneFax"), QStringLiteral("Phone Fax"), QStringLiteral("PhoneFax"), 24, C::Phone, 0},
        {QStringLiteral("TextEmail"), QStringLiteral("Email"), QStringLiteral("Email"), 72, C::Text, 0},
        {QStringLiteral("TextWebSiteURL"), QStringLiteral("Web Site URL"), QStringLiteral("WebSiteURL"), 72, C::Text, 0},
        {QStringLiteral("TextEIN"), QStringLiteral("Employer Identification Number (EIN)"), QStringLiteral("EIN"), 24, C::Text, 1},
    };
    return fields;
}

// The filters change their argument in place, so they get a copy and the caller's text stays as it
// was.
QString cleanCompanyValue(const QString& text, CompanyCleaner cleaner)
{
    QString t = text;
    switch (cleaner) {
    case CompanyCleaner::Text:
        app::FilterText(t);
        break;
    case CompanyCleaner::State:
        app::FilterState(t);
        break;
    case CompanyCleaner::Phone:
        app::FilterPhone(t);
        break;
    }
    return t;
}

const QStringList& companyTypes()
{
    static const QStringList list = {QStringLiteral("Sole Proprietorship"), QStringLiteral("Partnership"),
                                     QStringLiteral("S Corporation"), QStringLiteral("Corporation")};
    return list;
}

const QStringList& accountingMethods()
{
    static const QStringList list = {QStringLiteral("Cash Method"), QStringLiteral("Accrual Method")};
    return list;
}

// A lone space passes, but an empty string is in no list and fails, as does "partnership" with a
// small p.
bool isCompanyTypeAccepted(const QString& cleaned)
{
    return cleaned == QLatin1String(" ") || companyTypes().contains(cleaned, Qt::CaseSensitive);
}

bool isAccountingMethodAccepted(const QString& cleaned)
{
    return cleaned == QLatin1String(" ") || accountingMethods().contains(cleaned, Qt::CaseSensitive);
}

// The cut comes after the cleaning, so the width applies to the text as it will be stored. The
// longest entries just fit: "Sole Proprietorship" has 19 characters and "Accrual Method" 14.
QString comboStoredValue(const QString& text, int width)
{
    QString t = text;
    app::FilterText(t);
    return data::cutToStoredLength(t, width);
}

} // namespace qm::setup
