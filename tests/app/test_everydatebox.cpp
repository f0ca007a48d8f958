// Every date box of every window the menus open, on each of its pages: a
// date typed into it a key at a time, with separators or digits alone,
// after a click, a Tab or a Shift+Tab, is the date it then holds; the keys
// stay in the box and no other box of the window changes.
#include "every_window.h"
#include "shell_fixture.h"
#include "window_sweep.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <functional>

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

class EveryDateBox : public EveryWindowShellTest {};

TEST_F(EveryDateBox, TakesATypedDateHoweverItIsComeTo)
{
    SweepDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    closeEveryWindow(main());

    struct Typed {
        const char* keys;
        QDate date;
    };
    const Typed typed[] = {{"3/5/26", QDate(2026, 3, 5)}, {"11/28/25", QDate(2025, 11, 28)}, {"070426", QDate(2026, 7, 4)}};
    QStringList wrong;
    int pickers = 0;
    auto lookAtOpenWindows = [&](const QString& command) {
        forEachPage(main(), [&](ui::Form* f, const QString& page) {
            for (ui::DatePicker* picker : f->findChildren<ui::DatePicker*>()) {
                if (!picker->isVisible() || !picker->isEnabled() || !picker->hasDate())
                    continue;
                ++pickers;
                int n = 0;
                for (const Way way : {Way::Click, Way::Tab, Way::Backtab}) {
                    const Typed& t = typed[n++ % std::size(typed)];
                    const QString where = command + QStringLiteral(" > ") + page + QStringLiteral(" / ")
                                          + picker->objectName() + QStringLiteral(" (")
                                          + QString::fromLatin1(wayName(way)) + QStringLiteral(", ")
                                          + QString::fromLatin1(t.keys) + QStringLiteral(")");
                    if (!comeTo(picker, way)) {
                        wrong << where + QStringLiteral(": cannot be come to");
                        continue;
                    }
                    const QMap<QString, QString> before = otherBoxes(f);
                    typeThroughWindow(t.keys);
                    if (picker->value() != t.date)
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
        });
        closeEveryWindow(main());
    };
    ASSERT_TRUE(openEachWindow(main(), lookAtOpenWindows));
    EXPECT_GE(pickers, 30) << "date boxes typed into";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " faults:\n" << wrong.join(u'\n').toStdString();
}

} // namespace
