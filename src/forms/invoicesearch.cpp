/*
 * Lists the boxes of the invoice search and turns pairs of column and text into one SELECT with
 * bound values. A box's column together with the text typed into it makes one such pair. The
 * filled pairs are joined with AND, so a row must match all of them to be found.
 */
#include "forms/invoicesearch.h"

#include "platform/likepattern.h"

namespace qm::forms {

QList<SearchBox> invoiceSearchBoxes()
{
    auto box = [](const char* name, const char* column, const char* caption, bool combo = false) {
        return SearchBox{QString::fromLatin1(name), QString::fromLatin1(column),
                         QString::fromLatin1(caption), combo};
    };
    // The caption "Phone" occurs twice, so a box is told apart by its name or column, not by its
    // caption.
    return {
        box("ComboCustomerNameSearch", "CustomerName", "Customer", true),
        box("TextAddressSearch", "Address", "Address"),
        box("TextCitySearch", "City", "City"),
        box("TextStateProvinceSearch", "StateProvince", "State"),
        box("TextCountrySearch", "Country", "Country"),
        box("TextPostalCodeSearch", "PostalCode", "Postal Code"),
        box("TextPhoneNumberSearch", "PhoneNumber", "Phone"),
        box("TextShipNameSearch", "ShipName", "Ship to"),
        box("TextShipAddressSearch", "ShipAddress", "Ship Address"),
        box("TextShipCitySearch", "ShipCity", "Ship City"),
        box("TextShipStateProvinceSearch", "ShipStateProvince", "Ship State"),
        box("TextShipPostalCodeSearch", "ShipPostalCode", "Ship Postal Code"),
        box("TextShipCountrySearch", "ShipCountry", "Ship Country"),
        box("TextShipPhoneNumberSearch", "ShipPhoneNumber", "Phone"),
        box("TextInvoiceSearch", "Invoice", "Invoice"),
        box("TextDateCreatedSearch", "DateCreated", "Date"),
        box("ComboPurchaseTermsSearch", "PurchaseTerms", "Terms", true),
        box("ComboShippingMethodSearch", "ShippingMethod", "Ship Method", true),
        box("TextPONumberSearch", "PONumber", "PO Number"),
        box("TextNotesSearch", "Notes", "Notes"),
        box("ComboReceivedBySearch", "ReceivedBy", "Received By", true),
    };
}

SearchStatement searchStatement(const QString& table, const QList<QPair<QString, QString>>& columnTexts)
{
    SearchStatement s;
    QStringList conditions;
    // Conditions and values grow in the same pass, one of each per filled box, because each ?
    // takes its value by position. City "Rome" with a blank State gives one condition and one
    // value.
    for (const auto& [column, text] : columnTexts) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            continue;
        // Found as typed: a "%" or "_" is that character.
        conditions << data::likeCondition(data::quoteIdentifier(column));
        s.params << data::likeContaining(t);
    }
    s.anyCondition = !conditions.isEmpty();
    // Table and column names cannot be bound like values, so they are quoted into the text.
    // Without any condition the WHERE would stand bare and be invalid SQL, hence the fixed test in
    // its place.
    s.sql = QStringLiteral("SELECT * FROM %1 WHERE ").arg(data::quoteIdentifier(table))
          + (s.anyCondition ? conditions.join(QStringLiteral(" AND ")) : QStringLiteral("(strNumber = '')"));
    return s;
}

} // namespace qm::forms
