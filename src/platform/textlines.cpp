#include "platform/textlines.h"

#include <algorithm>

namespace qm::ui {

namespace {

// True when every CR is followed by an LF and every LF follows a CR.
bool endsAreCrLf(QStringView text)
{
    const qsizetype crs = text.count(u'\r');
    qsizetype pairs = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        if (at == 0 || text[at - 1] != u'\r')
            return false;
        ++pairs;
    }
    return pairs == crs;
}

} // namespace

TextLines::TextLines()
{
    index();
}

QString TextLines::withCrLf(const QString& text)
{
    if (endsAreCrLf(text))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += QLatin1String("\r\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

void TextLines::setText(const QString& text)
{
    // One pass finds the lines; the text is kept as it came when every LF
    // follows a CR and no CR stands alone, as in a report.
    text_ = text;
    index();
    const QStringView view(text_); // reads without detaching the shared text
    bool crLf = view.count(u'\r') == starts_.size() - 1;
    for (qsizetype i = 1; crLf && i < starts_.size(); ++i)
        crLf = starts_[i] >= 2 && view[starts_[i] - 2] == u'\r';
    if (!crLf) {
        text_ = withCrLf(text);
        index();
    }
}

void TextLines::index()
{
    starts_.clear();
    // About one line per sixty characters; a guess, not a bound.
    starts_.reserve(text_.size() / 60 + 1);
    starts_.push_back(0);
    const QStringView view(text_);
    for (qsizetype at = view.indexOf(u'\n'); at >= 0; at = view.indexOf(u'\n', at + 1))
        starts_.push_back(at + 1);
    longest_ = -1;
}

qsizetype TextLines::lineEnd(qsizetype line) const
{
    return line + 1 < lineCount() ? starts_[line + 1] - 2 : text_.size();
}

QStringView TextLines::line(qsizetype line) const
{
    return QStringView(text_).mid(starts_[line], lineEnd(line) - starts_[line]);
}

qsizetype TextLines::lineOf(qsizetype pos) const
{
    const auto after = std::upper_bound(starts_.cbegin(), starts_.cend(), pos);
    return std::max<qsizetype>(0, (after - starts_.cbegin()) - 1);
}

qsizetype TextLines::longestLine() const
{
    if (longest_ < 0) {
        qsizetype best = 0, bestLength = -1;
        for (qsizetype i = 0; i < lineCount(); ++i) {
            const qsizetype length = lineEnd(i) - starts_[i];
            if (length > bestLength) {
                best = i;
                bestLength = length;
            }
        }
        longest_ = best;
    }
    return longest_;
}

qsizetype TextLines::snap(qsizetype pos) const
{
    pos = std::clamp<qsizetype>(pos, 0, text_.size());
    if (pos > 0 && pos < text_.size() && text_[pos] == u'\n' && text_[pos - 1] == u'\r')
        --pos;
    return pos;
}

qsizetype TextLines::replace(qsizetype pos, qsizetype length, const QString& with)
{
    const qsizetype start = snap(pos);
    const qsizetype end = std::max(start, snap(pos + std::max<qsizetype>(0, length)));
    const QString added = withCrLf(with);
    text_.replace(start, end - start, added);

    // Line starts up to the edit stay, those inside it go, those after it
    // move by the change of length; the new text's own lines go between.
    const qsizetype delta = added.size() - (end - start);
    const auto first = std::upper_bound(starts_.begin(), starts_.end(), start);
    const auto last = std::upper_bound(first, starts_.end(), end);
    QVector<qsizetype> fresh;
    const QStringView addedView(added);
    for (qsizetype at = addedView.indexOf(u'\n'); at >= 0; at = addedView.indexOf(u'\n', at + 1))
        fresh.push_back(start + at + 1);
    for (auto it = last; it != starts_.end(); ++it)
        *it += delta;
    const qsizetype firstIndex = first - starts_.begin();
    starts_.erase(first, last);
    starts_.insert(firstIndex, fresh.size(), 0);
    std::copy(fresh.cbegin(), fresh.cend(), starts_.begin() + firstIndex);
    longest_ = -1;
    return start + added.size();
}

qsizetype TextLines::find(QStringView what, qsizetype from, bool backward, Qt::CaseSensitivity cs) const
{
    if (what.isEmpty())
        return -1;
    const QStringView view(text_);
    if (!backward)
        return view.indexOf(what, std::clamp<qsizetype>(from, 0, text_.size()), cs);
    const qsizetype latest = std::min(from, text_.size()) - what.size();
    return latest < 0 ? -1 : view.lastIndexOf(what, latest, cs);
}

} // namespace qm::ui
