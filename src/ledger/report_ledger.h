#pragma once
// The general ledger: one account's journal lines of a period with the
// running balance, and the account selector it is chosen from.
#include "ledger/journalfile.h"
#include "ledger/report_layout.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm::ledger {

// Selector entries in AccountNumber text order: a type line when the type
// changes, six blanks and the category when it changes, twelve blanks and
// the account text.
QStringList ledgerAccountEntries(const QVector<ReportChartRow>& chart);
// Every account text followed by "|", in the same order.
QString ledgerAccountList(const QVector<ReportChartRow>& chart);
// The chosen text (trimmed) stands somewhere in the list.
bool isValidLedgerAccount(const QString& accountList, const QString& accountText);

// The whole report text, the date message or "No records were found.".
// A null date means the picker holds none.
// Whether a journal line belongs to the report of the chosen account text:
// what the report takes of the journal.
std::function<bool(const QString& description)> ledgerLineFilter(const QString& accountText);

QString generalLedgerReport(const QVector<JournalEntryLine>& journal, const QString& accountText,
                            const QString& company, const QDate& from, const QDate& to);

} // namespace qm::ledger
