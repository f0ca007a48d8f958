#pragma once
// The frame every report window shares: a period (two pickers and the
// preset list) or one as-of date, Calculate, the report text box and Print
// into a document window. A report window describes itself with a Setup and
// supplies its computation.
#include "platform/controls.h"
#include "platform/dataerror.h"
#include "platform/forms.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace qm::print {
class frmRTF;
}

namespace qm::forms {

class PeriodPicker;

class ReportForm : public ui::Form {
    Q_OBJECT
public:
    enum class Dates {
        Period, // From and To with the preset list
        AsOf,   // one date, no presets
    };
    enum class AtLoad {
        Hint,    // shows the hint and waits for Calculate
        Compute, // runs the gate at once
    };
    struct Setup {
        QString caption; // the window's and the document window's
        Dates dates = Dates::Period;
        QStringList presets; // period windows
        AtLoad atLoad = AtLoad::Hint;
        QString hint;
        bool printTakesFocus = true; // Print gives the document the focus
    };

    ~ReportForm() override;

    ui::LongTextBox* TextReport = nullptr;
    ui::CommandButton* CommandCalculate = nullptr;
    ui::CommandButton* CommandPrint = nullptr;
    ui::DatePicker* DTPicker1 = nullptr;
    ui::DatePicker* DTPicker2 = nullptr; // period windows only
    ui::ComboBox* ComboTime = nullptr;   // period windows only
    ui::Label* LabelDate = nullptr;
    ui::Label* LabelFrom = nullptr; // period windows only
    ui::Label* LabelTo = nullptr;   // period windows only

    const Setup& setup() const { return setup_; }
    PeriodPicker* periodPicker() const { return period_; }

    // Each kind of report computes in its own way; Print is shared.
    virtual void CommandCalculate_Click() = 0;
    // The report box's text, as it stands, in a new document window.
    virtual print::frmRTF& CommandPrint_Click();

protected:
    explicit ReportForm(Setup setup);

    void Form_Load() override;
    // Load work of a window between the presets and the dates (the general
    // ledger fills its account list here).
    virtual void loadLists() {}
    // The shared steps of the computations.
    // A null date when the picker holds none.
    QDate fromDate() const;
    QDate toDate() const;
    bool periodComplete() const { return fromDate().isValid() && toDate().isValid(); }
    // The main window's caption, from which the reports take the company.
    static QString companyCaption();
    // Runs work on another thread while the event loop keeps every window
    // painted and usable; Calculate waits meanwhile. False when this window
    // was closed before the work ended (nothing of it may be touched then).
    bool runAside(const std::function<void()>& work);
    // A report is being computed aside.
    bool busy() const { return busy_; }
    // The whole text of the report box, put in at once: the box lays out
    // only the lines in sight.
    void showReport(const QString& text);
    // A table read failed: the user is told, the report box stays.
    void tellDataFailure(const data::DataError& error);

    // Rows laid out in twips: the period (or as-of) row, the two buttons
    // and the report box. The general ledger moves them for its account row.
    void placeDateRow(int top);
    void placeButtons(int calculateLeft, int top);
    void placeReport(int top, int height);
    static void place(QWidget* widget, int left, int top, int width, int height);

    // The control that has the focus when the window first shows
    // (TextReport unless a window names another).
    void setFirstFocus(QWidget* widget) { firstFocus_ = widget; }

    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    Setup setup_;
    PeriodPicker* period_ = nullptr;
    QWidget* firstFocus_ = nullptr;
    bool shownOnce_ = false;
    bool busy_ = false; // a report is computed aside
};

} // namespace qm::forms
