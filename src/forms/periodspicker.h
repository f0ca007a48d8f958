#pragma once
// The period choice every listing and report window carries: the preset
// combo (ComboTime) beside the From and To pickers (DTPicker1, DTPicker2).
// A choice in the combo sets both pickers by SetPeriodDates and then tells
// the window (Chosen), which does its own follow-up (re-list, copy across,
// or nothing until Calculate). A picker changed by hand puts "List
// Transactions" into the combo and tells the window (HandChanged), which
// does not re-list.
#include "forms/periods.h"
#include "platform/controls.h"

#include <QObject>
#include <functional>

namespace qm::forms {

class PeriodPicker : public QObject {
    Q_OBJECT
public:
    // Wires three controls the window made and placed; fills the combo with
    // `items` and shows the initial "This Month" (text and dates).
    PeriodPicker(ui::ComboBox* combo, ui::DatePicker* from, ui::DatePicker* to,
                 const QStringList& items = standardPresets(), QObject* parent = nullptr);
    // Makes the three controls as children of `parent`, named ComboTime,
    // DTPicker1 and DTPicker2, for the window to lay out.
    static PeriodPicker* create(QWidget* parent, const QStringList& items = standardPresets());

    ui::ComboBox* combo() const { return combo_; }
    ui::DatePicker* fromPicker() const { return from_; }
    ui::DatePicker* toPicker() const { return to_; }

    std::optional<QDate> from() const { return from_->value(); }
    std::optional<QDate> to() const { return to_->value(); }
    // From code: no HandChanged.
    void setDates(const PeriodDates& dates);

    // The combo's Click: the preset of the combo's text on today's date.
    // Returns false when the text is no preset (pickers unchanged). Chosen
    // is emitted either way.
    bool SetPeriodDates();

    // The "List All" span of the sales and purchase reports instead of the
    // fixed one; called at each "List All" choice (it may read tables).
    void setListAllSpan(std::function<PeriodDates(const QDate& today)> span);

    // "This Month": the text and From = first of the month, To = today.
    void applyInitial();

    // The filters of the two listing kinds over the pickers as they stand.
    DateCondition transactionCondition() const { return transactionDateCondition(from(), to()); }
    DateCondition journalCondition() const { return journalDateCondition(from(), to()); }
    QString transactionFilter() const { return transactionDateFilter(from(), to()); }
    QString journalFilter() const { return journalDateFilter(from(), to()); }

signals:
    void Chosen();
    // 1 for From, 2 for To.
    void HandChanged(int picker);

private:
    void pickerChanged(int which);

    ui::ComboBox* combo_;
    ui::DatePicker* from_;
    ui::DatePicker* to_;
    std::function<PeriodDates(const QDate&)> listAll_;
};

} // namespace qm::forms
