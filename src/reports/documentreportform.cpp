/*
 * Runs reports from a list over a period and shows their text in the window. The chosen name is
 * looked up in the configured entries, the entry's function computes the text over a connection
 * opened for that run, and the result replaces what the report box held. The period-line texts
 * pass from one successful run to the next. Printing takes the text already shown and computes
 * nothing. Database read errors, in a report or in List All, end in a message here.
 */
#include "reports/documentreportform.h"

#include "app/mdimain.h"
#include "app/openers.h"
#include "forms/periodspicker.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/editswitch.h"
#include "platform/usformat.h"
#include "print/frmrtf.h"
#include "reports/reportsources.h"

namespace qm::reports {

namespace {

// Client area of these windows, in twips; the report box is 8,775 x 4,575.
constexpr int kClientWidth = 9060;
// The report box starts at 960 and is 4,575 high, so it ends at 5,535 and leaves 30 twips below.
constexpr int kClientHeight = 5565;

forms::ReportForm::Setup setupFor(const QString& caption, const QString& prompt)
{
    forms::ReportForm::Setup setup;
    setup.caption = caption;
    setup.dates = forms::ReportForm::Dates::Period;
    setup.presets = forms::standardPresets();
    setup.atLoad = forms::ReportForm::AtLoad::Hint;
    setup.hint = prompt;
    setup.printTakesFocus = true;
    return setup;
}

void tellReadFailure(const QString& title, const data::DataError& error)
{
    // The caller's wait cursor is still in scope here, so the pointer is set back before a message
    // box waits for the user.
    ui::setMousePointer(ui::MousePointer::Default);
    if (ui::blamesAnotherWorkstation(error)) {
        ui::showSaveFailure(error);
        return;
    }
    ui::msgBox(QStringLiteral("The company database could not be read.\r\n") + error.message(),
               ui::vbOKOnly + ui::vbExclamation, title);
}

} // namespace

// Copying the config copies only the pointer to the report entries, so the list it points to must
// outlive the window.
DocumentReportForm::DocumentReportForm(const Config& config)
    : ReportForm(setupFor(config.caption, config.prompt))
    , config_(config)
{
    LabelReport = new ui::Label(QStringLiteral("LabelReport"), QStringLiteral("Report"), this);
    QFont bold = LabelDate->font();
    bold.setBold(true);
    LabelReport->setFont(bold);
    ComboReports = new ui::ComboBox(QStringLiteral("ComboReports"), ui::ComboBox::DropdownCombo, this);
    ui::keepEditMenuOff(ComboReports); // a report is chosen, not edited
    ui::setBuddyLabel(LabelReport, ComboReports);

    // Report row above the date row; the report box takes the rest.
    place(LabelReport, 120, 165, 600, 255);
    place(ComboReports, 1050, 120, 4380, 315);
    placeButtons(6315, 120);
    placeDateRow(540);
    placeReport(960, 4575);
    setClientSizeTwips(kClientWidth, kClientHeight);

    periodPicker()->setListAllSpan([this](const QDate& today) { return listAllSpan(today); });
}

void DocumentReportForm::loadLists()
{
    ComboReports->clear();
    ComboReports->setText(QStringLiteral("Select Report"));
    for (const ReportEntry& entry : *config_.reports)
        ComboReports->addItem(entry.name);
    // Set again after filling, so the prompt stands whatever adding entries did to the text.
    ComboReports->setText(QStringLiteral("Select Report"));
}

void DocumentReportForm::paintEvent(QPaintEvent* event)
{
    // Calls the Form version directly, passing over any painting of ReportForm.
    ui::Form::paintEvent(event);
}

void DocumentReportForm::CommandCalculate_Click()
{
    if (const ReportEntry* entry = findReport(*config_.reports, ComboReports->text()))
        runReport(*entry);
}

void DocumentReportForm::runReport(const QString& name)
{
    if (const ReportEntry* entry = findReport(*config_.reports, name))
        runReport(*entry);
}

void DocumentReportForm::runReport(const ReportEntry& entry)
{
    ui::WaitCursor wait;
    ReportRequest request;
    request.caption = companyCaption();
    request.title = entry.name;
    request.from = DTPicker1->value();
    request.to = DTPicker2->value();
    request.today = us::today();
    // The report works on a copy: a failure part-way leaves periodTexts_ as the last finished
    // report set them.
    PeriodTexts texts = periodTexts_;
    QString text;
    try {
        data::Connection connection = openReportConnection(app::MDIMain::instance().ConnectString);
        text = entry.compute(connection, request, texts);
        connection.close();
    } catch (const data::DataError& error) {
        // No report rather than an older one under the name the report
        // list shows now.
        TextReport->setText(setup().hint);
        tellReadFailure(entry.name, error);
        return;
    }
    periodTexts_ = texts;
    QFont font = TextReport->font();
    font.setPointSizeF(entry.fontSize);
    TextReport->setFont(font);
    showReport(text);
}

print::frmRTF& DocumentReportForm::CommandPrint_Click()
{
    const QString title = ComboReports->text();
    const ReportEntry* entry = findReport(*config_.reports, title);
    // The size follows the name in the list at this moment, not the report in the box; a name
    // without an entry prints at 10.
    const int size = entry && entry->fontSize == 8 ? 8 : 10;
    return print::frmRTF::showPlainText(title, TextReport->text(), QStringLiteral("Courier New"), size, true);
}

forms::PeriodDates DocumentReportForm::listAllSpan(const QDate& today)
{
    ui::WaitCursor wait;
    try {
        data::Connection connection = openReportConnection(app::MDIMain::instance().ConnectString);
        // The qualifier is needed: inside the class the plain name finds this member, not the free
        // function.
        const forms::PeriodDates span = reports::listAllSpan(connection, config_.listAllTables, today);
        connection.close();
        return span;
    } catch (const data::DataError& error) {
        tellReadFailure(caption(), error);
        // On failure the span is the pickers' present dates, with today standing in for one that
        // has none.
        return {DTPicker1->value().value_or(today), DTPicker2->value().value_or(today)};
    }
}

} // namespace qm::reports
