#pragma once
// A long text held once, with where each of its lines starts: what a view
// needs to show, select and find in a report of a million lines without
// laying the whole of it out. Lines end in CR LF; a position counts
// characters of text(), a line end two.
#include <QString>
#include <QStringView>
#include <QVector>

namespace qm::ui {

class TextLines {
public:
    TextLines();

    // CR LF, a lone LF or a lone CR each end a line; the text is kept with
    // CR LF. A text already so is shared, not copied.
    void setText(const QString& text);
    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }

    // At least one line: an empty text, or a text ending in CR LF, has an
    // empty last line.
    qsizetype lineCount() const { return starts_.size(); }
    qsizetype lineStart(qsizetype line) const { return starts_[line]; }
    // Where the line's characters end, before its CR LF.
    qsizetype lineEnd(qsizetype line) const;
    QStringView line(qsizetype line) const;
    // The line holding `pos` (a position at a line's CR LF belongs to it).
    qsizetype lineOf(qsizetype pos) const;
    // The line of the most characters (the first of them).
    qsizetype longestLine() const;

    // A position moved off the middle of a CR LF (to the CR) and into the text.
    qsizetype snap(qsizetype pos) const;

    // Replaces `length` characters at `pos` with `with` (line ends as
    // setText takes them). Both ends are snapped first; returns the position
    // after the new text.
    qsizetype replace(qsizetype pos, qsizetype length, const QString& with);

    // The first occurrence at or after `from` (backward: the last one ending
    // at or before `from`); -1 when none.
    qsizetype find(QStringView what, qsizetype from, bool backward, Qt::CaseSensitivity cs) const;

    // `text` with every line end as CR LF.
    static QString withCrLf(const QString& text);

private:
    void index();

    QString text_;
    QVector<qsizetype> starts_;
    mutable qsizetype longest_ = -1; // -1: to be found again
};

} // namespace qm::ui
