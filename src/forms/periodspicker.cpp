/*
 * Keeps a preset combo and two date pickers in step and tells the window that holds them about
 * each choice. A click in the combo turns its text into dates, writes both pickers and then emits
 * Chosen; a change in a picker rewrites the combo's text and emits HandChanged with 1 or 2. The
 * controls themselves hold the period: no dates are cached here, so from() and to() read the
 * pickers as they stand.
 */
#include "forms/periodspicker.h"

#include "platform/editswitch.h"
#include "platform/usformat.h"

#include <QDateEdit>
#include <utility>

namespace qm::forms {

PeriodPicker::PeriodPicker(ui::ComboBox* combo, ui::DatePicker* from, ui::DatePicker* to,
                           const QStringList& items, QObject* parent)
    : QObject(parent ? parent : combo)
    , combo_(combo)
    , from_(from)
    , to_(to)
{
    // Where no label names them, they are read by what they choose.
    for (auto [box, name] : {std::pair<QWidget*, const char*>{combo_, "Date"}, {from_, "From"}, {to_, "To"}})
        if (box->accessibleName().isEmpty())
            box->setAccessibleName(QString::fromLatin1(name));
    for (ui::DatePicker* picker : {from_, to_})
        if (picker->dateEdit()->accessibleName().isEmpty() || picker->checkBox()->accessibleName().isEmpty())
            picker->setSpokenName(picker->accessibleName());
    // Filled and preset before the connections below are made, so signals sent while filling reach
    // none of these handlers.
    combo_->clear();
    combo_->addItems(items);
    applyInitial();
    connect(combo_, &ui::ComboBox::Click, this, [this] { SetPeriodDates(); });
    connect(from_, &ui::DatePicker::Change, this, [this] { pickerChanged(1); });
    connect(to_, &ui::DatePicker::Change, this, [this] { pickerChanged(2); });
}

PeriodPicker* PeriodPicker::create(QWidget* parent, const QStringList& items)
{
    auto* combo = new ui::ComboBox(QStringLiteral("ComboTime"), ui::ComboBox::DropdownCombo, parent);
    // A period is chosen, not edited: the Edit menu stays off.
    ui::keepEditMenuOff(combo);
    auto* from = new ui::DatePicker(QStringLiteral("DTPicker1"), parent);
    auto* to = new ui::DatePicker(QStringLiteral("DTPicker2"), parent);
    return new PeriodPicker(combo, from, to, items, parent);
}

void PeriodPicker::setDates(const PeriodDates& dates)
{
    from_->setValue(dates.from);
    to_->setValue(dates.to);
}

bool PeriodPicker::SetPeriodDates()
{
    const QDate today = us::today();
    const QString text = combo_->text();
    std::optional<PeriodDates> dates;
    // A span function, once set, replaces the fixed dates for this one text; without it "List All"
    // goes through forms::SetPeriodDates like the other presets.
    if (text == preset::ListAll && listAll_)
        dates = listAll_(today);
    else
        dates = forms::SetPeriodDates(text, today);
    // The pickers are written before Chosen goes out, so a window that re-lists in answer reads
    // the new dates.
    if (dates)
        setDates(*dates);
    emit Chosen();
    return dates.has_value();
}

void PeriodPicker::setListAllSpan(std::function<PeriodDates(const QDate&)> span)
{
    listAll_ = std::move(span);
}

void PeriodPicker::applyInitial()
{
    combo_->setText(initialPreset());
    if (const auto dates = forms::SetPeriodDates(initialPreset(), us::today()))
        setDates(*dates);
}

void PeriodPicker::pickerChanged(int which)
{
    combo_->setText(preset::ListTransactions);
    emit HandChanged(which);
}

} // namespace qm::forms
