#pragma once
// The general journal report: the period's postings grouped into entries by
// DocRef, debits then credits, with the two column totals.
#include "ledger/journalfile.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace qm::ledger {

// The whole report text, the date message or "No records were found.".
QString generalJournalReport(const QVector<JournalEntryLine>& journal, const QString& company,
                             const QDate& from, const QDate& to);
// The same read straight from the journal file; nullopt when it cannot be read.
std::optional<QString> generalJournalReportOf(const QString& journalPath, const QString& company,
                                              const QDate& from, const QDate& to);

} // namespace qm::ledger
