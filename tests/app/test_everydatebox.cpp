// Every date box of every window, on each of its pages, the pickers and the
// boxes a date is typed into as text alike: a date typed into it a key at a
// time, with slashes, dashes or digits alone, a two- or a four-digit year,
// after a click, a Tab or a Shift+Tab, is the date it then holds (and, for a
// text box, shows as MM/DD/YY and is stored); the keys stay in the box and
// no other box of the window changes.
#include "every_window.h"
#include "registry_walk.h"
#include "shell_fixture.h"
#include "window_sweep.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <iostream>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class Way { Click, Tab, Backtab };

const char* wayName(Way way)
{
    switch (way) {
    case Way::Click: return "click";
    case Way::Tab: return "Tab";
    case Way::Backtab: return "Shift+Tab";
    }
    return "";
}

// The texts of the window's text boxes: not those of date boxes or combo
// boxes, which may follow a date as their rules say (a period's other end,
// its name).
QMap<QString, QString> otherBoxes(QWidget* window)
{
    QMap<QString, QString> out;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget())
            || e->objectName().isEmpty())
            continue;
        out.insert(e->objectName(), e->text());
    }
    return out;
}

bool inPicker(ui::DatePicker* picker)
{
    QWidget* f = QApplication::focusWidget();
    return f && picker->isAncestorOf(f);
}

// Into the picker by the way named; false when it cannot be come to so.
bool comeTo(ui::DatePicker* picker, Way way)
{
    QDateEdit* edit = picker->dateEdit();
    if (way == Way::Click) {
        // From the stop after it, as from anywhere else.
        if (inPicker(picker))
            qm::test::keyThroughWindow(Qt::Key_Tab);
        QLineEdit* text = edit->findChild<QLineEdit*>();
        qm::test::clickAt(text, QPoint(text->width() * 3 / 4, text->height() / 2));
        return inPicker(picker);
    }
    // From the stop beside it, which the key walks back from.
    edit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    qm::test::keyThroughWindow(way == Way::Tab ? Qt::Key_Backtab : Qt::Key_Tab);
    if (inPicker(picker))
        return false;
    qm::test::keyThroughWindow(way == Way::Tab ? Qt::Key_Tab : Qt::Key_Backtab);
    return inPicker(picker);
}

void typeThroughWindow(const char* keys)
{
    for (const char* k = keys; *k; ++k) {
        QTest::keyClick(QGuiApplication::focusWindow(), *k);
        QApplication::processEvents();
    }
}

// The ways a date is written: slashes, dashes and digits alone, each with a
// two- and a four-digit year.
const char* const kFormats[] = {"MM/dd/yy", "MM/dd/yyyy", "MM-dd-yy", "MM-dd-yyyy", "MMddyy", "MMddyyyy"};

// Dates typed one after another: each differs from the one before, so that
// a date not taken shows; two-digit years on both sides of the century.
const QDate kDates[] = {QDate(2026, 12, 4), QDate(2025, 11, 28), QDate(1999, 7, 4),
                        QDate(2030, 2, 28), QDate(2026, 1, 15),  QDate(2024, 2, 29)};

// Years typed with four digits, with the clock in 2026: the century
// window's ends are kept, a year past either is refused.
struct YearCase {
    QDate date;
    bool kept;
};
const YearCase kYears[] = {{QDate(1946, 12, 31), false},
                           {QDate(1947, 1, 1), true},
                           {QDate(2046, 12, 31), true},
                           {QDate(2050, 1, 1), false}};

class EveryDateBox : public EveryWindowShellTest {};

TEST_F(EveryDateBox, TakesATypedDateHoweverItIsComeTo)
{
    SweepDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    closeEveryWindow(main());

    QStringList wrong;
    QStringList pickers;
    auto lookAtOpenWindows = [&](const QString& command) {
        forEachPage(main(), [&](ui::Form* f, const QString& page) {
            for (ui::DatePicker* picker : f->findChildren<ui::DatePicker*>()) {
                if (!picker->isVisible() || !picker->isEnabled() || !picker->hasDate())
                    continue;
                pickers << command + QStringLiteral(" > ") + page + QStringLiteral(" / ") + picker->objectName();
                int n = 0;
                for (const Way way : {Way::Click, Way::Tab, Way::Backtab}) {
                    for (const char* format : kFormats) {
                        const QDate date = kDates[(n++ + int(way)) % std::size(kDates)];
                        const QString keys = date.toString(QLatin1String(format));
                        const QString where = command + QStringLiteral(" > ") + page + QStringLiteral(" / ")
                                              + picker->objectName() + QStringLiteral(" (")
                                              + QString::fromLatin1(wayName(way)) + QStringLiteral(", ") + keys
                                              + QStringLiteral(")");
                        if (!comeTo(picker, way)) {
                            wrong << where + QStringLiteral(": cannot be come to");
                            continue;
                        }
                        const QMap<QString, QString> before = otherBoxes(f);
                        typeThroughWindow(keys.toLatin1().constData());
                        if (picker->value() != date)
                            wrong << where + QStringLiteral(": holds ") + picker->dateEdit()->text();
                        if (!inPicker(picker))
                            wrong << where + QStringLiteral(": the keys left the box");
                        const QMap<QString, QString> after = otherBoxes(f);
                        for (auto it = before.cbegin(); it != before.cend(); ++it)
                            if (after.value(it.key()) != it.value())
                                wrong << where + QStringLiteral(": ") + it.key() + QStringLiteral(" became '")
                                             + after.value(it.key()) + u'\'';
                    }
                }
                // The century window's ends and a year past either, four
                // digits typed: a year inside is kept, one outside refused
                // by the words every date box says, the picker keeping its
                // date, whether its date is stored or only filters a list.
                // What it shows then, typed back, is the date it holds.
                for (const YearCase& c : kYears) {
                    const QString keys = c.date.toString(QStringLiteral("MM/dd/yyyy"));
                    const QString where = command + QStringLiteral(" > ") + page + QStringLiteral(" / ")
                                          + picker->objectName() + QStringLiteral(" (") + keys + u')';
                    if (!comeTo(picker, Way::Click)) {
                        wrong << where + QStringLiteral(": cannot be come to");
                        continue;
                    }
                    const std::optional<QDate> held = picker->value();
                    qsizetype messages = dialogs.seen.size();
                    typeThroughWindow(keys.toLatin1().constData());
                    const QStringList said = dialogs.seen.mid(messages);
                    const QStringList refusal{QStringLiteral("Date: ") + us::outsideWindowRefusal()};
                    if (said != (c.kept ? QStringList() : refusal)
                        || picker->value() != (c.kept ? std::optional<QDate>(c.date) : held))
                        wrong << where + QStringLiteral(": holds ") + picker->dateEdit()->text()
                                     + QStringLiteral(", said ") + said.join(QStringLiteral(" | "));
                    if (!inPicker(picker))
                        wrong << where + QStringLiteral(": the keys left the box");
                    const std::optional<QDate> holds = picker->value();
                    const QString shown = picker->dateEdit()->text();
                    if (us::parseDate(shown) != holds)
                        wrong << where + QStringLiteral(": shows ") + shown + QStringLiteral(", which reads as ")
                                     + us::parseDate(shown).value_or(QDate()).toString(Qt::ISODate);
                    if (!comeTo(picker, Way::Click))
                        continue;
                    messages = dialogs.seen.size();
                    typeThroughWindow(shown.toLatin1().constData());
                    if (picker->value() != holds || dialogs.seen.size() > messages)
                        wrong << where + QStringLiteral(": ") + shown + QStringLiteral(" typed back holds ")
                                     + picker->dateEdit()->text() + QStringLiteral(", said ")
                                     + dialogs.seen.mid(messages).join(QStringLiteral(" | "));
                }
            }
        });
        closeEveryWindow(main());
    };
    ASSERT_TRUE(openEachWindow(main(), lookAtOpenWindows));
    std::cout << "date pickers: " << pickers.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_GE(pickers.size(), 30) << "date boxes typed into";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " faults:\n" << wrong.join(u'\n').toStdString();
}

// The boxes of the window a date is typed into as text: each refuses a
// text that is no date in the same words, under the same title.
const QString kNoDate = QStringLiteral("Date: Please enter a valid date.");

using qm::test::focusIn;

// Into the box by the way named, from the stop beside it; false when it
// cannot be come to so.
bool comeTo(ui::TextBox* box, Way way)
{
    if (way == Way::Click) {
        if (focusIn(box))
            qm::test::keyThroughWindow(Qt::Key_Tab);
        qm::test::clickThroughWindow(box);
        return focusIn(box);
    }
    if (!focusIn(box))
        qm::test::clickThroughWindow(box);
    qm::test::keyThroughWindow(way == Way::Tab ? Qt::Key_Backtab : Qt::Key_Tab,
                               way == Way::Tab ? Qt::ShiftModifier : Qt::NoModifier);
    if (focusIn(box))
        return false;
    qm::test::keyThroughWindow(way == Way::Tab ? Qt::Key_Tab : Qt::Key_Backtab,
                               way == Way::Tab ? Qt::NoModifier : Qt::ShiftModifier);
    return focusIn(box);
}

// A box another check refused the probe in: its text back, or one its check
// takes, so that the window can be left; else its text from code.
void putBack(ui::TextBox* box, const QString& original)
{
    for (const QString& text : {original, QStringLiteral(" "), QStringLiteral("1"), QStringLiteral("14:30")}) {
        if (!focusIn(box))
            return;
        qm::test::typeOver(box, text.isEmpty() ? QStringLiteral(" ") : text);
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }
    if (focusIn(box)) {
        box->setText(original);
        box->setUnchecked(false);
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }
}

TEST_F(EveryDateBox, EveryDateTextBoxReadsATypedDateOneWay)
{
    ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
    SweepDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    closeEveryWindow(main());

    QStringList wrong;
    QStringList found;
    int stores = 0;
    const auto walkPage = [&](ui::Form* f, const QString& where, QList<QWidget*>& done,
                              QList<QPair<QPointer<ui::TextBox>, QDate>>& toStore) {
        for (ui::TextBox* box : f->findChildren<ui::TextBox*>()) {
            if (done.contains(box) || !box->isVisible() || !box->isEnabled() || box->isReadOnly()
                || !box->hasValidateHandler() || !ui::causesValidation(box))
                continue;
            done << box;
            const QString original = box->text();
            // A date box is known by its check of a text that is no date.
            qm::test::typeOver(box, QStringLiteral("13/45/07"));
            const qsizetype seen = dialogs.seen.size();
            qm::test::keyThroughWindow(Qt::Key_Tab);
            const QStringList said = dialogs.seen.mid(seen);
            const bool aboutDates = std::any_of(said.begin(), said.end(), [](const QString& m) {
                return m.contains(QStringLiteral("date"), Qt::CaseInsensitive);
            });
            if (!aboutDates) {
                putBack(box, original);
                continue;
            }
            const QString name = where + QStringLiteral(" / ") + box->objectName();
            found << name;
            if (said != QStringList{kNoDate})
                wrong << name + QStringLiteral(": refused with ") + said.join(QStringLiteral(" | "));
            if (!focusIn(box))
                wrong << name + QStringLiteral(": the focus left a refused date");
            int k = 0;
            for (const Way way : {Way::Click, Way::Tab, Way::Backtab}) {
                for (const char* format : kFormats) {
                    const QDate date = kDates[(k + int(way)) % std::size(kDates)];
                    ++k;
                    const QString keys = date.toString(QLatin1String(format));
                    const QString at = name + QStringLiteral(" (") + QString::fromLatin1(wayName(way))
                                       + QStringLiteral(", ") + keys + u')';
                    // A date the box takes, to leave it by.
                    if (!focusIn(box))
                        qm::test::clickThroughWindow(box);
                    qm::test::typeOver(box, QStringLiteral("01/01/26"));
                    if (!comeTo(box, way)) {
                        wrong << at + QStringLiteral(": cannot be come to");
                        continue;
                    }
                    const QMap<QString, QString> before = otherBoxes(f);
                    const qsizetype messages = dialogs.seen.size();
                    typeThroughWindow(keys.toLatin1().constData());
                    qm::test::keyThroughWindow(Qt::Key_Tab);
                    if (dialogs.seen.size() > messages)
                        wrong << at + QStringLiteral(": said ") + dialogs.seen.mid(messages).join(QStringLiteral(" | "));
                    if (box->text() != us::displayDate(date))
                        wrong << at + QStringLiteral(": shows ") + box->text();
                    if (focusIn(box))
                        wrong << at + QStringLiteral(": Tab did not leave it");
                    const QMap<QString, QString> after = otherBoxes(f);
                    for (auto it = before.cbegin(); it != before.cend(); ++it)
                        if (it.key() != box->objectName() && after.value(it.key()) != it.value())
                            wrong << at + QStringLiteral(": ") + it.key() + QStringLiteral(" became '")
                                         + after.value(it.key()) + u'\'';
                }
            }
            // A four-digit year one past either end of the century window is
            // refused by the years the box holds; each end is taken as typed.
            for (const QDate& outside : {QDate(us::lastWindowYear() + 1, 1, 1), QDate(us::firstWindowYear() - 1, 12, 31)}) {
                const QString keys = outside.toString(QStringLiteral("MM/dd/yyyy"));
                qm::test::typeOver(box, keys);
                const qsizetype messages = dialogs.seen.size();
                qm::test::keyThroughWindow(Qt::Key_Tab);
                if (dialogs.seen.mid(messages) != QStringList{QStringLiteral("Date: ") + us::outsideWindowRefusal()})
                    wrong << name + QStringLiteral(" (") + keys + QStringLiteral("): said ")
                                 + dialogs.seen.mid(messages).join(QStringLiteral(" | "));
                if (!focusIn(box) || box->text() != keys)
                    wrong << name + QStringLiteral(" (") + keys + QStringLiteral("): left holding ") + box->text();
            }
            for (const QDate& end : {QDate(us::lastWindowYear(), 12, 31), QDate(us::firstWindowYear(), 1, 1)}) {
                const QString keys = end.toString(QStringLiteral("MM/dd/yyyy"));
                qm::test::typeOver(box, keys);
                const qsizetype messages = dialogs.seen.size();
                qm::test::keyThroughWindow(Qt::Key_Tab);
                if (dialogs.seen.size() > messages || box->text() != us::displayDate(end))
                    wrong << name + QStringLiteral(" (") + keys + QStringLiteral("): shows ") + box->text() + QStringLiteral(", said ")
                                 + dialogs.seen.mid(messages).join(QStringLiteral(" | "));
            }
            // A date of its own for the save to store.
            const QDate kept(2031, 3, 1 + int(toStore.size()));
            qm::test::typeOver(box, kept.toString(QStringLiteral("MMddyyyy")));
            qm::test::keyThroughWindow(Qt::Key_Tab);
            toStore.append({box, kept});
        }
    };
    qm::test::forEachRegistryWindow([&](const QPointer<ui::Form>& f) {
        const QString window = qm::test::windowName(f);
        QList<QWidget*> done;
        QList<QPair<QPointer<ui::TextBox>, QDate>> toStore;
        QTabBar* tabs = qm::test::forEachPage(f, [&](const QString& page) {
            walkPage(f, window + (page.isEmpty() ? QString() : QStringLiteral(" [") + page + u']'), done, toStore);
        });
        if (toStore.isEmpty() || !f || f->isUnloaded())
            return true;
        // Saved as the window saves: its save button, or its list's tab.
        auto* save = f->findChild<QWidget*>(QStringLiteral("CommandEnterSave"));
        if (save && save->isVisible() && save->isEnabled()) {
            qm::test::clickThroughWindow(save);
        } else if (tabs) {
            qm::test::clickAt(tabs, tabs->tabRect(0).center());
        }
        qm::test::flushDeletes();
        for (const auto& [box, date] : toStore) {
            ++stores;
            if (storedValueCount(dbPath, us::displayDate(date), false) == 0)
                wrong << window + QStringLiteral(" / ") + (box ? box->objectName() : QStringLiteral("?"))
                             + QStringLiteral(": ") + us::displayDate(date) + QStringLiteral(" not stored");
        }
        return true;
    });
    std::cout << "date boxes: " << found.join(u' ').toStdString() << std::endl;
    EXPECT_GE(found.size(), 15) << found.join(u'\n').toStdString();
    EXPECT_GE(stores, 15);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " faults:\n" << wrong.join(u'\n').toStdString();
}

// Every calendar of every window, on each of its pages, worked by the keys
// alone: come to by Tab (a calendar button from its date box, a picker from
// the stop before it) and opened by Space (F4 in a picker), it holds the
// keys, is heard at its day and is drawn whole on the screen; Right and
// Return set the box it belongs to (and the text box beside a picker) to
// the day after the one it showed, and nothing is said; opened again,
// Right and Escape leave them as they were. The focus comes back to the
// button or the box each time, never on to the next box.
TEST_F(EveryDateBox, EveryCalendarIsWorkedByTheKeys)
{
    ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
    SweepDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    closeEveryWindow(main());

    QStringList worked, wrong;
    const auto work = [&](const QString& name, QLineEdit* box, QWidget* opener) {
        auto* picker = qobject_cast<ui::DatePicker*>(opener);
        const auto shown = [&]() -> std::optional<QDate> {
            return picker ? picker->value() : us::parseBoxDate(box->text());
        };
        const auto back = [&] { return focusIn(opener) || (box && focusIn(box)); };
        const auto comeToIt = [&] {
            if (picker)
                return comeTo(picker, Way::Tab);
            if (!focusIn(box))
                qm::test::clickThroughWindow(box);
            if (!focusIn(box))
                return false;
            qm::test::keyThroughWindow(Qt::Key_Tab);
            return focusIn(opener);
        };
        const auto open = [&]() -> ui::MonthView* {
            qm::test::keyThroughWindow(picker ? Qt::Key_F4 : Qt::Key_Space);
            return qobject_cast<ui::MonthView*>(QApplication::activePopupWidget());
        };
        if (!comeToIt()) {
            wrong << name + QStringLiteral(": cannot be come to by Tab");
            return;
        }
        const QDate from = shown().value_or(us::today());
        const qsizetype said = dialogs.seen.size();
        ui::MonthView* month = open();
        if (!month) {
            wrong << name + QStringLiteral(": opened no calendar");
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        if (!focus || (focus != month && !month->isAncestorOf(focus)))
            wrong << name + QStringLiteral(": the keys are not in the calendar");
        if (month->height() < month->sizeHint().height() || month->width() < month->sizeHint().width()
            || !month->screen()->availableGeometry().contains(month->geometry()))
            wrong << name + QStringLiteral(": drawn at ") + QString::number(month->width()) + u'x'
                         + QString::number(month->height()) + QStringLiteral(", whole is ")
                         + QString::number(month->sizeHint().width()) + u'x'
                         + QString::number(month->sizeHint().height());
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(month->findChild<QAbstractItemView*>());
        QAccessibleInterface* day = face ? face->focusChild() : nullptr;
        if (!face || !face->text(QAccessible::Name).endsWith(QLatin1String("Calendar")) || !day
            || day->text(QAccessible::Name) != us::longDate(from))
            wrong << name + QStringLiteral(": heard as ") + (face ? face->text(QAccessible::Name) : QString())
                         + QStringLiteral(" at ") + (day ? day->text(QAccessible::Name) : QStringLiteral("no day"));
        qm::test::keyThroughWindow(Qt::Key_Right);
        qm::test::keyThroughWindow(Qt::Key_Return);
        const QDate next = from.addDays(1);
        if (month->isVisible())
            wrong << name + QStringLiteral(": Return left the calendar open");
        if (shown() != next || (box && us::parseDate(box->text()) != next))
            wrong << name + QStringLiteral(": Right, Return from ") + us::displayDate(from) + QStringLiteral(" shows ")
                         + (picker ? picker->dateEdit()->text() : QString()) + u' ' + (box ? box->text() : QString());
        if (!back())
            wrong << name + QStringLiteral(": after Return the focus is on ")
                         + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
        if (dialogs.seen.size() > said)
            wrong << name + QStringLiteral(": Return said ") + dialogs.seen.mid(said).join(QStringLiteral(" | "));

        if (!focusIn(opener) && !comeToIt()) {
            wrong << name + QStringLiteral(": cannot be come to again");
            return;
        }
        const std::optional<QDate> kept = shown();
        const QString boxKept = box ? box->text() : QString();
        month = open();
        if (!month) {
            wrong << name + QStringLiteral(": opened no calendar again");
            return;
        }
        qm::test::keyThroughWindow(Qt::Key_Right);
        qm::test::keyThroughWindow(Qt::Key_Escape);
        if (month->isVisible())
            wrong << name + QStringLiteral(": Escape left the calendar open");
        if (shown() != kept || (box && box->text() != boxKept))
            wrong << name + QStringLiteral(": Right, Escape changed the date");
        if (!focusIn(opener))
            wrong << name + QStringLiteral(": after Escape the focus is on ")
                         + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("nothing"));
        if (dialogs.seen.size() > said)
            wrong << name + QStringLiteral(": Escape said ") + dialogs.seen.mid(said).join(QStringLiteral(" | "));
    };

    qm::test::forEachRegistryWindow([&](const QPointer<ui::Form>& f) {
        const QString window = qm::test::windowName(f);
        qm::test::forEachPage(f, [&](const QString&) {
            // The calendar buttons with their boxes, then every picker
            // holding a date, with the box it sets where it has one.
            QList<std::pair<QLineEdit*, QWidget*>> openers = qm::test::calendarButtons(f);
            for (ui::DatePicker* p : f->findChildren<ui::DatePicker*>()) {
                const bool paired = std::any_of(openers.begin(), openers.end(), [p](const auto& o) { return o.second == p; });
                if (!paired && p->isVisible() && p->isEnabled() && p->hasDate())
                    openers.append({nullptr, p});
            }
            for (const auto& [box, opener] : openers) {
                const QString name = window + QStringLiteral(" / ") + opener->objectName();
                if (worked.contains(name) || !f || f->isUnloaded())
                    continue;
                worked << name;
                work(name, box, opener);
            }
        });
        return true;
    });
    std::cout << "calendars: " << worked.join(QStringLiteral(", ")).toStdString() << std::endl;
    for (const char* expected :
         {"frmPayroll / CommandDateFrom", "frmPayroll / CommandDateTo", "frmPayroll / CommandDatePaycheck",
          "frmInvoices / CommandDateCreated", "frmReceipts / CommandDateCreated", "frmCreditMemos / CommandDateCreated",
          "frmVendorPurchaseOrders / CommandDateCreated", "frmVendorInvoices / CommandDateCreated",
          "frmBankPayment / DTPicker1", "frmBankDeposit / DTPicker1", "frmTrialBalance / DTPicker1",
          "frmGeneralLedger / DTPicker2", "frmBankRegister / DTPicker1"})
        EXPECT_TRUE(worked.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " faults:\n" << wrong.join(u'\n').toStdString();
}

} // namespace
