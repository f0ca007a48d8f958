/*
 * Builds and runs the window frame that the report kinds derive from. The constructor makes and
 * places the controls from the Setup; Form_Load then sets the dates, lets the derived window fill
 * its lists, and either computes at once or shows the hint. Calculate goes to the derived class,
 * which can run its work through runAside and hand the text to showReport; Print passes on
 * whatever text the box holds. Positions are given in twips and turned into pixels when a control
 * is placed.
 */
#include "forms/reportform.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

#include "app/mdimain.h"
#include "forms/periodspicker.h"
#include "platform/aside.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "platform/waitcursor.h"
#include "print/frmrtf.h"

namespace qm::forms {

namespace {

// Client area of the report windows and its raised border, in twips.
constexpr int kClientWidth = 9045;
// Each border side is 45 twips shorter than the client area, which leaves room for the lines at
// the right and bottom edges.
constexpr int kClientHeight = 5565;
constexpr int kBorderWidth = 9000;
constexpr int kBorderHeight = 5520;
constexpr int kRowHeight = 315;
constexpr int kCalculateWidth = 1155; // 77 pixels
constexpr int kPrintWidth = 675;      // 45 pixels
// Ends 120 twips short of the client's right edge: 9045 - 120 - 675 = 8250.
constexpr int kPrintLeft = kClientWidth - 120 - kPrintWidth;

enum class Glyph { Window, Printer };

// The button pictures: a small glyph and the word, on a clear ground.
QIcon buttonPicture(Glyph glyph, const QString& word, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // The glyph is 8 pixels lower than the picture but at least 6: a picture 15 high gets g = 7,
    // and the box starts at y = 4.
    const int g = std::max(6, size.height() - 8);
    const QRect box(1, (size.height() - g) / 2, g, g - 1);
    if (glyph == Glyph::Window) {
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.fillRect(QRect(box.left() + 1, box.top() + 1, box.width() - 1, 3), QColor(0, 0, 128));
    } else {
        // The grey body leaves out the top third of the box; the white sheet is drawn afterwards
        // so that it covers the body's upper part.
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(box.adjusted(0, g / 3, 0, 0));
        p.setBrush(Qt::white);
        p.drawRect(box.adjusted(2, 0, -2, -g / 2));
    }
    // The word in the font of the other captions, centred beside the glyph.
    p.setFont(QFont());
    const QRect room(box.right() + 3, 0, size.width() - box.right() - 3, size.height());
    p.drawText(room, Qt::AlignCenter, word);
    return QIcon(pixmap);
}

void setPictureButton(ui::CommandButton* button, Glyph glyph, const QString& word, int widthTwips)
{
    const int height = ui::twipsToPixels(kRowHeight) - 6;
    const int glyphWidth = std::max(6, height - 8) + 4;
    // The picture takes the designed width less 6 pixels, or more if glyph and word need it, so a
    // wide font cannot cut the word. The same 6 pixels are added back in the button's minimum
    // width. With 15 twips to a pixel, 1155 twips give 77 - 6 = 71.
    const QSize size(std::max(ui::twipsToPixels(widthTwips) - 6, glyphWidth + ui::textWidth(QFont(), word)), height);
    button->setPicture(buttonPicture(glyph, word, size));
    button->setIconSize(size);
    button->setStyleSheet(QStringLiteral("padding: 0px;"));
    button->setMinimumWidth(size.width() + 6);
}

// The labels' font is the one every other window uses.
QFont sansSerif(bool bold)
{
    QFont f;
    f.setBold(bold);
    return f;
}

} // namespace

// Only builds the frame. Loading lists and computing wait for Form_Load, because a derived class's
// overrides cannot be reached while this base is still being constructed.
ReportForm::ReportForm(Setup setup)
    : setup_(std::move(setup))
{
    setCaption(setup_.caption);
    buildControls();
    setClientSizeTwips(kClientWidth, kClientHeight);
}

ReportForm::~ReportForm() = default;

void ReportForm::buildControls()
{
    TextReport = new ui::LongTextBox(QStringLiteral("TextReport"), this);
    // Apart from the window, whose caption names the report already.
    TextReport->setAccessibleName(QStringLiteral("Report Text"));
    QFont courier;
    courier.setFamilies(print::fontFamiliesFor(QStringLiteral("Courier New")));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSizeF(9.75);
    TextReport->setFont(courier);
    TextReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    CommandCalculate = new ui::CommandButton(QStringLiteral("CommandCalculate"), QString(), this);
    setPictureButton(CommandCalculate, Glyph::Window, QStringLiteral("Calculate"), kCalculateWidth);
    CommandCalculate->setAccessibleName(QStringLiteral("Calculate"));
    CommandPrint = new ui::CommandButton(QStringLiteral("CommandPrint"), QString(), this);
    setPictureButton(CommandPrint, Glyph::Printer, QStringLiteral("Print"), kPrintWidth);
    CommandPrint->setToolTipText(QStringLiteral("View Print Document"));

    LabelDate = new ui::Label(QStringLiteral("LabelDate"), QStringLiteral("Date"), this);
    LabelDate->setFont(sansSerif(true));

    // LabelFrom, LabelTo, DTPicker2, ComboTime and period_ stay null in an as-of window, so code
    // shared by both kinds has to test them or setup_.dates first.
    if (setup_.dates == Dates::Period) {
        LabelFrom = new ui::Label(QStringLiteral("LabelFrom"), QStringLiteral("From "), this);
        LabelTo = new ui::Label(QStringLiteral("LabelTo"), QStringLiteral("To "), this);
        LabelFrom->setFont(sansSerif(false));
        LabelTo->setFont(sansSerif(false));
        // The form is the parent of the picker object as well as of its three controls, so they
        // are all destroyed with it. The members set below are further pointers to the same
        // controls.
        period_ = PeriodPicker::create(this, setup_.presets);
        ComboTime = period_->combo();
        DTPicker1 = period_->fromPicker();
        DTPicker2 = period_->toPicker();
        ComboTime->setToolTip(QStringLiteral("Select List Transactions or Time Period"));
        DTPicker2->setShowCheckBox(true);
        ui::setBuddyLabel(LabelFrom, DTPicker1);
        ui::setBuddyLabel(LabelTo, DTPicker2);
    } else {
        DTPicker1 = new ui::DatePicker(QStringLiteral("DTPicker1"), this);
        ui::setBuddyLabel(LabelDate, DTPicker1);
    }
    // A picker may hold no date; the reports then say so or widen the span.
    DTPicker1->setShowCheckBox(true);

    placeDateRow(120);
    // Calculate starts just past the date row: the period row's combo ends at 4410 + 1800 = 6210,
    // the as-of picker at 645 + 1455 = 2100.
    placeButtons(setup_.dates == Dates::Period ? 6315 : 2640, 120);
    placeReport(600, 4815);

    // The slot is virtual, so the click runs the derived window's computation.
    connect(CommandCalculate, &ui::CommandButton::Click, this, &ReportForm::CommandCalculate_Click);
    connect(CommandPrint, &ui::CommandButton::Click, this, [this] { CommandPrint_Click(); });
}

void ReportForm::place(QWidget* widget, int left, int top, int width, int height)
{
    // A caption is never cut: a label or button grows to its text.
    int w = ui::twipsToPixels(width);
    // Only the width grows, and to the right, since left stays as given. The size hint depends on
    // font and text, so both must be set before the control is placed.
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget))
        w = std::max(w, widget->sizeHint().width());
    widget->setGeometry(ui::twipsToPixels(left), ui::twipsToPixels(top), w, ui::twipsToPixels(height));
}

void ReportForm::placeDateRow(int top)
{
    // Captions sit 45 twips lower than the boxes, to line up with the text inside them.
    const int labelTop = top + 45;
    if (setup_.dates == Dates::Period) {
        place(LabelDate, 120, labelTop, 480, 255);
        place(LabelFrom, 645, labelTop, 405, 255);
        place(DTPicker1, 1050, top, 1455, kRowHeight);
        place(LabelTo, 2580, labelTop, 285, 255);
        place(DTPicker2, 2865, top, 1455, kRowHeight);
        place(ComboTime, 4410, top, 1800, kRowHeight);
    } else {
        place(LabelDate, 120, labelTop, 480, 255);
        place(DTPicker1, 645, top, 1455, kRowHeight);
    }
}

void ReportForm::placeButtons(int calculateLeft, int top)
{
    place(CommandCalculate, calculateLeft, top, kCalculateWidth, kRowHeight);
    // Placed first, because place may widen the button, and the move below needs its final width.
    // At 15 twips to a pixel the right limit is 595: a button 45 wide stays at 550, one 60 wide
    // moves left to 535.
    place(CommandPrint, kPrintLeft, top, kPrintWidth, kRowHeight);
    // Kept at the right edge when its picture is wider than designed.
    CommandPrint->move(std::min(CommandPrint->x(), ui::twipsToPixels(kClientWidth - 120) - CommandPrint->width()),
                       CommandPrint->y());
}

// Left edge and width are fixed: 135 + 8775 = 8910 stays inside the 9000 wide border. Only the
// vertical extent varies between windows.
void ReportForm::placeReport(int top, int height)
{
    place(TextReport, 135, top, 8775, height);
}

void ReportForm::paintEvent(QPaintEvent* event)
{
    ui::Form::paintEvent(event);
    // Line1 to Line4: a raised border around the content.
    QPainter p(this);
    const int w = ui::twipsToPixels(kBorderWidth), h = ui::twipsToPixels(kBorderHeight);
    const int x0 = 1, y0 = 1;
    // The light colour on top and left with the dark one on bottom and right makes the border look
    // raised; swapping them would make it look sunken.
    p.setPen(QPen(palette().color(QPalette::Base), 2));
    p.drawLine(x0, y0, x0 + w, y0);
    p.drawLine(x0, y0, x0, y0 + h);
    p.setPen(QPen(palette().color(QPalette::Shadow), 2));
    p.drawLine(x0, y0 + h, x0 + w, y0 + h);
    p.drawLine(x0 + w, y0, x0 + w, y0 + h);
}

void ReportForm::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Focus is set at the first showing only, so a window hidden and shown again keeps the control
    // the user was in.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    (firstFocus_ ? firstFocus_ : TextReport)->setFocus(Qt::OtherFocusReason);
}

void ReportForm::Form_Load()
{
    // The order matters: dates and lists must be in place before a window that computes at load
    // reads them. loadLists runs before the as-of date is set, so it cannot rely on that date.
    if (period_)
        period_->applyInitial();
    loadLists();
    if (!period_)
        DTPicker1->setValue(us::today());
    if (setup_.atLoad == AtLoad::Compute)
        CommandCalculate_Click();
    else
        TextReport->setText(setup_.hint);
}

print::frmRTF& ReportForm::CommandPrint_Click()
{
    return print::frmRTF::showPlainText(caption(), TextReport->text(), QStringLiteral("Courier New"), 10,
                                        setup_.printTakesFocus);
}

QDate ReportForm::fromDate() const
{
    return DTPicker1->value().value_or(QDate());
}

QDate ReportForm::toDate() const
{
    // An as-of window has no second picker and gets a null date here, so periodComplete is false
    // for it.
    return DTPicker2 ? DTPicker2->value().value_or(QDate()) : QDate();
}

QString ReportForm::companyCaption()
{
    return app::MDIMain::instance().caption();
}

bool ReportForm::runAside(const std::function<void()>& work)
{
    // The event loop runs during the work, so the user can close this window and have it destroyed
    // meanwhile. The guard is a local that turns null then, and it is tested before busy_ or any
    // other member is touched. A caller that gets false must return without using its own members
    // either.
    const QPointer<ReportForm> self(this);
    busy_ = true;
    ui::runAside(work);
    if (!self)
        return false;
    busy_ = false;
    return true;
}

void ReportForm::showReport(const QString& text)
{
    // One pass over the text finds its lines; the box shares the text rather
    // than copying it.
    TextReport->setText(text);
}

void ReportForm::tellDataFailure(const data::DataError& error)
{
    // Reset before either message, so that the user does not answer it under a wait pointer.
    ui::setMousePointer(ui::MousePointer::Default);
    // A lock says what every lock says; anything else what could not be read.
    if (ui::blamesAnotherWorkstation(error)) {
        ui::showSaveFailure(error);
        return;
    }
    ui::msgBox(QStringLiteral("The company database could not be read.\r\n") + error.message(),
               ui::vbOKOnly + ui::vbExclamation, caption());
}

} // namespace qm::forms
