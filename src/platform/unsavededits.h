#pragma once
// A window's unsaved edits, held in one place whatever part of the window
// holds them: the pending changes of its record sets (rows changed, added,
// deleted), its boxes shown from a row, the marks it keeps of what changed,
// and any other part it keeps aside for its next write. The window's one
// write takes them all; a drop (No to the question about changes not saved,
// a document let go) takes every part back to what is stored and writes
// nothing, so the file stays as it was before them. The window base asks
// its closing question from here.
#include <QList>
#include <QPointer>
#include <functional>

namespace qm::data {
class Recordset;
class ShownRow;
} // namespace qm::data

namespace qm::ui {

class UnsavedEdits {
public:
    // The set's rows added, deleted or holding a value other than read are
    // edits; dropped, its batch is cancelled and every row reads as read (a
    // window bound to its current row shows it again as the set says so).
    void addRecordset(data::Recordset* rs);
    // Boxes shown from a row and written into it only by the save: a box
    // the user changed holds an edit. The window shows its row again after
    // the drop (its record set's, or an afterDrop step).
    void addShownRow(const data::ShownRow* boxes);
    // A mark of what changed since the last write: cleared by a drop, and
    // no edit of its own (the parts say what is held).
    void addMark(bool* mark);
    // The window's mark that the record it shows was found deleted
    // elsewhere and its question waits (besides a record set's row deleted
    // there): a way out asks that question, not another.
    void addDeletedMark(const bool* deleted);
    // The window's mark that its last save was refused and its edits wait
    // on show: cleared by a drop; refused() reads it.
    void setRefusedMark(bool* refused);
    // Any other part: whether it holds an edit, and how it is dropped.
    void addPart(std::function<bool()> holds, std::function<void()> drop);
    // After every part is dropped, in the order given: what the window
    // shows and lets the user edit follows what is stored.
    void afterDrop(std::function<void()> step);

    // Something waits to be stored.
    bool any() const;
    // A row of one of its record sets was changed here and deleted
    // elsewhere, or a deleted mark is set: its question not answered yet.
    bool holdsDeletedElsewhere() const;
    // The last save was refused; its edits are on show.
    bool refused() const { return refused_ && *refused_; }
    // Every part back to what is stored; nothing is written.
    void drop();

private:
    struct Part {
        std::function<bool()> holds;
        std::function<void()> drop;
    };
    QList<QPointer<data::Recordset>> recordsets_;
    QList<const data::ShownRow*> shownRows_;
    QList<bool*> marks_;
    QList<const bool*> deletedMarks_;
    bool* refused_ = nullptr;
    QList<Part> parts_;
    QList<std::function<void()>> afterDrop_;
};

} // namespace qm::ui
