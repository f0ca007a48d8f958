#pragma once
// TaxTable.txt: the payroll tax figures of one year, as downloaded. Readers
// match key lines by substring (case-sensitive), read values through single
// precision, and never keep the file open. QtCore only.
#include "platform/money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace qm::setup {

// ---- Keys -----------------------------------------------------------------
inline constexpr const char* kSSTaxKey = "FICA|SSTax|";
inline constexpr const char* kSSTaxBaseKey = "FICA|SSTaxBase|";
inline constexpr const char* kMedTaxKey = "FICA|MedTax|";
// "FedWith|" + period + "|"
QString allowanceKey(const QString& period);
// "FedWith|" + status + "|" + period + "|"
QString bracketKey(const QString& status, const QString& period);
// The key text occurs anywhere in the line, same letter case.
bool lineHasKey(const QString& line, const QString& key);

// ---- Values ---------------------------------------------------------------
// A numeric text (money-text reading: blanks, "$", grouping, parentheses,
// leading minus) taken through float32 and held to four decimals (halves to
// even): "0.0145" -> 0.0145, "82.95" -> 82.95, "80000.01" -> 80000.0078.
// nullopt when the text is not numeric.
std::optional<Money> taxValue(const QString& text);
// The same text as the float32 itself (a bracket's rate is kept so).
std::optional<float> taxSingle(const QString& text);
// The text after the last "|" (the whole line when it has none).
QString afterLastBar(const QString& line);
// The value of a FICA or allowance line: its text after the last "|".
std::optional<Money> lineValue(const QString& line);

// ---- Brackets -------------------------------------------------------------
struct Bracket {
    Money over;
    Money butNotOver;
    Money baseTax;
    float rate = 0.0f;
};
// Fields counted from the start of the line: 4 Over, 5 ButNotOver,
// 6 BaseTax, the text after the last "|" Rate. A field that is not numeric
// leaves the value b already holds (the previous bracket line read).
void readBracketLine(const QString& line, Bracket& b);
// Over < wage <= ButNotOver.
bool bracketHolds(const Bracket& b, Money wage);

// ---- The file -------------------------------------------------------------
// programFolder()/TaxTable.txt
QString taxTablePath();
// The lines, Windows-1252, CR LF / LF / CR all accepted and stripped.
// An empty list when the file is missing or cannot be read.
QStringList readTaxTableLines(const QString& path);

// Every line read; for each key the last numeric value wins (the journal
// builder's reading). Missing keys stay 0.
struct FicaRates {
    Money ssTax;
    Money ssTaxBase; // read, applied to nothing
    Money medTax;
};
FicaRates readFicaRates(const QStringList& lines);
// The lines hold some tax figure: a social security or Medicare rate other
// than 0, or a withholding line ("FedWith|"). Without one (no file, an empty
// or foreign one) a paycheck withholds nothing.
bool holdsTaxFigures(const QStringList& lines);

// The paycheck calculation's single pass: for each line in order,
//  a. the allowance line of the period sets the allowance value,
//  b. search wage = gross - allowances * allowance value, when gross >= that
//     (otherwise it keeps its value; it starts at 0),
//  c. FICA lines set their rates,
//  d. a bracket line of status and period is read; when it holds the search
//     wage the scan stops there.
struct PaycheckScan {
    Money ssTax;
    Money ssTaxBase;
    Money medTax;
    Money allowance;   // value of one allowance as last read
    Money searchWage;
    Bracket bracket;   // the holding bracket, or the last one read
    bool stopped = false; // a bracket held the search wage
};
PaycheckScan scanForPaycheck(const QStringList& lines, const QString& status,
                             const QString& period, Money gross, int allowances);

// ---- Current test and status ---------------------------------------------
enum class TaxTableState { Missing, NotCurrent, Current };
struct TaxTableStatus {
    TaxTableState state = TaxTableState::Missing;
    QString firstLine; // empty when missing or 0 bytes
};
// Exists, size > 0, line 1 a date, its year = today's year.
TaxTableStatus taxTableStatus(const QString& path, const QDate& today);
bool isTaxTableCurrent(const QString& path, const QDate& today);
// The status line of the tax table window for that state and year.
QString taxTableStatusText(TaxTableState state, int year);

// ---- Downloaded content ---------------------------------------------------
// Why downloaded bytes may not become the tax table; nullopt when they may:
// not empty, line 1 a date, the three FICA lines numeric, at least one
// numeric bracket line.
std::optional<QString> downloadProblem(const QByteArray& bytes);

} // namespace qm::setup
