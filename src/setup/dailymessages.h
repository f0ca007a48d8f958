#pragma once
// Daily notes: the window's own period presets, the 60-day purge rule, the
// record number with its row limit, and the plain-text listing.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "setup/lookuplists.h"

namespace qm::setup {

// "Today" .. "List All", in list order.
const QStringList& dailyPresets();

struct Period {
    QDate from;
    QDate to;
};
// The period of a preset as of `today`; nullopt for any other text.
std::optional<Period> dailyPresetPeriod(const QString& preset, const QDate& today);

// A note goes when its DateMessage reads as a date more than 60 days
// before today (day boundaries; a note exactly 60 days old stays).
bool dailyNoteExpired(const QString& dateMessage, const QDate& today);

inline constexpr qint64 kDailyMessageLimit = 30000;
// Refused once the table holds more than 30,000 rows (the count covers the
// whole table), or when the next number would not fit 5 digits.
NextNumber nextDailyNumber(const QStringList& numbers);
QString dailyLimitText(); // "Warning: Total of Messages cannot exceed 30,000"

struct ListedNote {
    QString dateMessage;
    QString message;
};
// "Daily Messages", "<from> to <to>" (short dates), "", then one line per
// note: DateMessage TAB Message. CR LF after every line.
QString dailyListing(const QDate& from, const QDate& to, const QList<ListedNote>& notes);

// Typed text longer than the limit keeps its first `limit` characters.
inline constexpr int kDailyMessageTypingLimit = 144;

} // namespace qm::setup
