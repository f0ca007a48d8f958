#pragma once
// The financial statements and the trial balance, each as the whole report
// text from the loaded journal (and, where named, chart or draw rows).
// A null date means the picker holds none.
#include "ledger/journalfile.h"
#include "ledger/report_layout.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace qm::ledger {

// Revenues and operating expenses of the period with the net income.
QString incomeStatementReport(const QVector<JournalEntryLine>& journal, const QString& company,
                              const QDate& from, const QDate& to);

// Opening equity, net income, draws, increase and closing capital. The
// draw rows are the general journal rows of account 312 (any rows may be
// given: those whose Description does not begin with "312" are ignored).
// The increase is the period's net income plus its owner's equity postings
// (draws and contributions included, as the journal carries them), so the
// closing capital equals the balance sheet's owner's capital as of To.
QString ownersEquityReport(const QVector<JournalEntryLine>& journal, const QVector<ReportDrawRow>& drawRows,
                           const QString& company, const QDate& from, const QDate& to);

// Balances as of a date in debit and credit columns, with column totals.
QString trialBalanceReport(const QVector<JournalEntryLine>& journal, const QString& company,
                           const QDate& asOf);

// Assets, liabilities and owner's capital as of a date.
QString balanceSheetReport(const QVector<JournalEntryLine>& journal, const QString& company,
                           const QDate& asOf);

// Period sums per chart account in four sections.
QString cashFlowReport(const QVector<JournalEntryLine>& journal, const QVector<ReportChartRow>& chart,
                       const QString& company, const QDate& from, const QDate& to);

// The same from the journal's sums per day and account (readJournalSummary):
// what the windows use, with memory that follows the accounts.
QString incomeStatementReport(const JournalSummary& journal, const QString& company, const QDate& from,
                              const QDate& to);
QString ownersEquityReport(const JournalSummary& journal, const QVector<ReportDrawRow>& drawRows,
                           const QString& company, const QDate& from, const QDate& to);
QString trialBalanceReport(const JournalSummary& journal, const QString& company, const QDate& asOf);
QString balanceSheetReport(const JournalSummary& journal, const QString& company, const QDate& asOf);
QString cashFlowReport(const JournalSummary& journal, const QVector<ReportChartRow>& chart,
                       const QString& company, const QDate& from, const QDate& to);

} // namespace qm::ledger
