#pragma once
// What a window's boxes were shown of a record set's current row. A box
// still holding what it was shown is one the user left alone: after the row
// is read again (a save refused because another workstation changed it), it
// shows what is stored now, and a save does not put its old text back. A box
// the user changed keeps its text whatever is stored.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qm::data {

class Recordset;

class ShownRow {
public:
    struct Box {
        QString column;
        std::function<QString()> text;               // what the box holds now
        std::function<void(const QString&)> show;    // shows a stored value
    };

    void add(Box box);
    void clear();
    int size() const { return int(boxes_.size()); }
    const QString& column(int box) const { return boxes_.at(box).column; }
    QString text(int box) const { return boxes_.at(box).text(); }

    // Every box shows the current row, or blank without one.
    void showRow(const Recordset& rs);
    // Whether the box holds other than what it was last shown.
    bool changed(int box) const;
    // Whether a save may write the box: the user changed it, or it shows
    // the current row as stored now (writing it then at most tidies it). A
    // box left alone that does not show the row never puts an old value back.
    bool mayWrite(int box, const Recordset& rs) const;
    // Each box the user left alone shows the current row as read now (boxes
    // of one column count as one, changed when any is); what
    // a save wrote for such a box (a tidied text) gives way to what is
    // stored, as it was no edit of the user's.
    void followRow(Recordset& rs);
    // What the boxes hold is now what is stored (after a save).
    void takeShown();
    // Shows a tidied text in a box, which stays as changed as it was.
    void tidy(int box, const QString& text);

private:
    QList<Box> boxes_;
    QStringList shown_;
};

} // namespace qm::data
