// What a screen-reader user hears of every window the menus and the toolbar
// open, on each of its pages: every control the focus can reach has a name
// of its own in its window, a combo box its caption rather than its value,
// and every grid a name.
#include "every_window.h"
#include "shell_fixture.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// Prompts on the way are answered with the choice that goes on.
class GoingOnDialogs : public ShellDialogs {
protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        (void)text;
        switch (style & 7) {
        case ui::vbYesNo:
        case ui::vbYesNoCancel:
            return title.startsWith(QStringLiteral("New ")) ? ui::vbYes : ui::vbNo;
        case ui::vbOKCancel:
            return ui::vbCancel;
        default:
            return ui::vbOK;
        }
    }
    std::optional<QString> showInput(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<ui::FileChoice> showOpen(const ui::FileRequest&) override { return std::nullopt; }
    std::optional<ui::FileChoice> showSave(const ui::FileRequest&) override { return std::nullopt; }
};

// The controls of a window a user can Tab to as it shows now.
QList<QWidget*> focusStops(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The parts of a combo box, a date picker or a scroll area are theirs.
        if (w->focusProxy() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window && !inner; p = p->parentWidget())
            inner = qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractItemView*>(p)
                    || qobject_cast<ui::DatePicker*>(p);
        if (!inner)
            out << w;
    }
    return out;
}

// "window / control: why" for each control a screen reader would not tell
// apart: no name, a name another control has, a combo box named by its value.
QStringList unnamed(QWidget* window, const QString& where)
{
    QStringList wrong;
    QMap<QString, QString> named; // name -> control
    for (QWidget* w : focusStops(window)) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        const QString name = face ? face->text(QAccessible::Name).trimmed() : QString();
        const QString control = where + QStringLiteral(" / ") + w->objectName();
        if (name.isEmpty()) {
            wrong << control + QStringLiteral(": no name");
            continue;
        }
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && name == combo->currentText().trimmed()
                                                         && combo->accessibleName() != name)
            wrong << control + QStringLiteral(": named by its value '") + name + u'\'';
        // A tab strip reads as its page in front, which a control of that
        // page may be named after too.
        if (qobject_cast<QTabBar*>(w))
            continue;
        if (named.contains(name))
            wrong << control + QStringLiteral(": '") + name + QStringLiteral("' as ") + named.value(name);
        else
            named.insert(name, w->objectName());
    }
    return wrong;
}

class AccessTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        registered_.emplace();
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName, City) VALUES "
                               "('0000000001', 'Acme Supply', 'Springfield')"));
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, ItemNumber, Description, UnitPrice) VALUES "
                               "('0000000001', 'Widget', 'W-100', 'Steel widget', '1,250.00')"));
        execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                               "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES ('0000000001', 'I-1', '20260701', "
                               "'07/01/26', 'Acme Supply', '1,250.00', '1,250.00', '0.00', '1,250.00')"));
        execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, ItemName, "
                               "ItemNumber, Description, Quantity, UnitPrice, Amount) VALUES ('0000000001', "
                               "'0000000001', '20260701', '07/01/26', 'Widget', 'W-100', 'Steel widget', '1', "
                               "'1,250.00', '1,250.00')"));
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        registered_.reset();
    }

    QList<QAction*> windowCommands()
    {
        static const QStringList skipped = {
            QStringLiteral("mnuLogIn"),  QStringLiteral("mnuLogOut"),          QStringLiteral("mnuExit"),
            QStringLiteral("mnuEdit"),   QStringLiteral("mnuWindow"),          QStringLiteral("mnuDefaultsUpdate"),
            QStringLiteral("mnuDatabaseDBSetup"), QStringLiteral("mnuCreateDSNFile"),
        };
        QList<QAction*> out;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || !a->isVisible() || skipped.contains(a->objectName()))
                    continue;
                if (a->menu())
                    walk(a->menu());
                else if (a->isEnabled())
                    out << a;
            }
        };
        for (QAction* top : main().menuBar()->actions())
            if (top->menu() && top->isVisible() && !skipped.contains(top->objectName()))
                walk(top->menu());
        return out;
    }

    void closeEverything()
    {
        if (ui::hasInstance<frmLoadDefaults>())
            ui::instance<frmLoadDefaults>().prgLoad->setValue(100);
        main().closeChildWindows();
        qm::test::flushDeletes();
    }

    // Every page of every window open now, each looked at in turn.
    QStringList unnamedInOpenWindows(const QString& command, int& looked)
    {
        QStringList wrong;
        for (ui::Form* f : ui::loadedForms()) {
            if (!f->isVisible())
                continue;
            const QString where = command + QStringLiteral(" > ") + f->windowTitle();
            auto* tabs = f->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
            const int pages = tabs ? tabs->count() : 1;
            for (int page = 0; page < pages; ++page) {
                if (tabs && tabs->selectedIndex() != page) {
                    qm::test::showActive(main());
                    qm::test::fitMainWindow(*f);
                    qm::test::clickTab(tabs, page);
                    QApplication::processEvents();
                    if (tabs->selectedIndex() != page)
                        continue;
                }
                ++looked;
                wrong << unnamed(f, where + (tabs ? QStringLiteral(" [") + tabs->tabText(page) + u']' : QString()));
            }
        }
        return wrong;
    }

    std::optional<qm::test::EveryWindowRegistered> registered_;
};

TEST_F(AccessTest, EveryControlOfEveryWindowHasANameOfItsOwn)
{
    GoingOnDialogs dialogs;
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    closeEverything();

    QStringList wrong;
    int looked = 0;
    for (QAction* command : windowCommands()) {
        command->trigger();
        qm::test::flushDeletes();
        wrong << unnamedInOpenWindows(command->objectName(), looked);
        closeEverything();
    }
    for (const char* button : {"CommandTextEditor", "CommandCalculator"}) {
        ui::CommandButton* b = main().toolbarButton(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        b->Click();
        qm::test::flushDeletes();
        wrong << unnamedInOpenWindows(QString::fromLatin1(button), looked);
        closeEverything();
    }
    EXPECT_GE(looked, 60) << "pages looked at";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " controls:\n" << wrong.join(u'\n').toStdString();
}

} // namespace
