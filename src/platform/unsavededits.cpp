#include "platform/unsavededits.h"

#include "platform/recordset.h"
#include "platform/shownrow.h"

namespace qm::ui {

void UnsavedEdits::addRecordset(data::Recordset* rs)
{
    recordsets_ << rs;
}

void UnsavedEdits::addShownRow(const data::ShownRow* boxes)
{
    shownRows_ << boxes;
}

void UnsavedEdits::addMark(bool* mark)
{
    marks_ << mark;
}

void UnsavedEdits::addDeletedMark(const bool* deleted)
{
    deletedMarks_ << deleted;
}

void UnsavedEdits::setRefusedMark(bool* refused)
{
    refused_ = refused;
}

void UnsavedEdits::addPart(std::function<bool()> holds, std::function<void()> drop)
{
    parts_.append({std::move(holds), std::move(drop)});
}

void UnsavedEdits::afterDrop(std::function<void()> step)
{
    afterDrop_ << std::move(step);
}

bool UnsavedEdits::any() const
{
    for (const QPointer<data::Recordset>& rs : recordsets_)
        if (rs && rs->isOpen() && rs->holdsEdits())
            return true;
    for (const data::ShownRow* boxes : shownRows_)
        for (int i = 0; i < boxes->size(); ++i)
            if (boxes->changed(i))
                return true;
    for (const Part& p : parts_)
        if (p.holds())
            return true;
    return false;
}

bool UnsavedEdits::holdsDeletedElsewhere() const
{
    for (const bool* mark : deletedMarks_)
        if (*mark)
            return true;
    for (const QPointer<data::Recordset>& rs : recordsets_)
        if (rs && rs->isOpen() && !rs->removedRows().isEmpty())
            return true;
    return false;
}

void UnsavedEdits::drop()
{
    // The parts a window keeps aside first (a cell being typed goes before
    // the row it would enter), then the rows. The marks are cleared before
    // the window's own steps, which read them, and again after, since
    // showing what is stored may set them.
    const auto clearMarks = [this] {
        for (bool* mark : marks_)
            *mark = false;
        if (refused_)
            *refused_ = false;
    };
    for (const Part& p : parts_)
        p.drop();
    for (const QPointer<data::Recordset>& rs : recordsets_)
        if (rs && rs->isOpen())
            rs->cancelBatch();
    clearMarks();
    for (const std::function<void()>& step : afterDrop_)
        step();
    clearMarks();
}

} // namespace qm::ui
