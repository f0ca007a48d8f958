/*
 * Describes the employee card window as one CardFileConfig. Small helpers build the fields, and
 * those for payroll share one placeholder place. Unlike the other cards, the search boxes are not
 * derived from the fields but written out, so fields, tab order, search boxes and grid repeat the
 * same column names and must be changed together. payrollColumns lists the payroll part of the
 * fields separately, by column.
 */
#include "masters/employeeconfig.h"

#include "masters/cardconfigs.h"

namespace qm::masters {

namespace {

// Starts from a text field and replaces its name, so "PositionTitle" becomes "ComboPositionTitle",
// the spelling the tab order uses. Both cleaners stay Text, as cardField set them.
FieldConfig combo(const QString& column, const QString& label, Place place)
{
    FieldConfig f = cardField(column, label, Cleaner::Text, place);
    f.name = QStringLiteral("Combo") + column;
    f.kind = FieldKind::Combo;
    f.leave = LeaveRule::CleanAndCut;
    return f;
}

// Takes each value directly instead of copying it from a field. Kind and leave rule are not set,
// so they keep the defaults of SearchConfig, even for PositionTitle, which is a combo on the card.
// The function of the same name in cardconfigs.cpp does not clash, as both are in unnamed
// namespaces.
SearchConfig searchBox(const QString& column, const QString& label, Cleaner cleaner, Place place)
{
    SearchConfig s;
    s.name = QStringLiteral("TextSearch") + column;
    s.column = column;
    s.label = label;
    s.cleaner = cleaner;
    s.place = place;
    return s;
}

// The payroll fields are moved to their own page by the window; here they
// only need a place that leaves no gap among the File/Edit fields.
constexpr Place kPayrollPage{0, 40};

} // namespace

// The same seven columns, in the same order, as the last seven entries of the fields in
// employeesConfig. The names must match letter for letter, "EmpoyeeType" included, or a lookup by
// column would miss its field.
QStringList payrollColumns()
{
    return {QStringLiteral("EmpoyeeType"), QStringLiteral("MarriageStat"), QStringLiteral("Allowances"),
            QStringLiteral("HourlyRate"),  QStringLiteral("OvertimeRate"), QStringLiteral("PayPeriod"),
            QStringLiteral("BasePay")};
}

// Columns in three lists have to agree: twenty fields outside payroll appear in the tab order
// under their control names, and nineteen of them have a search box. UserName is the one without.
CardFileConfig employeesConfig()
{
    CardFileConfig s;
    s.windowName = QStringLiteral("frmEmployees");
    s.caption = QStringLiteral("Employees");
    s.table = QStringLiteral("Employees");
    s.nameColumn = QStringLiteral("LastName");
    s.listTabCaption = QStringLiteral("Employees");
    s.recordNoun = QStringLiteral("Employee File");
    // The stored hash is no one's to read; only the password save writes it.
    s.secretColumns = {QStringLiteral("Password")};

    // The Date cleaner applies both on leaving the box and on saving, since cardField sets the two
    // alike.
    auto date = [](const QString& column, const QString& label, Place place) {
        return cardField(column, label, Cleaner::Date, place); // the date check is the window's
    };
    // Works on its own copy of the field and overwrites whatever place it came with. The helpers
    // below can therefore pass an empty place.
    auto payroll = [](FieldConfig f) {
        f.place = kPayrollPage;
        return f;
    };
    // For "HourlyRate" this gives "TextHourlyRate" with the Currency cleaner at place {0, 40}.
    // Capturing payroll by reference is sound because neither lambda outlives this function.
    auto amount = [&payroll](const QString& column, const QString& label) {
        return payroll(cardField(column, label, Cleaner::Currency, {})); // the money check is the window's
    };
    // Gives "PayPeriod" the name "ComboPayPeriod", the CleanAndCut rule and the shared payroll
    // place.
    auto payrollCombo = [&payroll](const QString& column, const QString& label) {
        return payroll(combo(column, label, {}));
    };
    // The user-name check is the window's.
    FieldConfig userName = cardField(QStringLiteral("UserName"), QStringLiteral("User Name"), Cleaner::Text, {1, 7});

    // Binding and saving order; the password box is the window's own.
    s.fields = {
        cardField(QStringLiteral("LastName"), QStringLiteral("Last Name"), Cleaner::Text, {0, 0}),
        cardField(QStringLiteral("FirstName"), QStringLiteral("First Name"), Cleaner::Text, {0, 1}),
        cardField(QStringLiteral("MiddleName"), QStringLiteral("Middle"), Cleaner::Text, {0, 2}),
        combo(QStringLiteral("PositionTitle"), QStringLiteral("Position Title"), {0, 3}),
        cardField(QStringLiteral("Address1"), QStringLiteral("Address 1"), Cleaner::Text, {0, 4}),
        cardField(QStringLiteral("Address2"), QStringLiteral("Address 2"), Cleaner::Text, {0, 5}),
        cardField(QStringLiteral("City"), QStringLiteral("City"), Cleaner::Text, {0, 6}),
        cardField(QStringLiteral("StateProvince"), QStringLiteral("State"), Cleaner::State, {0, 7}),
        cardField(QStringLiteral("PostalCode"), QStringLiteral("Zip Code"), Cleaner::Text, {0, 9}),
        cardField(QStringLiteral("Country"), QStringLiteral("Country"), Cleaner::Text, {0, 8}),
        cardField(QStringLiteral("PhoneHome"), QStringLiteral("Phone Home"), Cleaner::Phone, {1, 0}),
        cardField(QStringLiteral("PhoneOffice"), QStringLiteral("Phone Office"), Cleaner::Phone, {1, 1}),
        cardField(QStringLiteral("PhoneCell"), QStringLiteral("Phone Cell"), Cleaner::Phone, {1, 2}),
        cardField(QStringLiteral("PhoneFax"), QStringLiteral("Fax"), Cleaner::Phone, {1, 3}),
        cardField(QStringLiteral("Email"), QStringLiteral("Email"), Cleaner::Text, {1, 4}),
        cardField(QStringLiteral("SSNumber"), QStringLiteral("SSNumber"), Cleaner::Text, {1, 5}),
        date(QStringLiteral("DateOfBirth"), QStringLiteral("Date of Birth"), {1, 6}),
        userName,
        date(QStringLiteral("DateHired"), QStringLiteral("Date Hire"), {0, 10}),
        date(QStringLiteral("DateReleased"), QStringLiteral("Released"), {0, 11}),
        payrollCombo(QStringLiteral("EmpoyeeType"), QStringLiteral("Employee &Type")),
        payrollCombo(QStringLiteral("MarriageStat"), QStringLiteral("Marriage &Status")),
        payrollCombo(QStringLiteral("Allowances"), QStringLiteral("Allowances")),
        amount(QStringLiteral("HourlyRate"), QStringLiteral(" Hourly")),
        amount(QStringLiteral("OvertimeRate"), QStringLiteral(" Overtime Hourly")),
        payrollCombo(QStringLiteral("PayPeriod"), QStringLiteral("Pay Period")),
        amount(QStringLiteral("BasePay"), QString()),
    };
    // Follows the places: first {0, 0} to {0, 11}, then {1, 0} to {1, 7}. That is why Country
    // comes before PostalCode and the hire dates before the phones, unlike the order of s.fields.
    // The payroll controls are not listed. A name here must carry the prefix its helper gave it,
    // "Combo" for the position title and "Text" for the rest.
    s.fieldTabOrder = {QStringLiteral("TextLastName"),     QStringLiteral("TextFirstName"),
                       QStringLiteral("TextMiddleName"),   QStringLiteral("ComboPositionTitle"),
                       QStringLiteral("TextAddress1"),     QStringLiteral("TextAddress2"),
                       QStringLiteral("TextCity"),         QStringLiteral("TextStateProvince"),
                       QStringLiteral("TextCountry"),      QStringLiteral("TextPostalCode"),
                       QStringLiteral("TextDateHired"),    QStringLiteral("TextDateReleased"),
                       QStringLiteral("TextPhoneHome"),    QStringLiteral("TextPhoneOffice"),
                       QStringLiteral("TextPhoneCell"),    QStringLiteral("TextPhoneFax"),
                       QStringLiteral("TextEmail"),        QStringLiteral("TextSSNumber"),
                       QStringLiteral("TextDateOfBirth"),  QStringLiteral("TextUserName")};

    // Each box repeats the place of its card field, so both pages are laid out alike. Labels may
    // differ: the position title is called "Title" here. No payroll column can be searched from
    // this page.
    s.search = {
        searchBox(QStringLiteral("LastName"), QStringLiteral("Last Name"), Cleaner::Text, {0, 0}),
        searchBox(QStringLiteral("FirstName"), QStringLiteral("First Name"), Cleaner::Text, {0, 1}),
        searchBox(QStringLiteral("MiddleName"), QStringLiteral("Middle"), Cleaner::Text, {0, 2}),
        searchBox(QStringLiteral("PositionTitle"), QStringLiteral("Title"), Cleaner::Text, {0, 3}),
        searchBox(QStringLiteral("Address1"), QStringLiteral("Address 1"), Cleaner::Text, {0, 4}),
        searchBox(QStringLiteral("Address2"), QStringLiteral("Address 2"), Cleaner::Text, {0, 5}),
        searchBox(QStringLiteral("City"), QStringLiteral("City"), Cleaner::Text, {0, 6}),
        searchBox(QStringLiteral("StateProvince"), QStringLiteral("State"), Cleaner::State, {0, 7}),
        searchBox(QStringLiteral("Country"), QStringLiteral("Country"), Cleaner::Text, {0, 8}),
        searchBox(QStringLiteral("PostalCode"), QStringLiteral("Zip Code"), Cleaner::Text, {0, 9}),
        searchBox(QStringLiteral("PhoneHome"), QStringLiteral("Phone Home"), Cleaner::Phone, {1, 0}),
        searchBox(QStringLiteral("PhoneOffice"), QStringLiteral("Phone Office"), Cleaner::Phone, {1, 1}),
        searchBox(QStringLiteral("PhoneCell"), QStringLiteral("Phone Cell"), Cleaner::Phone, {1, 2}),
        searchBox(QStringLiteral("PhoneFax"), QStringLiteral("Fax"), Cleaner::Phone, {1, 3}),
        searchBox(QStringLiteral("Email"), QStringLiteral("Email"), Cleaner::Text, {1, 4}),
        searchBox(QStringLiteral("SSNumber"), QStringLiteral("SSNumber"), Cleaner::Text, {1, 5}),
        searchBox(QStringLiteral("DateOfBirth"), QStringLiteral("Date of Birth"), Cleaner::Date, {1, 6}),
        searchBox(QStringLiteral("DateHired"), QStringLiteral("Date Hire"), Cleaner::Date, {0, 10}),
        searchBox(QStringLiteral("DateReleased"), QStringLiteral("Released"), Cleaner::Date, {0, 11}),
    };
    // Six columns identify the employee in the list; neither the payroll columns nor the password
    // is among them.
    s.grid = {
        {QStringLiteral("LastName"), QStringLiteral("Last Name"), 1200},
        {QStringLiteral("FirstName"), QStringLiteral("First Name"), 1200},
        {QStringLiteral("MiddleName"), QStringLiteral("Middle Name"), 1200},
        {QStringLiteral("Address1"), QStringLiteral("Address1"), 1100},
        {QStringLiteral("City"), QStringLiteral("City"), 1000},
        {QStringLiteral("StateProvince"), QStringLiteral("State"), 600},
    };
    return s;
}

} // namespace qm::masters
