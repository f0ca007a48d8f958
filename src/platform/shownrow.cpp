/*
 * Finds the user's edits by comparing each box's present text with the text recorded when it was
 * last shown. The two lists run in parallel, so an index means the same box in both, and whatever
 * shows a box must settle its recorded text too.
 */
#include "platform/shownrow.h"

#include "platform/recordset.h"

#include <QSet>

namespace qm::data {

void ShownRow::add(Box box)
{
    // Read before the move, which may leave the box without its text function.
    shown_ << box.text();
    boxes_ << std::move(box);
}

void ShownRow::clear()
{
    boxes_.clear();
    shown_.clear();
}

void ShownRow::showRow(const Recordset& rs)
{
    const bool row = rs.isOpen() && rs.currentRow() >= 0;
    for (int i = 0; i < boxes_.size(); ++i) {
        boxes_.at(i).show(row ? rs.field(boxes_.at(i).column) : QString());
        // A box may show a value its own way: what it holds is what was shown.
        shown_[i] = boxes_.at(i).text();
    }
}

bool ShownRow::changed(int box) const
{
    return boxes_.at(box).text() != shown_.at(box);
}

bool ShownRow::mayWrite(int box, const Recordset& rs) const
{
    // A box shown "A" while the row now holds "B" is refused, unless the user typed something
    // else.
    return changed(box) || text(box) == rs.field(boxes_.at(box).column);
}

void ShownRow::followRow(Recordset& rs)
{
    if (!rs.isOpen() || rs.currentRow() < 0)
        return;
    // Boxes showing one column go together: one the user changed keeps the column.
    QSet<QString> kept;
    // A full pass first, so that a changed box also protects an earlier one of the same column,
    // whatever the case of its name.
    for (int i = 0; i < boxes_.size(); ++i)
        if (changed(i))
            kept.insert(boxes_.at(i).column.toLower());
    for (int i = 0; i < boxes_.size(); ++i) {
        const QString& column = boxes_.at(i).column;
        if (kept.contains(column.toLower()))
            continue;
        rs.setValue(column, rs.originalValue(column));
        boxes_.at(i).show(rs.field(column));
        shown_[i] = boxes_.at(i).text();
    }
}

void ShownRow::takeShown()
{
    for (int i = 0; i < boxes_.size(); ++i)
        shown_[i] = boxes_.at(i).text();
}

void ShownRow::tidy(int box, const QString& text)
{
    // Asked before show, which alters the text being compared.
    const bool wasChanged = changed(box);
    boxes_.at(box).show(text);
    if (!wasChanged)
        shown_[box] = boxes_.at(box).text();
}

} // namespace qm::data
