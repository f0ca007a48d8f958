#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <memory>

#include "forms/cellpickers.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/lockednotice.h"
#include "platform/usformat.h"
#include "support/scripted_dialogs.h"
#include "ui_helpers.h"

using namespace qm::ui;
using qm::test::showActive;

namespace {

// --- Change ----------------------------------------------------------------

TEST(TextBoxChange, FiresOnceForACodeWriteOfADifferentText)
{
    TextBox box;
    QSignalSpy change(&box, &TextBox::Change);
    box.setText(QStringLiteral("ACME"));
    EXPECT_EQ(change.count(), 1);
    box.setText(QStringLiteral("ACME"));
    EXPECT_EQ(change.count(), 1) << "same text again is no change";
    box.setText(QString());
    EXPECT_EQ(change.count(), 2);
}

TEST(TextBoxChange, FiresForEveryTypedCharacter)
{
    QWidget w;
    auto* box = new TextBox(&w);
    showActive(w);
    box->setFocus();
    QSignalSpy change(box, &TextBox::Change);
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_EQ(change.count(), 3);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(change.count(), 4);
    EXPECT_EQ(box->text(), QStringLiteral("ab"));
}

TEST(MultiLineTextBox, ReadsWithCrLfAndSameTextIsNoChange)
{
    MultiLineTextBox box;
    QSignalSpy change(&box, &MultiLineTextBox::Change);
    box.setText(QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(box.text(), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(change.count(), 1);
    box.setText(QStringLiteral("one\r\ntwo"));
    box.setText(QStringLiteral("one\ntwo"));
    EXPECT_EQ(change.count(), 1);
}

// An assistive program reads the box as it shows its text: a line end counts
// once, lines go as the box lays them out (a long one wraps), and a point on
// a character is that character's offset.
TEST(MultiLineTextBox, AssistiveProgramsReadItLineByLineAsLaidOut)
{
    MultiLineTextBox box;
    box.resize(160, 120);
    const QString shown = QStringLiteral("Call first\nDeliveries go to the back door after four on weekdays");
    box.setText(shown);
    box.show();
    QApplication::processEvents();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(face, nullptr);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(face->text(QAccessible::Value), shown);
    EXPECT_EQ(text->characterCount(), shown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), shown);
    EXPECT_TRUE(face->state().multiLine);

    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("Call first"));
    EXPECT_EQ(start, 0);
    // The second line is the first laid out of the long one; it wraps.
    const QString second = text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 11);
    EXPECT_TRUE(shown.mid(11).startsWith(second)) << second.toStdString();
    EXPECT_LT(end, shown.size()) << "the long line wraps in the box";
    const int wrapped = end;
    const QString third = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    EXPECT_GE(start, wrapped);
    EXPECT_FALSE(third.isEmpty());
    EXPECT_EQ(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end), second);

    const QRect onD = text->characterRect(11);
    EXPECT_TRUE(QRect(box.mapToGlobal(QPoint(0, 0)), box.size()).contains(onD.center()));
    EXPECT_EQ(text->offsetAtPoint(onD.center()), 11);
}

// --- KeyPress --------------------------------------------------------------

struct KeyCase {
    const char* name;
    int (*rule)(int);
    const char* typed;
    const char* expected;
};

int upper(int k) { return (k >= 'a' && k <= 'z') ? k - 32 : k; }
int dropDigits(int k) { return (k >= '0' && k <= '9') ? 0 : k; }
int pipeToBlank(int k) { return k == '|' ? ' ' : k; }
int dropEnter(int k) { return k == 13 ? 0 : k; }

class KeyPressRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyPressRules, HandlerChangesOrDropsTheKey)
{
    const KeyCase c = GetParam();
    QWidget w;
    auto* box = new TextBox(&w);
    auto* lines = new MultiLineTextBox(&w);
    lines->move(0, 40);
    for (QObject* o : {static_cast<QObject*>(box), static_cast<QObject*>(lines)}) {
        if (auto* t = qobject_cast<TextBox*>(o))
            QObject::connect(t, &TextBox::KeyPress, [&c](int& k) { k = c.rule(k); });
        if (auto* m = qobject_cast<MultiLineTextBox*>(o))
            QObject::connect(m, &MultiLineTextBox::KeyPress, [&c](int& k) { k = c.rule(k); });
    }
    showActive(w);
    box->setFocus();
    QTest::keyClicks(box, QString::fromLatin1(c.typed));
    EXPECT_EQ(box->text(), QString::fromLatin1(c.expected));
    lines->setFocus();
    QTest::keyClicks(lines, QString::fromLatin1(c.typed));
    EXPECT_EQ(lines->text(), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, KeyPressRules,
                         ::testing::Values(KeyCase{"upper", upper, "ab1c", "AB1C"},
                                           KeyCase{"dropDigits", dropDigits, "a1b22c", "abc"},
                                           KeyCase{"pipeToBlank", pipeToBlank, "a|b", "a b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyPress, EnterAndBackspaceArriveAsCodes13And8)
{
    QWidget w;
    auto* lines = new MultiLineTextBox(&w);
    QList<int> seen;
    QObject::connect(lines, &MultiLineTextBox::KeyPress, [&seen](int& k) {
        seen << k;
        k = dropEnter(k);
    });
    showActive(w);
    lines->setFocus();
    QTest::keyClicks(lines, QStringLiteral("ab"));
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClick(lines, Qt::Key_Backspace);
    EXPECT_EQ(seen, (QList<int>{'a', 'b', 13, 8}));
    EXPECT_EQ(lines->text(), QStringLiteral("a")) << "Enter dropped, Backspace kept";
}

// --- MaxLength and selection -------------------------------------------------

TEST(MaxLength, TypingStopsAtTheLimit)
{
    QWidget w;
    auto* box = new TextBox(&w);
    auto* lines = new MultiLineTextBox(&w);
    box->setMaxLength(4);
    lines->setMaxLength(5);
    showActive(w);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abcdef"));
    EXPECT_EQ(box->text(), QStringLiteral("abcd"));
    lines->setFocus();
    QTest::keyClicks(lines, QStringLiteral("ab"));
    QTest::keyClick(lines, Qt::Key_Return); // a line end counts two
    QTest::keyClicks(lines, QStringLiteral("cdef"));
    EXPECT_EQ(lines->text(), QStringLiteral("ab\r\nc"));

    box->setMaxLength(0);
    QTest::keyClicks(box, QString(40, QLatin1Char('x')));
    EXPECT_EQ(box->text().size(), 44) << "0 is no limit";
}

TEST(MaxLength, PasteIntoMultiLineIsCutToTheRoomLeft)
{
    QWidget w;
    auto* lines = new MultiLineTextBox(&w);
    lines->setMaxLength(6);
    showActive(w);
    lines->setFocus();
    QTest::keyClicks(lines, QStringLiteral("ab"));
    QGuiApplication::clipboard()->setText(QStringLiteral("123456"));
    lines->paste();
    EXPECT_EQ(lines->text(), QStringLiteral("ab1234"));
}

TEST(Selection, SelStartLengthAndTextCountLineEndsAsTwo)
{
    TextBox box;
    box.setText(QStringLiteral("Hello World"));
    box.setSelStart(6);
    box.setSelLength(5);
    EXPECT_EQ(box.selStart(), 6);
    EXPECT_EQ(box.selText(), QStringLiteral("World"));
    box.setSelText(QStringLiteral("There"));
    EXPECT_EQ(box.text(), QStringLiteral("Hello There"));
    box.selectAllText();
    EXPECT_EQ(box.selLength(), 11);

    MultiLineTextBox lines;
    lines.setText(QStringLiteral("ab\r\ncd"));
    lines.setSelStart(4);
    lines.setSelLength(2);
    EXPECT_EQ(lines.selStart(), 4);
    EXPECT_EQ(lines.selText(), QStringLiteral("cd"));
    lines.setSelStart(1);
    lines.setSelLength(4);
    EXPECT_EQ(lines.selText(), QStringLiteral("b\r\nc"));
}

TEST(TextBoxGotFocus, SelectionMadeOnFocusSurvivesTheClickThatBroughtIt)
{
    QWidget w;
    auto* other = new TextBox(&w);
    auto* box = new TextBox(&w);
    box->move(0, 40);
    box->setText(QStringLiteral("1,234.00"));
    QObject::connect(box, &TextBox::GotFocus, [box] { box->selectAllText(); });
    showActive(w);
    other->setFocus();
    qm::test::clickThroughWindow(box);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selLength(), 8);
}

// --- Other controls ------------------------------------------------------------

TEST(TabStrip, ClickRunsForCodeSelectionReclickAndOnlyOnceForANewTab)
{
    QWidget w;
    auto* tabs = new TabStrip(QStringLiteral("TabStrip1"), &w);
    QSignalSpy click(tabs, &TabStrip::Click);
    tabs->addTab(QStringLiteral("&List"));
    tabs->addTab(QStringLiteral("&File/Edit"));
    tabs->addTab(QStringLiteral("&Search"));
    tabs->resize(tabs->sizeHint());
    EXPECT_EQ(click.count(), 0) << "adding tabs is no click";
    showActive(w);

    tabs->selectTab(1);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    tabs->selectTab(1);
    EXPECT_EQ(click.count(), 2) << "selecting the selected tab from code";

    int seenIndex = -1;
    QObject::connect(tabs, &TabStrip::Click, [&] { seenIndex = tabs->selectedIndex(); });
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(click.count(), 3) << "a click on the selected tab";
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(click.count(), 4);
    EXPECT_EQ(seenIndex, 2) << "the handler sees the new tab";
}

TEST(DatePicker, HoldsNoDateAndReportsOnlyUserChanges)
{
    QWidget w;
    auto* picker = new DatePicker(QStringLiteral("DTPicker1"), &w);
    picker->setShowCheckBox(true);
    QSignalSpy change(picker, &DatePicker::Change);
    picker->setValue(QDate(2024, 3, 1));
    EXPECT_EQ(picker->value(), QDate(2024, 3, 1));
    picker->setValue(std::nullopt);
    EXPECT_FALSE(picker->value().has_value());
    EXPECT_EQ(change.count(), 0) << "values set from code";

    showActive(w);
    auto* check = picker->findChild<QCheckBox*>(QStringLiteral("checkBox"));
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(picker->value(), QDate(2024, 3, 1)) << "the date comes back with the check";

    picker->dateEdit()->setFocus();
    picker->dateEdit()->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(picker->dateEdit(), Qt::Key_Up);
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(picker->value(), QDate(2024, 3, 2));
}

// A date picker between two text boxes, in Tab order.
struct PickerBetween {
    TextBox* before;
    DatePicker* picker;
    TextBox* after;
};

PickerBetween pickerBetweenBoxes(QWidget& w)
{
    auto* layout = new QVBoxLayout(&w);
    PickerBetween p{new TextBox(QStringLiteral("TextBefore"), &w), new DatePicker(QStringLiteral("DTPicker1"), &w),
                    new TextBox(QStringLiteral("TextAfter"), &w)};
    for (QWidget* c : {static_cast<QWidget*>(p.before), static_cast<QWidget*>(p.picker), static_cast<QWidget*>(p.after)})
        layout->addWidget(c);
    return p;
}

// The picker is one Tab stop: Tab goes past month, day and year at once.
// Its tick is reached from the keyboard: Space clears it and the focus
// stays on the picker (on the tick, the one stop while no date is held);
// Space there brings the date back and the focus into it.
TEST(DatePicker, IsOneTabStopAndItsTickIsReachedFromTheKeyboard)
{
    QWidget w;
    const PickerBetween boxes = pickerBetweenBoxes(w);
    TextBox* before = boxes.before;
    DatePicker* picker = boxes.picker;
    picker->setShowCheckBox(true);
    picker->setValue(QDate(2024, 3, 1));
    showActive(w);
    QSignalSpy change(picker, &DatePicker::Change);
    auto onPicker = [picker] { return picker->isAncestorOf(QApplication::focusWidget()); };
    auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };

    before->setFocus();
    for (int round = 0; round < 2; ++round) {
        qm::test::pressKey(Qt::Key_Tab);
        EXPECT_TRUE(onPicker()) << "round " << round << ": " << focusName().toStdString();
        qm::test::pressKey(Qt::Key_Tab);
        EXPECT_EQ(focusName(), QStringLiteral("TextAfter")) << "round " << round;
        qm::test::pressKey(Qt::Key_Backtab);
        EXPECT_TRUE(onPicker()) << "round " << round;
        qm::test::pressKey(Qt::Key_Backtab);
        EXPECT_EQ(focusName(), QStringLiteral("TextBefore")) << "round " << round;
        if (round == 0) {
            // The second round walks past a picker without a date.
            qm::test::pressKey(Qt::Key_Tab);
            qm::test::pressKey(Qt::Key_Space);
            EXPECT_FALSE(picker->hasDate());
            EXPECT_EQ(change.count(), 1);
            EXPECT_TRUE(onPicker()) << focusName().toStdString();
            before->setFocus();
        }
    }
    qm::test::pressKey(Qt::Key_Tab);
    qm::test::pressKey(Qt::Key_Space);
    EXPECT_EQ(picker->value(), QDate(2024, 3, 1)) << "the date comes back with the tick";
    EXPECT_EQ(change.count(), 2);
    EXPECT_EQ(picker->focusProxy(), picker->dateEdit());
    EXPECT_TRUE(picker->dateEdit()->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == picker->dateEdit())
        << "typing goes on into the date: " << focusName().toStdString();
}

// --- The month a calendar button or a date picker opens -----------------------

// What is pressed in the open month, and the day it then sets (none: the
// month closes and nothing is set).
struct MonthKeys {
    const char* name;
    QList<QKeyCombination> keys;
    std::optional<QDate> sets;
};

// From Friday, March 6, 2026.
const MonthKeys kMonthKeys[] = {
    {"Right, Return", {Qt::Key_Right, Qt::Key_Return}, QDate(2026, 3, 7)},
    {"Left, Up, Enter", {Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter}, QDate(2026, 2, 26)},
    {"Page Down, Return", {Qt::Key_PageDown, Qt::Key_Return}, QDate(2026, 4, 6)},
    {"Page Up twice, Down, Return", {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Return}, QDate(2026, 1, 13)},
    {"Return", {Qt::Key_Return}, QDate(2026, 3, 6)},
    {"End, Return", {Qt::Key_End, Qt::Key_Return}, QDate(2026, 3, 31)},
    {"digits typed, Return", {Qt::Key_1, Qt::Key_2, Qt::Key_Return}, QDate(2026, 3, 6)},
    {"Escape", {Qt::Key_Escape}, std::nullopt},
    {"Right, Page Down, Escape", {Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Escape}, std::nullopt},
};

bool inMonth(const MonthView* month)
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == month || month->isAncestorOf(f));
}

// The day the open month says is focused to assistive programs, and the
// calendar's own name.
std::pair<QString, QString> heardOf(MonthView* month)
{
    auto* days = month->findChild<QAbstractItemView*>();
    QAccessibleInterface* face = days ? QAccessible::queryAccessibleInterface(days) : nullptr;
    QAccessibleInterface* day = face ? face->focusChild() : nullptr;
    return {face ? face->text(QAccessible::Name) : QString(), day ? day->text(QAccessible::Name) : QString()};
}

// A calendar button opens the month with the keyboard in it, heard at its
// day: the keys walk it there and Return picks the day as a click does;
// Escape sets nothing. The focus comes back to the button either way, and
// the month is drawn whole below it.
TEST(MonthView, ItsButtonOpensItToTheKeys)
{
    for (const MonthKeys& c : kMonthKeys) {
        SCOPED_TRACE(c.name);
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* button = new CommandButton(QStringLiteral("CommandDate"), QStringLiteral("..."), &w);
        button->setAccessibleName(QStringLiteral("Pay Period Calendar"));
        auto* after = new TextBox(QStringLiteral("TextAfter"), &w);
        layout->addWidget(button);
        layout->addWidget(after);
        auto* month = new MonthView(QStringLiteral("MonthViewDate"), &w);
        QObject::connect(button, &CommandButton::Click, month, [=] {
            month->setValue(QDate(2026, 3, 6));
            month->popUp(button);
        });
        QSignalSpy picked(month, &MonthView::DateClick);
        showActive(w);
        button->setFocus(Qt::TabFocusReason);
        qm::test::keyThroughWindow(Qt::Key_Space);
        ASSERT_TRUE(month->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), month);
        EXPECT_TRUE(inMonth(month));
        EXPECT_GE(month->height(), month->sizeHint().height()) << "every week row";
        EXPECT_GE(month->width(), month->sizeHint().width());
        EXPECT_GE(month->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y()) << "below its button";
        EXPECT_EQ(heardOf(month), std::make_pair(QStringLiteral("Pay Period Calendar"),
                                                 QStringLiteral("Friday, March 6, 2026")));
        for (qsizetype k = 0; k < c.keys.size(); ++k) {
            if (k == c.keys.size() - 1 && c.sets) {
                EXPECT_EQ(heardOf(month).second, qm::us::longDate(*c.sets)) << "heard at the day it picks";
            }
            qm::test::keyThroughWindow(c.keys.at(k).key(), c.keys.at(k).keyboardModifiers());
        }
        EXPECT_FALSE(month->isVisible());
        ASSERT_EQ(picked.count(), c.sets ? 1 : 0);
        if (c.sets) {
            EXPECT_EQ(picked.at(0).at(0).toDate(), *c.sets);
        }
        EXPECT_EQ(QApplication::focusWidget(), button) << "the focus went on by itself";
    }
}

// Every day shown is heard by its whole date, the neighbouring months'
// days too, and the calendar by the day chosen; the weeks run from Sunday
// whatever the machine's language. March 2026 begins on one, after the last
// week of February; its week numbers and day names are no days.
TEST(MonthView, EachDayIsHeardByItsWholeDate)
{
    MonthView month;
    month.setValue(QDate(2026, 3, 6));
    auto* days = month.findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(days);
    ASSERT_NE(face, nullptr);
    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    const auto heard = [table](int row, int column) {
        QAccessibleInterface* cell = table->cellAt(row, column);
        return cell ? cell->text(QAccessible::Name) : QStringLiteral("no cell");
    };
    EXPECT_EQ(heard(0, 1), QStringLiteral("Sun"));
    EXPECT_EQ(heard(1, 0), QStringLiteral("9"));
    EXPECT_EQ(heard(1, 1), QStringLiteral("Sunday, February 22, 2026"));
    EXPECT_EQ(heard(2, 1), QStringLiteral("Sunday, March 1, 2026"));
    EXPECT_EQ(heard(2, 6), QStringLiteral("Friday, March 6, 2026"));
    EXPECT_EQ(heard(6, 7), QStringLiteral("Saturday, April 4, 2026"));
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Calendar"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Friday, March 6, 2026"));
}

// Opened near the bottom of the screen, the month stands above its button,
// whole and on the screen.
TEST(MonthView, OpensAboveWhereThereIsNoRoomBelow)
{
    QWidget w;
    auto* button = new CommandButton(QStringLiteral("CommandDate"), QStringLiteral("..."), &w);
    button->resize(40, 24);
    auto* month = new MonthView(QStringLiteral("MonthViewDate"), &w);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    w.setGeometry(screen.left() + 10, screen.bottom() - 40, 100, 30);
    showActive(w);
    month->popUp(button);
    ASSERT_TRUE(month->isVisible());
    EXPECT_LE(month->geometry().bottom(), button->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_TRUE(screen.contains(month->geometry())) << "on the screen";
    EXPECT_GE(month->height(), month->sizeHint().height());
    month->hide();
}

// A date picker's arrow, F4 and Alt+Down open the same month: only the day
// picked there sets the picker (one Change), Escape leaves it as it was,
// and the focus is back in the picker's date box.
TEST(DatePicker, ItsMonthSetsItOnlyByAPick)
{
    enum class Open { F4, AltDown, Arrow };
    for (const Open open : {Open::F4, Open::AltDown, Open::Arrow}) {
        for (const MonthKeys& c : kMonthKeys) {
            SCOPED_TRACE(std::string(c.name) + (open == Open::F4 ? " after F4" : open == Open::AltDown ? " after Alt+Down" : " after a click"));
            QWidget w;
            const PickerBetween boxes = pickerBetweenBoxes(w);
            DatePicker* picker = boxes.picker;
            picker->setSpokenName(QStringLiteral("From"));
            picker->setValue(QDate(2026, 3, 6));
            showActive(w);
            QSignalSpy change(picker, &DatePicker::Change);
            QDateEdit* edit = picker->dateEdit();
            if (open == Open::Arrow) {
                qm::test::clickAt(edit, QPoint(edit->width() - 6, edit->height() / 2));
            } else {
                boxes.before->setFocus(Qt::TabFocusReason);
                qm::test::keyThroughWindow(Qt::Key_Tab);
                ASSERT_TRUE(qm::test::focusIn(edit));
                qm::test::keyThroughWindow(open == Open::F4 ? Qt::Key_F4 : Qt::Key_Down,
                                           open == Open::F4 ? Qt::NoModifier : Qt::AltModifier);
            }
            auto* month = picker->findChild<MonthView*>();
            ASSERT_NE(month, nullptr);
            ASSERT_TRUE(month->isVisible());
            EXPECT_TRUE(inMonth(month));
            EXPECT_EQ(heardOf(month), std::make_pair(QStringLiteral("From Calendar"), QStringLiteral("Friday, March 6, 2026")));
            for (const QKeyCombination k : c.keys) {
                qm::test::keyThroughWindow(k.key(), k.keyboardModifiers());
                if (month->isVisible()) {
                    EXPECT_EQ(picker->value(), QDate(2026, 3, 6)) << "the arrows walk the month alone";
                }
            }
            EXPECT_FALSE(month->isVisible());
            EXPECT_EQ(picker->value(), c.sets.value_or(QDate(2026, 3, 6)));
            EXPECT_EQ(change.count(), c.sets && *c.sets != QDate(2026, 3, 6) ? 1 : 0);
            EXPECT_TRUE(qm::test::focusIn(edit)) << "the focus went on by itself";
            EXPECT_EQ(boxes.after->text(), QString());
        }
    }
}

// A date is typed as in a text box, however the picker is come to: with
// separators or digits alone, a two-digit year read by the century window.
// The keys stay in the picker; its neighbours keep their text.
TEST(DatePicker, TakesATypedDateHoweverItIsComeTo)
{
    qm::us::setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    struct Typed {
        const char* keys;
        QDate date;
    };
    const Typed typed[] = {
        {"12/10/26", QDate(2026, 12, 10)},  {"3/5/26", QDate(2026, 3, 5)},     {"030526", QDate(2026, 3, 5)},
        {"121026", QDate(2026, 12, 10)},    {"3/5/99", QDate(1999, 3, 5)},     {"7/4/2031", QDate(2031, 7, 4)},
        {"1-2-3", QDate(2003, 1, 2)},       {"11.30.47", QDate(1947, 11, 30)}, {"2/29/28", QDate(2028, 2, 29)},
        {"2/30/26", QDate(2026, 2, 28)},    {"12/10/1999", QDate(1999, 12, 10)},
    };
    enum class Way { Click, Tab, Backtab };
    for (const Way way : {Way::Click, Way::Tab, Way::Backtab}) {
        for (const Typed& t : typed) {
            QWidget w;
            const PickerBetween boxes = pickerBetweenBoxes(w);
    TextBox* before = boxes.before;
    DatePicker* picker = boxes.picker;
    TextBox* after = boxes.after;
            before->setText(QStringLiteral("before"));
            after->setText(QStringLiteral("after"));
            picker->setValue(QDate(2026, 12, 14));
            showActive(w);
            QSignalSpy change(picker, &DatePicker::Change);
            const char* wayName = way == Way::Click ? "click" : way == Way::Tab ? "Tab" : "Shift+Tab";
            switch (way) {
            case Way::Click: {
                QLineEdit* text = picker->dateEdit()->findChild<QLineEdit*>();
                ASSERT_NE(text, nullptr);
                // Into the year, where a click puts the caret farthest from the month.
                qm::test::clickAt(text, QPoint(text->width() * 3 / 4, text->height() / 2));
                break;
            }
            case Way::Tab:
                qm::test::clickThroughWindow(before);
                qm::test::keyThroughWindow(Qt::Key_Tab);
                break;
            case Way::Backtab:
                qm::test::clickThroughWindow(after);
                qm::test::keyThroughWindow(Qt::Key_Backtab);
                break;
            }
            ASSERT_TRUE(picker->isAncestorOf(QApplication::focusWidget())) << wayName;
            for (const char* k = t.keys; *k; ++k)
                QTest::keyClick(w.windowHandle(), *k);
            QApplication::processEvents();
            EXPECT_EQ(picker->value(), t.date) << wayName << " " << t.keys << " shows "
                                               << picker->dateEdit()->text().toStdString();
            EXPECT_TRUE(picker->isAncestorOf(QApplication::focusWidget())) << wayName << " " << t.keys;
            EXPECT_EQ(before->text(), QStringLiteral("before")) << wayName << " " << t.keys;
            EXPECT_EQ(after->text(), QStringLiteral("after")) << wayName << " " << t.keys;
            EXPECT_GE(change.count(), 1) << wayName << " " << t.keys;
            // Tab leaves the picker whatever part the typing ended in.
            qm::test::keyThroughWindow(Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), after) << wayName << " " << t.keys << ": Tab leaves at once";
        }
    }
    qm::us::clearNow();
}

// A picker shows MM/DD/YY, which reads back through the century window:
// whatever it is for, it holds the window's years alone. A year typed with
// four digits outside them is refused in the date boxes' words and the date
// held stays; a date given from code beyond them is held as the window's
// nearest day; the arrow keys stop at its ends. What it shows always reads
// as the date it holds.
TEST(DatePicker, HoldsTheCenturyWindowsYearsAloneWhateverItIsFor)
{
    qm::us::setNow(QDateTime(QDate(2026, 7, 3), QTime(9, 0)));
    qm::test::ScriptedDialogs boxes;
    QWidget w;
    const PickerBetween between = pickerBetweenBoxes(w);
    DatePicker* picker = between.picker;
    picker->setValue(QDate(2026, 7, 3));
    showActive(w);
    QLineEdit* text = picker->dateEdit()->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const auto readsBack = [picker] {
        return qm::us::parseDate(picker->dateEdit()->text()) == picker->value();
    };
    const QString refusal = QStringLiteral("Please enter a valid date.\r\nThe year must be from 1947 through 2046.");
    struct Typed {
        const char* keys;
        bool kept;
        QDate date;
    };
    const Typed typed[] = {
        {"12/31/1946", false, {}},      {"01/01/1947", true, QDate(1947, 1, 1)},
        {"12/31/2046", true, QDate(2046, 12, 31)}, {"01/01/2050", false, {}},
        {"06/15/1899", false, {}},      {"02/02/46", true, QDate(2046, 2, 2)},
        {"03/03/47", true, QDate(1947, 3, 3)},
    };
    for (const Typed& t : typed) {
        const std::optional<QDate> held = picker->value();
        if (!t.kept)
            boxes.expect(refusal, QStringLiteral("Date"), vbOK);
        // Come to from the next box, as typing a new date starts.
        qm::test::clickThroughWindow(between.after);
        qm::test::clickAt(text, QPoint(text->width() * 3 / 4, text->height() / 2));
        for (const char* k = t.keys; *k; ++k)
            QTest::keyClick(w.windowHandle(), *k);
        QApplication::processEvents();
        EXPECT_TRUE(boxes.allAnswered()) << t.keys;
        EXPECT_EQ(picker->value(), t.kept ? std::optional<QDate>(t.date) : held)
            << t.keys << " shows " << picker->dateEdit()->text().toStdString();
        EXPECT_TRUE(readsBack()) << t.keys << " shows " << picker->dateEdit()->text().toStdString();
        EXPECT_TRUE(picker->isAncestorOf(QApplication::focusWidget())) << t.keys;
    }

    // From code, a span's ends beyond the window ("List All").
    for (const QDate& given : {QDate(2099, 12, 31), QDate(1900, 1, 1)}) {
        picker->setValue(given);
        EXPECT_EQ(picker->value(), given.year() > 2000 ? QDate(2046, 12, 31) : QDate(1947, 1, 1));
        EXPECT_TRUE(readsBack()) << picker->dateEdit()->text().toStdString();
    }
    // The year's arrow stops at the window's end.
    picker->setValue(QDate(2046, 5, 1));
    picker->dateEdit()->setFocus();
    picker->dateEdit()->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClick(picker->dateEdit(), Qt::Key_Up);
    EXPECT_EQ(picker->value(), QDate(2046, 5, 1));
    EXPECT_TRUE(readsBack());
    EXPECT_EQ(boxes.unexpectedCount(), 0) << boxes.shown().join(u'\n').toStdString();
    qm::us::clearNow();
}

TEST(ComboBox, ClickIsAPickAndChangeIsTyping)
{
    QWidget w;
    auto* combo = new ComboBox(QStringLiteral("ComboTime"), ComboBox::DropdownCombo, &w);
    combo->addItems({QStringLiteral("Today"), QStringLiteral("This Month")});
    QSignalSpy click(combo, &ComboBox::Click);
    QSignalSpy change(combo, &ComboBox::Change);
    combo->setText(QStringLiteral("Select Account Type"));
    EXPECT_EQ(combo->text(), QStringLiteral("Select Account Type"));
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(click.count(), 0);

    combo->setListIndex(1);
    EXPECT_EQ(click.count(), 1);
    EXPECT_EQ(combo->text(), QStringLiteral("This Month"));
    EXPECT_EQ(change.count(), 1) << "a pick is no Change";

    showActive(w);
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("Tod"));
    EXPECT_EQ(change.count(), 4);
    EXPECT_EQ(combo->text(), QStringLiteral("Tod")) << "no completion";
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(combo->count(), 2) << "typed text is not added to the list";

    // Confirming a typed text that happens to match an entry is no pick.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("Today"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(click.count(), 1);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(click.count(), 2) << "an arrow key moves through the list";
}

// Picks made with the keyboard: the list opened with Alt+Down or F4, an entry
// chosen with the arrows and Enter, or an arrow on the closed box. Each is a
// Click exactly when a mouse pick of the same entry is, and once the list is
// closed, Return on a typed text is no pick again.
namespace {

struct KeyStroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct KeyPickCase {
    const char* name;
    std::vector<KeyStroke> keys;
    int clicks;
    const char* text;
};

class ComboKeyPick : public ::testing::TestWithParam<std::tuple<ComboBox::Style, KeyPickCase>> {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&w);
        before = new QLineEdit(&w);
        combo = new ComboBox(QStringLiteral("ComboAccount"), std::get<0>(GetParam()), &w);
        combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
        combo->setCurrentIndex(0);
        layout->addWidget(before);
        layout->addWidget(combo);
        w.resize(240, 120);
        showActive(w);
        qm::test::clickThroughWindow(before);
        qm::test::keyThroughWindow(Qt::Key_Tab); // into the box, as a user gets there
    }

    QWidget w;
    QLineEdit* before = nullptr;
    ComboBox* combo = nullptr;
};

} // namespace

TEST_P(ComboKeyPick, DoesWhatTheMousePickDoes)
{
    const KeyPickCase& c = std::get<1>(GetParam());
    ASSERT_TRUE(QApplication::focusWidget() == combo || QApplication::focusWidget() == combo->lineEdit());
    QSignalSpy click(combo, &ComboBox::Click);
    QSignalSpy change(combo, &ComboBox::Change);
    QStringList textAtClick;
    QObject::connect(combo, &ComboBox::Click, combo, [&] { textAtClick << combo->text(); });
    for (const KeyStroke& k : c.keys)
        qm::test::keyThroughWindow(k.key, k.modifiers);
    EXPECT_FALSE(combo->view()->isVisible()) << "the list closed";
    EXPECT_EQ(click.count(), c.clicks);
    EXPECT_EQ(combo->text(), QString::fromLatin1(c.text));
    if (c.clicks > 0) {
        EXPECT_EQ(textAtClick.last(), QString::fromLatin1(c.text)) << "Click sees the picked entry";
    }
    EXPECT_EQ(change.count(), 0) << "a pick is no Change";

    // The mouse, from the same start, for the same entry: a click opens the
    // list (a list-only box opens it itself), a click on the entry picks it.
    if (c.clicks > 0) {
        combo->setCurrentIndex(0);
        click.clear();
        textAtClick.clear();
        QApplication::processEvents(); // the last pick's end
        qm::test::clickThroughWindow(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo);
        if (!combo->view()->isVisible())
            combo->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(combo->view()->isVisible());
        QAbstractItemView* view = combo->view();
        const QPoint at = view->visualRect(view->model()->index(combo->findText(QString::fromLatin1(c.text)), 0)).center();
        QWidget* popup = view->window();
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->viewport()->mapTo(popup, at));
        QApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(click.count(), 1);
        EXPECT_EQ(textAtClick.value(0), QString::fromLatin1(c.text));
    }

    // The list is closed: in a box that takes typing, Return on a typed text
    // that matches an entry is no pick.
    if (combo->style() == ComboBox::DropdownCombo) {
        click.clear();
        combo->lineEdit()->selectAll();
        qm::test::typeKeys(combo, QStringLiteral("Gamma"));
        qm::test::keyThroughWindow(Qt::Key_Return);
        EXPECT_EQ(click.count(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComboKeyPick,
    ::testing::Combine(
        ::testing::Values(ComboBox::DropdownCombo, ComboBox::DropdownList),
        ::testing::Values(
            KeyPickCase{"AltDownArrowEnter", {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Down}, {Qt::Key_Enter}}, 1, "Beta"},
            KeyPickCase{"F4TwoArrowsReturn", {{Qt::Key_F4}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Return}}, 1, "Gamma"},
            KeyPickCase{"F4DownUpReturn", {{Qt::Key_F4}, {Qt::Key_Down}, {Qt::Key_Down}, {Qt::Key_Up}, {Qt::Key_Return}}, 1, "Beta"},
            KeyPickCase{"AltDownTwiceKeepsTheEntry", {{Qt::Key_Down, Qt::AltModifier}, {Qt::Key_Down}, {Qt::Key_Down, Qt::AltModifier}}, 0, "Alpha"},
            KeyPickCase{"EscapeKeepsTheEntry", {{Qt::Key_F4}, {Qt::Key_Down}, {Qt::Key_Escape}}, 0, "Alpha"},
            KeyPickCase{"F4TwiceKeepsTheEntry", {{Qt::Key_F4}, {Qt::Key_Down}, {Qt::Key_F4}}, 0, "Alpha"},
            KeyPickCase{"DownOnTheClosedList", {{Qt::Key_Down}}, 1, "Beta"},
            KeyPickCase{"TwoDownsOnTheClosedList", {{Qt::Key_Down}, {Qt::Key_Down}}, 2, "Gamma"},
            KeyPickCase{"UpAtTheTopIsNoPick", {{Qt::Key_Up}}, 0, "Alpha"})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param) == ComboBox::DropdownCombo ? "Combo" : "List")
            + std::get<1>(info.param).name;
    });

TEST(ComboBox, AListClosedByAClickElsewhereLeavesNoPickBehind)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* other = new QLineEdit(&w);
    auto* combo = new ComboBox(QStringLiteral("ComboAccount"), ComboBox::DropdownCombo, &w);
    combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    layout->addWidget(combo);
    layout->addWidget(other);
    w.resize(240, 120);
    showActive(w);
    qm::test::clickThroughWindow(combo->lineEdit());
    QSignalSpy click(combo, &ComboBox::Click);
    qm::test::keyThroughWindow(Qt::Key_F4);
    ASSERT_TRUE(combo->view()->isVisible());
    qm::test::clickThroughWindow(other); // closes the list, picks nothing
    EXPECT_FALSE(combo->view()->isVisible());
    qm::test::clickThroughWindow(combo->lineEdit());
    combo->lineEdit()->selectAll();
    qm::test::typeKeys(combo, QStringLiteral("Beta"));
    qm::test::keyThroughWindow(Qt::Key_Return);
    EXPECT_EQ(click.count(), 0);
}

// Nor from the wheel, which Qt's list-only box turns into a pick of the
// next entry (before, a locked one took it: a card file's list field).
TEST(ComboBox, ALockedBoxOpensNoListFromTheKeyboardAndTakesNoEntryFromTheWheel)
{
    QWidget w;
    auto* combo = new ComboBox(QStringLiteral("ComboAccount"), ComboBox::DropdownList, &w);
    combo->addItems({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")});
    combo->setLocked(true);
    showActive(w);
    qm::test::clickThroughWindow(combo); // a locked box opens no list for the mouse either
    QSignalSpy click(combo, &ComboBox::Click);
    for (const KeyStroke k : {KeyStroke{Qt::Key_F4}, KeyStroke{Qt::Key_Down, Qt::AltModifier}, KeyStroke{Qt::Key_Down}}) {
        qm::test::keyThroughWindow(k.key, k.modifiers);
        EXPECT_FALSE(combo->view()->isVisible());
    }
    for (int i = 0; i < 2; ++i)
        qm::test::wheelAt(combo, combo->rect().center(), -1);
    EXPECT_EQ(click.count(), 0);
    EXPECT_EQ(combo->text(), QStringLiteral("Alpha"));
    // Unlocked, the wheel picks as Qt's box does: the proof that it reached it.
    combo->setLocked(false);
    qm::test::wheelAt(combo, combo->rect().center(), -1);
    EXPECT_EQ(combo->text(), QStringLiteral("Beta"));
}

// A list opened by the keys over entries with headings among them (a
// chart's "ASSETS"): the entry an assistive program is told has the focus
// is the one highlighted, and the one Return or Tab takes; a heading is no
// pick (the arrows pass it, and a list opened on it highlights none); with
// nothing highlighted Return closes the list and Tab goes on, taking
// nothing.
namespace {

struct OpenListCase {
    const char* name;
    const char* text;            // the box's text as the list opens
    std::vector<KeyStroke> keys; // after Alt+Down, before the last key
    const char* heard;           // the entry told focused then ("" none)
    KeyStroke last;              // Return, Tab or Shift+Tab
    const char* taken;           // the box's text after it
    int clicks;
    int focusAfter;              // -1 the box before, 0 the combo box, 1 the box after
};

void PrintTo(const OpenListCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenListPick : public ::testing::TestWithParam<OpenListCase> {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&w);
        before = new QLineEdit(&w);
        before->setObjectName(QStringLiteral("TextBefore"));
        combo = new ComboBox(QStringLiteral("ComboChartofAccounts"), ComboBox::DropdownCombo, &w);
        combo->setPickable([](const QString& entry) { return !entry.isEmpty() && entry.front().isDigit(); });
        combo->addItems({QStringLiteral("ASSETS"), QStringLiteral("101 Cash"), QStringLiteral("102 Bank")});
        // Entries added after the rule meet it too.
        combo->addItems({QStringLiteral("LIABILITIES"), QStringLiteral("201 Payable")});
        after = new QLineEdit(&w);
        after->setObjectName(QStringLiteral("TextAfter"));
        layout->addWidget(before);
        layout->addWidget(combo);
        layout->addWidget(after);
        w.resize(240, 160);
        showActive(w);
        qm::test::clickThroughWindow(before);
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }

    // The entry the list tells assistive programs has the focus: the
    // list's focused part ("" none), as the list itself says.
    QString heard() const
    {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
        QAccessibleInterface* part = list ? list->focusChild() : nullptr;
        return part ? part->text(QAccessible::Name) : QString();
    }
    QString highlighted() const
    {
        const QModelIndexList rows = combo->view()->selectionModel()->selectedIndexes();
        return rows.size() == 1 ? rows.first().data().toString() : QString();
    }

    QWidget w;
    QLineEdit* before = nullptr;
    ComboBox* combo = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

TEST_P(OpenListPick, TakesTheEntryItSays)
{
    const OpenListCase& c = GetParam();
    ASSERT_TRUE(qm::test::focusIn(combo));
    combo->setText(QString::fromLatin1(c.text));
    QSignalSpy click(combo, &ComboBox::Click);
    // The entries assistive programs are told of as they are: each entry
    // the list makes current is told focused, whether the list has the
    // focus yet or not (this Qt's list does so; the focus coming to the
    // list names the list). The offscreen platform carries no events, so
    // they are counted where Qt raises them.
    QStringList told;
    QObject listening; // goes before the window does
    QObject::connect(combo->view()->selectionModel(), &QItemSelectionModel::currentChanged, &listening,
                     [&](const QModelIndex& now) {
                         if (now.isValid())
                             told << now.data().toString();
                     });
    qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->view()->isVisible());
    for (const KeyStroke& k : c.keys)
        qm::test::keyThroughWindow(k.key, k.modifiers);
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(heard(), QString::fromLatin1(c.heard));
    EXPECT_TRUE(told.isEmpty() || told.last() == heard()) << told.join(u',').toStdString();
    for (const QString& entry : std::as_const(told))
        EXPECT_TRUE(combo->isPickable(combo->findText(entry))) << "told of a heading: " << entry.toStdString();
    if (c.keys.empty()) {
        EXPECT_EQ(told, heard().isEmpty() ? QStringList() : QStringList{heard()}) << "as the list opened";
    }
    EXPECT_EQ(highlighted(), heard()) << "told one entry, highlighted another";
    const QModelIndex current = combo->view()->currentIndex();
    EXPECT_EQ(current.isValid() ? current.data().toString() : QString(), heard()) << "the list's current entry";

    qm::test::keyThroughWindow(c.last.key, c.last.modifiers);
    EXPECT_FALSE(combo->view()->isVisible()) << "the list stayed open";
    EXPECT_EQ(combo->text(), QString::fromLatin1(c.taken));
    EXPECT_EQ(click.count(), c.clicks);
    QWidget* expected = c.focusAfter < 0 ? static_cast<QWidget*>(before)
                        : c.focusAfter > 0 ? static_cast<QWidget*>(after)
                                           : static_cast<QWidget*>(combo);
    EXPECT_TRUE(qm::test::focusIn(expected)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

INSTANTIATE_TEST_SUITE_P(
    Table, OpenListPick,
    ::testing::Values(
        OpenListCase{"EmptyReturnTakesNothing", "", {}, "", {Qt::Key_Return}, "", 0, 0},
        OpenListCase{"EmptyTabGoesOn", "", {}, "", {Qt::Key_Tab}, "", 0, 1},
        OpenListCase{"EmptyDownPassesTheHeading", "", {{Qt::Key_Down}}, "101 Cash", {Qt::Key_Return}, "101 Cash", 1, 0},
        OpenListCase{"DownThenTabTakesAndGoesOn", "", {{Qt::Key_Down}}, "101 Cash", {Qt::Key_Tab}, "101 Cash", 1, 1},
        OpenListCase{"AnEntryOpensAtItself", "102 Bank", {}, "102 Bank", {Qt::Key_Return}, "102 Bank", 1, 0},
        OpenListCase{"DownPassesTheNextHeading", "102 Bank", {{Qt::Key_Down}}, "201 Payable", {Qt::Key_Return}, "201 Payable", 1, 0},
        OpenListCase{"UpPassesAHeading", "201 payable", {{Qt::Key_Up}}, "102 Bank", {Qt::Key_Backtab, Qt::ShiftModifier}, "102 Bank", 1, -1},
        OpenListCase{"AHeadingOpensAtNone", "ASSETS", {}, "", {Qt::Key_Return}, "ASSETS", 0, 0},
        OpenListCase{"HomeIsTheFirstPick", "201 Payable", {{Qt::Key_Home}}, "101 Cash", {Qt::Key_Enter}, "101 Cash", 1, 0},
        OpenListCase{"NoEntryTabKeepsTheTyping", "Rent", {}, "", {Qt::Key_Tab}, "Rent", 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A heading is shown but heard as unavailable, and a click on it takes
// nothing; the arrows of the closed box pass it too.
TEST(ComboBox, AHeadingIsNoPick)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* combo = new ComboBox(QStringLiteral("ComboChartofAccounts"), ComboBox::DropdownCombo, &w);
    combo->addItems({QStringLiteral("101 Cash"), QStringLiteral("LIABILITIES"), QStringLiteral("201 Payable")});
    combo->setPickable([](const QString& entry) { return !entry.isEmpty() && entry.front().isDigit(); });
    layout->addWidget(combo);
    w.resize(240, 120);
    showActive(w);
    QSignalSpy click(combo, &ComboBox::Click);
    // The list opens at "101 Cash", which Qt would take for a click on the
    // heading.
    ASSERT_EQ(combo->text(), QStringLiteral("101 Cash"));
    EXPECT_FALSE(qm::test::pickFromList(combo, QStringLiteral("LIABILITIES")));
    EXPECT_TRUE(combo->view()->isVisible());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_TRUE(list->child(1)->state().disabled);
    EXPECT_FALSE(list->child(0)->state().disabled);
    if (combo->view()->isVisible())
        qm::test::keyThroughWindow(Qt::Key_Escape);
    EXPECT_EQ(click.count(), 0);
    qm::test::clickThroughWindow(combo->lineEdit());
    qm::test::keyThroughWindow(Qt::Key_Down);
    EXPECT_EQ(combo->text(), QStringLiteral("201 Payable"));
    EXPECT_EQ(click.count(), 1);
}

// The arrows of a closed box step from what its text shows, whichever entry
// was current before a window wrote the text: a prompt that is no entry
// ("Select Account") stands before the first entry, so either arrow comes
// to the first pick (Qt stepped from the entry last current and passed it
// by); a text in other letters steps from its entry.
TEST(ComboBox, TheArrowsOfAClosedBoxStepFromItsText)
{
    const struct {
        const char* name;
        const char* text; // written as a window writes a stored value
        Qt::Key key;
        const char* after;
        int clicks;
    } cases[] = {
        {"DownFromAPrompt", "Select Account", Qt::Key_Down, "101 Cash", 1},
        {"UpFromAPrompt", "Select Account", Qt::Key_Up, "101 Cash", 1},
        {"DownFromNothing", "", Qt::Key_Down, "101 Cash", 1},
        {"DownFromOtherLetters", "102 bank", Qt::Key_Down, "201 Payable", 1},
        {"UpFromOtherLetters", "201 payable", Qt::Key_Up, "102 Bank", 1},
        {"UpAtTheFirstInOtherLetters", "101 cash", Qt::Key_Up, "101 cash", 0},
        {"DownFromAHeading", "LIABILITIES", Qt::Key_Down, "201 Payable", 1},
        {"DownFromTheEntryShown", "101 Cash", Qt::Key_Down, "102 Bank", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* combo = new ComboBox(QStringLiteral("ComboChartofAccounts"), ComboBox::DropdownCombo, &w);
        combo->setPickable([](const QString& entry) { return !entry.isEmpty() && entry.front().isDigit(); });
        combo->addItems({QStringLiteral("ASSETS"), QStringLiteral("101 Cash"), QStringLiteral("102 Bank"),
                         QStringLiteral("LIABILITIES"), QStringLiteral("201 Payable")});
        combo->setCurrentIndex(2); // picked once, before the window wrote its text
        combo->setText(QString::fromLatin1(c.text));
        layout->addWidget(combo);
        w.resize(240, 120);
        showActive(w);
        qm::test::clickThroughWindow(combo->lineEdit());
        QSignalSpy click(combo, &ComboBox::Click);
        qm::test::keyThroughWindow(c.key);
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(combo->text(), QString::fromLatin1(c.after));
        EXPECT_EQ(click.count(), c.clicks);
    }
}

// A combo box taken down with its window (a document window closed) calls
// nothing of itself while its parts go: the filters on its list and text
// part end with the box's own destructor, before the list and the text
// part are taken down. Each kind of box, its list opened and keyed once,
// then closed again or still open as the window goes.
namespace {

enum class BoxKind { Editable, ListOnly, CellPicker };

struct TakeDownCase {
    const char* name;
    BoxKind kind;
    bool listOpen; // still open as the window goes
};

void PrintTo(const TakeDownCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComboTakeDown : public ::testing::TestWithParam<TakeDownCase> {};

} // namespace

TEST_P(ComboTakeDown, ItsFiltersGoBeforeItsParts)
{
    const TakeDownCase& c = GetParam();
    qm::data::Recordset rs; // the item grid's rows, outliving the window
    auto window = std::make_unique<QWidget>();
    window->resize(480, 260);
    auto* before = new QLineEdit(window.get());
    before->setGeometry(0, 0, 200, 24);
    auto* combo = new ComboBox(QStringLiteral("ComboItem"),
                               c.kind == BoxKind::ListOnly ? ComboBox::DropdownList : ComboBox::DropdownCombo,
                               window.get());
    combo->addItems({QStringLiteral("Ink"), QStringLiteral("Paper"), QStringLiteral("Pen")});
    DataGrid* grid = nullptr;
    if (c.kind == BoxKind::CellPicker) {
        rs.openDisconnected({qm::data::Column{"ItemName", 72}, qm::data::Column{"Quantity", 16}});
        for (const char* name : {"Pen", "Ink"}) {
            rs.addNew();
            rs.setField("ItemName", QString::fromLatin1(name));
            rs.setField("Quantity", QStringLiteral("1"));
            rs.update();
        }
        rs.moveFirst();
        grid = new DataGrid(QStringLiteral("DataGrid2"), window.get());
        grid->setGeometry(0, 40, 460, 200);
        grid->setRecordset(&rs);
        combo->setFocusPolicy(Qt::ClickFocus);
        qm::forms::editCellsInPickers(grid, [combo] { return combo; });
    } else {
        combo->setGeometry(0, 40, 200, 24);
    }
    showActive(*window);
    if (grid) {
        qm::test::clickCell(grid, 0, 0);
        qm::forms::placeOverCell(combo, grid, 0, 0, QStringLiteral("Pen"));
        qm::test::clickThroughWindow(combo->lineEdit()); // onto the picker over the cell
    } else {
        qm::test::clickThroughWindow(before);
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }
    ASSERT_TRUE(qm::test::focusIn(combo));
    qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->view()->isVisible());
    qm::test::keyThroughWindow(Qt::Key_Down);
    qm::test::keyThroughWindow(Qt::Key_Up);
    if (!c.listOpen) {
        qm::test::keyThroughWindow(Qt::Key_Escape);
        ASSERT_FALSE(combo->view()->isVisible());
    }
    ASSERT_EQ(combo->view()->isVisible(), c.listOpen);

    QStringList gone;
    const auto note = [&gone](QObject* object, const QString& what) {
        QObject::connect(object, &QObject::destroyed, [&gone, what] { gone << what; });
    };
    const QObjectList filters = combo->lifetime()->children();
    ASSERT_FALSE(filters.isEmpty());
    for (QObject* filter : filters)
        note(filter, QStringLiteral("filter"));
    note(combo->view(), QStringLiteral("list"));
    if (combo->lineEdit())
        note(combo->lineEdit(), QStringLiteral("text part"));
    window.reset();
    ASSERT_EQ(gone.count(QStringLiteral("filter")), filters.size()) << gone.join(u',').toStdString();
    EXPECT_LT(gone.lastIndexOf(QStringLiteral("filter")), gone.indexOf(QStringLiteral("list")))
        << gone.join(u',').toStdString();
    if (c.kind != BoxKind::ListOnly) {
        EXPECT_LT(gone.lastIndexOf(QStringLiteral("filter")), gone.indexOf(QStringLiteral("text part")))
            << gone.join(u',').toStdString();
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the open list went with its box";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComboTakeDown,
    ::testing::Values(TakeDownCase{"Editable", BoxKind::Editable, false},
                      TakeDownCase{"EditableListOpen", BoxKind::Editable, true},
                      TakeDownCase{"ListOnly", BoxKind::ListOnly, false},
                      TakeDownCase{"ListOnlyListOpen", BoxKind::ListOnly, true},
                      TakeDownCase{"CellPicker", BoxKind::CellPicker, false},
                      TakeDownCase{"CellPickerListOpen", BoxKind::CellPicker, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListBox, RightClickLeavesTheSelectionAlone)
{
    QWidget w;
    auto* list = new ListBox(QStringLiteral("ListDSN"), false, &w);
    list->resize(200, 120);
    for (const char* s : {"Alpha", "Beta", "Gamma"})
        list->addItem(QString::fromLatin1(s));
    showActive(w);
    QSignalSpy up(list, &ListBox::MouseUp);
    list->setListIndex(0);
    const QPoint beta = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, beta);
    EXPECT_EQ(list->text(), QStringLiteral("Alpha"));
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(up.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, beta);
    EXPECT_EQ(list->text(), QStringLiteral("Beta"));
}

// A Click handler reads the picked entry: by the time Click runs, the
// clicked row is current and selected, for a click and a double click.
TEST(ListBox, ClickSeesTheClickedRowByMouse)
{
    QWidget w;
    w.resize(220, 140);
    auto* list = new ListBox(QStringLiteral("ListNew"), false, &w);
    list->setGeometry(0, 0, 200, 120);
    for (const char* s : {"Payment", "Deposit"})
        list->addItem(QString::fromLatin1(s));
    showActive(w);
    QStringList seen;
    QObject::connect(list, &ListBox::Click, [&] {
        seen << list->text();
        if (!list->text().isEmpty())
            list->setListIndex(-1); // as a window that acts on the pick does
    });
    qm::test::clickRow(list, QStringLiteral("Deposit"));
    qm::test::doubleClickRow(list, QStringLiteral("Payment"));
    qm::test::clickRow(list, QStringLiteral("Payment"));
    EXPECT_EQ(seen, (QStringList{"Deposit", "", "Payment", "", "Payment", ""}));
    // The keyboard picks as before.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(seen.mid(6), (QStringList{"Payment", ""}));
}

TEST(ListBox, MultiSelectTogglesEachClickedLine)
{
    QWidget w;
    auto* list = new ListBox(QStringLiteral("ListUndeposited"), true, &w);
    list->resize(200, 120);
    for (const char* s : {"R-1", "R-2", "R-3"})
        list->addItem(QString::fromLatin1(s));
    showActive(w);
    QSignalSpy click(list, &ListBox::Click);
    auto at = [list](int i) { return list->visualItemRect(list->item(i)).center(); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(0));
    EXPECT_FALSE(list->isSelected(0));
    EXPECT_FALSE(list->isSelected(1));
    EXPECT_TRUE(list->isSelected(2));
    EXPECT_EQ(click.count(), 3);
}

TEST(CheckAndOption, ClickOnlyWhenTheValueChanges)
{
    CheckBox check;
    QSignalSpy checkClick(&check, &CheckBox::Click);
    check.setValue(CheckBox::Checked);
    check.setValue(CheckBox::Checked);
    check.setValue(CheckBox::Unchecked);
    EXPECT_EQ(checkClick.count(), 2);

    QWidget group;
    auto* increase = new OptionButton(QStringLiteral("OptionIncrease"), QStringLiteral("Increase"), &group);
    auto* decrease = new OptionButton(QStringLiteral("OptionDecrease"), QStringLiteral("Decrease"), &group);
    QSignalSpy inc(increase, &OptionButton::Click);
    QSignalSpy dec(decrease, &OptionButton::Click);
    increase->setValue(true);
    decrease->setValue(true);
    EXPECT_EQ(inc.count(), 1);
    EXPECT_EQ(dec.count(), 1);
    EXPECT_FALSE(increase->value());
}

TEST(Label, CaptionChangeFiresChangeOnce)
{
    Label label(QStringLiteral("LabelstrNumber"), QStringLiteral("0000000001"));
    QSignalSpy change(&label, &Label::Change);
    label.setCaption(QStringLiteral("0000000002"));
    label.setCaption(QStringLiteral("0000000002"));
    EXPECT_EQ(change.count(), 1);
}

TEST(AccessKeys, CaptionsShowWithoutTheAmpersand)
{
    struct Case {
        const char* caption;
        const char* plain;
        const char* rich;
    };
    const Case cases[] = {
        {"&Create Database", "Create Database", "<u>C</u>reate Database"},
        {" Deductions && Employee Contributions", " Deductions & Employee Contributions",
         " Deductions &amp; Employee Contributions"},
        {"Save <&Exit>", "Save <Exit>", "Save &lt;<u>E</u>xit&gt;"},
        {"Trailing&", "Trailing&", "Trailing&amp;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stripAccessKey(QString::fromLatin1(c.caption)), QString::fromLatin1(c.plain)) << c.caption;
        EXPECT_TRUE(accessKeyToRichText(QString::fromLatin1(c.caption)).contains(QString::fromLatin1(c.rich)))
            << c.caption << " -> " << accessKeyToRichText(QString::fromLatin1(c.caption)).toStdString();
    }
}

TEST(Accessibility, InputsAreNamedByTheirLabelAndPictureButtonsByTheirTip)
{
    QWidget w;
    auto* label = new Label(QStringLiteral("LabelUserName"), QStringLiteral("&User Name:"), &w);
    auto* box = new TextBox(QStringLiteral("TextUserName"), &w);
    auto* picker = new DatePicker(QStringLiteral("DTPicker1"), &w);
    auto* from = new Label(QStringLiteral("LabelFrom"), QStringLiteral("From "), &w);
    setBuddyLabel(label, box);
    setBuddyLabel(from, picker);
    EXPECT_EQ(box->accessibleName(), QStringLiteral("User Name")) << "said without the label's colon";
    EXPECT_EQ(picker->dateEdit()->accessibleName(), QStringLiteral("From"));
    EXPECT_EQ(picker->checkBox()->accessibleName(), QStringLiteral("Use From date"));
    EXPECT_EQ(label->buddy(), box);

    auto* print = new CommandButton(QStringLiteral("CommandPrint"), QString(), &w);
    print->setPicture(QIcon());
    print->setToolTipText(QStringLiteral("View Print Document"));
    EXPECT_EQ(print->accessibleName(), QStringLiteral("View Print Document"));
    auto* named = new CommandButton(QStringLiteral("CommandEnter"), QStringLiteral("&Enter"), &w);
    named->setToolTipText(QStringLiteral("Log in"));
    EXPECT_TRUE(named->accessibleName().isEmpty()) << "a captioned button keeps its caption";
}

TEST(CommandButton, EnterOnTheFocusedButtonClicksIt)
{
    QWidget w;
    auto* button = new CommandButton(QStringLiteral("CommandCreateDB"), QStringLiteral("&Create Database"), &w);
    QSignalSpy click(button, &CommandButton::Click);
    showActive(w);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(click.count(), 2);
}

// Every kind of box the windows lock: locked, it takes no key, looks locked
// whatever colour its window paints it meanwhile, and is heard read-only;
// unlocked, it looks and is heard editable again.
struct LockedKind {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<QString(QWidget* box)> text;
    std::function<void(QWidget* box, bool locked)> lock;
};

TEST(LockedBox, TakesNoTypingLooksLockedAndIsHeardReadOnlyUntilUnlocked)
{
    const LockedKind kinds[] = {
        {"TextBox",
         [](QWidget* p) {
             auto* b = new TextBox(p);
             b->setText(QStringLiteral("fixed"));
             return b;
         },
         [](QWidget* b) { return static_cast<TextBox*>(b)->text(); },
         [](QWidget* b, bool on) { static_cast<TextBox*>(b)->setLocked(on); }},
        {"MultiLineTextBox",
         [](QWidget* p) {
             auto* b = new MultiLineTextBox(p);
             b->setText(QStringLiteral("fixed"));
             return b;
         },
         [](QWidget* b) { return static_cast<MultiLineTextBox*>(b)->text(); },
         [](QWidget* b, bool on) { static_cast<MultiLineTextBox*>(b)->setLocked(on); }},
        {"DropdownCombo",
         [](QWidget* p) {
             auto* b = new ComboBox(p, ComboBox::DropdownCombo);
             b->addItems({QStringLiteral("fixed"), QStringLiteral("other")});
             b->setText(QStringLiteral("fixed"));
             return b;
         },
         [](QWidget* b) { return static_cast<ComboBox*>(b)->text(); },
         [](QWidget* b, bool on) { static_cast<ComboBox*>(b)->setLocked(on); }},
        {"DropdownList",
         [](QWidget* p) {
             auto* b = new ComboBox(p, ComboBox::DropdownList);
             b->addItems({QStringLiteral("fixed"), QStringLiteral("other")});
             b->setText(QStringLiteral("fixed"));
             return b;
         },
         [](QWidget* b) { return static_cast<ComboBox*>(b)->text(); },
         [](QWidget* b, bool on) { static_cast<ComboBox*>(b)->setLocked(on); }},
    };
    ASSERT_NE(lockedBackColor(), sysColor(SysColor::Window));
    for (const LockedKind& k : kinds) {
        SCOPED_TRACE(k.name);
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        QWidget* box = k.make(&w);
        layout->addWidget(box);
        layout->addStretch();
        w.resize(420, 300);
        showActive(w);
        const auto* combo = qobject_cast<ComboBox*>(box);
        // What the box shows its background with.
        const auto shade = [&] {
            return combo && !combo->isEditable() ? box->palette().color(QPalette::Button)
                                                 : box->palette().color(QPalette::Base);
        };
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(face, nullptr);
        QWidget* typed = combo && combo->lineEdit() ? combo->lineEdit() : box;

        k.lock(box, true);
        // The window paints its colour for locked boxes; the look stays.
        setBackColor(box, SysColor::ThreeDHighlight);
        qm::test::clickThroughWindow(typed);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xx"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(k.text(box), QStringLiteral("fixed"));
        // Not in silence: a notice under the box says it is locked.
        const LockedNotice* notice = LockedNotice::shownFor(box);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), LockedNotice::plainText());
        EXPECT_GT(notice->mapTo(&w, QPoint(0, 0)).y(), box->mapTo(&w, QPoint(0, 0)).y());
        EXPECT_TRUE(hasLockedLook(box));
        EXPECT_EQ(shade(), lockedBackColor());
        EXPECT_TRUE(face->state().readOnly);
        EXPECT_FALSE(face->state().editable);
        if (typed != box) {
            EXPECT_TRUE(QAccessible::queryAccessibleInterface(typed)->state().readOnly);
        }

        k.lock(box, false);
        EXPECT_EQ(LockedNotice::shownFor(box), nullptr) << "gone with the lock";
        EXPECT_FALSE(hasLockedLook(box));
        if (combo && !combo->isEditable())
            EXPECT_EQ(shade(), QApplication::palette().color(QPalette::Button));
        else
            EXPECT_EQ(shade(), sysColor(SysColor::Window));
        EXPECT_FALSE(face->state().readOnly);
        if (!combo || combo->isEditable()) {
            EXPECT_TRUE(face->state().editable);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("y"));
            EXPECT_EQ(k.text(box), QStringLiteral("fixedy"));
            EXPECT_EQ(LockedNotice::shownFor(box), nullptr);
        }
    }
}

// However the palette draws its light 3-D colour, the locked shade stands
// apart from the editable background.
TEST(LockedBox, ItsShadeStandsApartFromTheWindowColourInAnyPalette)
{
    const QPalette kept = QApplication::palette();
    QPalette faint = kept;
    faint.setColor(QPalette::Midlight, QColor(0xfa, 0xfa, 0xfa));
    faint.setColor(QPalette::Base, Qt::white);
    QPalette dark = kept;
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Midlight, QColor(0x22, 0x22, 0x22));
    for (const QPalette& p : {kept, faint, dark}) {
        QApplication::setPalette(p);
        const int step = std::abs(lockedBackColor().lightness() - sysColor(SysColor::Window).lightness());
        EXPECT_GE(step, 24) << lockedBackColor().name().toStdString();
    }
    QApplication::setPalette(kept);
}

TEST(MousePointer, IsAStateNotAStack)
{
    setMousePointer(MousePointer::Hourglass);
    setMousePointer(MousePointer::Hourglass);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    setMousePointer(MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one Default ends any number of waits";
    {
        WaitCursor outer;
        {
            WaitCursor inner;
        }
        EXPECT_EQ(mousePointer(), MousePointer::Hourglass) << "inner scope returns to the outer wait";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FileList, MatchesPatternsWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.IIF", "b.iif", "c.txt", "d.dat"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    FileList files;
    files.setPath(dir.path());
    files.setPattern(QStringLiteral("*.iif;*.TXT"));
    QStringList names;
    for (int i = 0; i < files.count(); ++i)
        names << files.item(i)->text();
    EXPECT_EQ(names, (QStringList{"a.IIF", "b.iif", "c.txt"}));
    files.setPattern(QStringLiteral("*.*"));
    EXPECT_EQ(files.count(), 4) << "folders are not listed";

    DirList dirs;
    QSignalSpy change(&dirs, &DirList::Change);
    dirs.setPath(dir.path());
    EXPECT_EQ(change.count(), 1);
    EXPECT_TRUE(dirs.findItems(QStringLiteral("sub"), Qt::MatchExactly).size() == 1);
}

} // namespace
