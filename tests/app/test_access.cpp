// What a screen-reader user hears of every window the menus and the toolbar
// open, on each of its pages: every control the focus can reach has a name
// of its own in its window, said in words, a combo box its caption rather
// than its value, and every grid a name; a box that takes no typing is
// heard as read-only; and one object holds the focus at a time.
#include "every_window.h"
#include "registry_walk.h"
#include "app/frmhelp.h"
#include "database/frmdbsetup.h"
#include "database/frmdbsetupsingle.h"
#include "platform/accesskey.h"
#include "platform/datagrid.h"
#include "shell_fixture.h"
#include "window_sweep.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QMenu>
#include <QHeaderView>
#include <QMenuBar>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QKeySequence>
#include <QSet>
#include <QDateEdit>
#include <QDir>
#include <QTextBrowser>
#include <QFile>
#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {


// The name a screen reader says for a control.
QString spokenName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// The controls of a window a user can Tab to as it shows now; a date
// picker's stop is its date box.
QList<QWidget*> focusStops(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* picker = qobject_cast<ui::DatePicker*>(w); picker && picker->isVisible() && picker->isEnabled()) {
            out << picker->dateEdit();
            continue;
        }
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

QAccessible::Role spokenRole(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->role() : QAccessible::NoRole;
}

// "window / control: why" for each control a screen reader would not tell
// apart: no name, a name another control or the window has (a tab strip is
// heard by its page in front), a combo box named by its value; and a window
// of its own not heard as a window.
QStringList unnamed(QWidget* window, const QString& where)
{
    QStringList wrong;
    if (window->isWindow() && spokenRole(window) != QAccessible::Window)
        wrong << where + QStringLiteral(": not heard as a window (role %1)").arg(int(spokenRole(window)));
    QMap<QString, QString> named; // name -> control
    named.insert(window->windowTitle().trimmed(), QStringLiteral("the window"));
    for (QWidget* w : focusStops(window)) {
        const QString name = spokenName(w);
        auto* picker = qobject_cast<ui::DatePicker*>(w->parentWidget());
        const QString control = where + QStringLiteral(" / ") + (picker ? picker->objectName() : w->objectName());
        if (name.isEmpty()) {
            wrong << control + QStringLiteral(": no name");
            continue;
        }
        // "...", "•": marks say nothing when read out.
        if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); }))
            wrong << control + QStringLiteral(": named '") + name + QStringLiteral("', no word");
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && name == combo->currentText().trimmed()
                                                         && combo->accessibleName() != name)
            wrong << control + QStringLiteral(": named by its value '") + name + u'\'';
        if (named.contains(name))
            wrong << control + QStringLiteral(": '") + name + QStringLiteral("' as ") + named.value(name);
        else
            named.insert(name, w->objectName());
    }
    return wrong;
}

// Every control of a window a screen reader finds walking its accessible
// tree, not only those Tab reaches: what takes the focus, and every button,
// check box and option button (a date picker's tick takes the focus only
// while it is cleared). Rows, cells and tabs are their list's, grid's or
// strip's, a combo box's list its own.
void controlsInTree(QAccessibleInterface* face, QList<QAccessibleInterface*>& out, int depth = 0)
{
    if (!face || !face->isValid() || depth > 40 || face->state().invisible)
        return;
    const QAccessible::Role role = face->role();
    const bool acts = role == QAccessible::CheckBox || role == QAccessible::RadioButton
                      || role == QAccessible::PushButton || role == QAccessible::ButtonMenu;
    QObject* object = face->object();
    const bool qtPart = object && object->objectName().startsWith(QLatin1String("qt_"))
                        && !qobject_cast<QLineEdit*>(object);
    if (depth > 0 && !qtPart && role != QAccessible::ScrollBar && (face->state().focusable || acts))
        out << face;
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree
        || role == QAccessible::PageTabList || role == QAccessible::ScrollBar || role == QAccessible::Document)
        return;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* child = face->child(i);
        // A combo box's list is its own, shown only while open.
        if (role == QAccessible::ComboBox && child && child->role() == QAccessible::List)
            continue;
        controlsInTree(child, out, depth + 1);
    }
}

// Whether two controls are one control and its own part (a combo box and
// its text, a date picker and its date box): they may share a name.
bool oneControl(QObject* a, QObject* b)
{
    const auto within = [](QObject* inner, QObject* outer) {
        for (QObject* o = inner ? inner->parent() : nullptr; o; o = o->parent())
            if (o == outer)
                return qobject_cast<QComboBox*>(o) || qobject_cast<ui::DatePicker*>(o)
                       || qobject_cast<QAbstractSpinBox*>(o);
        return false;
    };
    return a && b && (within(a, b) || within(b, a));
}

// "window / control: why" for each control of the accessible tree without a
// name, with a name ending in a colon, or with another control's name.
QStringList unnamedInTree(QWidget* window, const QString& where)
{
    QStringList wrong;
    QList<QAccessibleInterface*> controls;
    controlsInTree(QAccessible::queryAccessibleInterface(window), controls);
    QList<std::pair<QString, QObject*>> named;
    for (QAccessibleInterface* face : controls) {
        QObject* object = face->object();
        const QString name = face->text(QAccessible::Name).trimmed();
        QString control = object ? object->objectName() : QString();
        if (object && (control.isEmpty() || control.startsWith(QLatin1String("qt_"))) && object->parent())
            control = object->parent()->objectName() + u'/' + (control.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : control);
        control = where + QStringLiteral(" / ") + control + QStringLiteral(" (role %1)").arg(int(face->role()));
        if (name.isEmpty()) {
            wrong << control + QStringLiteral(": no name");
            continue;
        }
        if (name.endsWith(u':'))
            wrong << control + QStringLiteral(": named '") + name + QStringLiteral("' with its colon");
        for (const auto& [other, otherObject] : named)
            if (other == name && !oneControl(object, otherObject)) {
                wrong << control + QStringLiteral(": '") + name + QStringLiteral("' as ")
                             + (otherObject ? otherObject->objectName() : QStringLiteral("?"));
                break;
            }
        named.append({name, object});
    }
    return wrong;
}

// "window / box: why" for each text box whose state tells a screen reader
// otherwise than the box does: editable while it takes no typing, or not.
QStringList misstatedBoxes(QWidget* window, const QString& where)
{
    QStringList wrong;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        // A spin box's own text part is heard through the spin box.
        if (!box->isVisible() || !face || box->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QAccessible::State s = face->state();
        if (s.editable == box->isReadOnly() || s.readOnly != box->isReadOnly())
            wrong << where + QStringLiteral(" / ") + box->objectName()
                         + (box->isReadOnly() ? QStringLiteral(": read-only, heard editable")
                                              : QStringLiteral(": takes typing, heard read-only"));
    }
    return wrong;
}

// Every object of the program a screen reader finds focused, as "name
// (role)", walking from the application down.
void collectFocused(QAccessibleInterface* face, QList<QAccessibleInterface*>& focused, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60)
        return;
    if (face->state().focused)
        focused << face;
    for (int i = 0; i < face->childCount(); ++i)
        collectFocused(face->child(i), focused, depth + 1);
}

QString described(QAccessibleInterface* face)
{
    QObject* o = face->object();
    if (!o && face->parent())
        o = face->parent()->object();
    return QStringLiteral("'%1' (role %2) of %3")
        .arg(face->text(QAccessible::Name))
        .arg(int(face->role()))
        .arg(o ? o->objectName() + QStringLiteral(" ") + QString::fromLatin1(o->metaObject()->className())
               : QStringLiteral("?"));
}

// Empty when one object holds the focus for assistive programs: the focused
// control, or its current row, cell or tab; else what is wrong.
QString focusedTwice(const QString& where)
{
    QList<QAccessibleInterface*> focused;
    collectFocused(QAccessible::queryAccessibleInterface(qApp), focused);
    QWidget* widget = QApplication::focusWidget();
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    QAccessibleInterface* expected = face && face->focusChild() ? face->focusChild() : face;
    QStringList wrong;
    for (QAccessibleInterface* f : focused)
        if (f != expected)
            wrong << described(f);
    if (expected && !expected->state().focused)
        wrong << QStringLiteral("the focus, ") + described(expected) + QStringLiteral(", not said to be focused");
    return wrong.isEmpty() ? QString() : where + QStringLiteral(": ") + wrong.join(QStringLiteral(", "));
}

class AccessTest : public EveryWindowShellTest {
protected:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        if (HasFatalFailure())
            return;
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
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, ItemNumber, Description, UnitPrice) VALUES "
                               "('0000000002', 'Gasket', 'G-200', 'Rubber gasket', '89.95')"));
        execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Hardware')"));
        execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName, ItemNumber, Description, UnitPrice, "
                               "Account) VALUES ('0000000001', 'Widget', 'W-100', 'Steel widget', '1,250.00', "
                               "'            501 Purchases'), ('0000000002', 'Gasket', 'G-200', 'Rubber gasket', "
                               "'89.95', '            501 Purchases')"));
        execute(QStringLiteral("INSERT INTO VendorInvoices (strNumber, Invoice, DateSort, DateCreated, VendorName, "
                               "SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES ('0000000001', 'VI-7', '20260701', "
                               "'07/01/26', 'Bolt Hardware', '500.00', '500.00', '0.00', '500.00')"));
        execute(QStringLiteral("INSERT INTO VendorInvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, "
                               "ItemName, ItemNumber, Description, Quantity, UnitPrice, Amount, Account) VALUES "
                               "('0000000001', '0001', '20260701', '07/01/26', 'Gasket', 'G-200', 'Rubber gasket', "
                               "'5', '100.00', '500.00', '            501 Purchases')"));
    }

    QList<QAction*> windowCommands() { return qm::app::test::windowCommands(main()); }
    void closeEverything() { closeEveryWindow(main()); }
    // The shell started and the administrator logged in, no window open.
    void logInAsAdministrator()
    {
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        closeEverything();
    }

    void forEachPage(const std::function<void(ui::Form*, const QString&)>& look)
    {
        qm::app::test::forEachPage(main(), look);
    }
};

TEST_F(AccessTest, EveryControlOfEveryWindowHasANameOfItsOwn)
{
    SweepDialogs dialogs;
    logInAsAdministrator();

    QStringList wrong, editable, twice;
    int looked = 0;
    auto lookAtOpenWindows = [&](const QString& command) {
        forEachPage([&](ui::Form* f, const QString& page) {
            ++looked;
            const QString where = command + QStringLiteral(" > ") + page;
            wrong << unnamed(f, where);
            wrong << unnamedInTree(f, where);
            editable << misstatedBoxes(f, where);
            if (const QString t = focusedTwice(where); !t.isEmpty())
                twice << t;
        });
        closeEverything();
    };
    ASSERT_TRUE(openEachWindow(main(), lookAtOpenWindows));
    EXPECT_GE(looked, 60) << "pages looked at";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " controls:\n" << wrong.join(u'\n').toStdString();
    EXPECT_TRUE(editable.isEmpty()) << editable.size() << " boxes:\n" << editable.join(u'\n').toStdString();
    EXPECT_TRUE(twice.isEmpty()) << twice.size() << " pages:\n" << twice.join(u'\n').toStdString();
}

// The Database Setup windows, which the sweep leaves out (they make a company).
TEST_F(AccessTest, TheDatabaseSetupWindowsNameTheirStartNumbers)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    for (database::DBSetupForm* w :
         {static_cast<database::DBSetupForm*>(&ui::instance<database::frmDBSetup>()),
          static_cast<database::DBSetupForm*>(&ui::instance<database::frmDBSetupSingle>())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->showForm();
        qm::test::flushDeletes();
        const QStringList wrong = unnamed(w, w->objectName()) + unnamedInTree(w, w->objectName());
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
        EXPECT_EQ(spokenName(w->TextInvoiceNumber), QStringLiteral("First Invoice Number"));
        EXPECT_EQ(spokenName(w->TextReceiptNumber), QStringLiteral("First Receipt Number"));
        w->unload();
        qm::test::flushDeletes();
    }
}

// ---- The keyboard alone ----

// The window of the active MDI frame.
ui::Form* activeForm()
{
    QMdiSubWindow* sub = MDIMain::instance().mdiArea()->activeSubWindow();
    return sub ? sub->findChild<ui::Form*>() : nullptr;
}

// Text typed a key at a time into what holds the focus.
void typeThroughWindow(const QString& text)
{
    for (QChar c : text) {
        QWindow* target = QGuiApplication::focusWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
        QApplication::processEvents();
    }
}

// The value in a grid's current row under a column of its record set.
QString cell(ui::DataGrid* grid, int row, const char* field)
{
    const data::Recordset* rs = grid->gridModel()->recordset();
    const int c = rs ? rs->fieldIndex(QString::fromLatin1(field)) : -1;
    return c >= 0 && row >= 0 && row < rs->recordCount() ? rs->valueAt(row, c).toString().trimmed() : QString();
}

int column(ui::DataGrid* grid, const char* field)
{
    const data::Recordset* rs = grid->gridModel()->recordset();
    return rs ? rs->fieldIndex(QString::fromLatin1(field)) : -1;
}

// Tab pressed until `target` holds the focus (at most `most` times).
bool tabTo(QWidget* target, int most = 20)
{
    for (int i = 0; i < most && QApplication::focusWidget() != target; ++i)
        qm::test::keyThroughWindow(Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// Into the grid by Tab from the box before it: a click into the nearest
// text box before it in the Tab order, then Tab until the grid has the focus.
bool tabIntoGrid(ui::DataGrid* grid)
{
    QWidget* before = grid->previousInFocusChain();
    for (int i = 0; i < 20 && before; ++i, before = before->previousInFocusChain()) {
        if (before->isVisible() && before->isEnabled() && qobject_cast<QLineEdit*>(before)
            && !qobject_cast<QLineEdit*>(before)->isReadOnly())
            break;
    }
    if (!before)
        return false;
    qm::test::clickThroughWindow(before);
    return tabTo(grid, 6);
}

// The list of an open combo box moved to `entry` with the arrows, and Enter.
bool arrowsAndEnter(QComboBox* combo, const QString& entry)
{
    QAbstractItemView* view = combo->view();
    const int index = combo->findText(entry);
    if (!view->isVisible() || index < 0)
        return false;
    // An arrow may pass more than one row (a heading is no pick).
    const auto row = [view] { return view->currentIndex().isValid() ? view->currentIndex().row() : -1; };
    if (row() < 0)
        qm::test::keyThroughWindow(Qt::Key_Home);
    for (int press = 0; press < combo->count() && row() < index; ++press)
        qm::test::keyThroughWindow(Qt::Key_Down);
    for (int press = 0; press < combo->count() && row() > index; ++press)
        qm::test::keyThroughWindow(Qt::Key_Up);
    qm::test::keyThroughWindow(Qt::Key_Enter);
    return !view->isVisible();
}

// Opens a window from its menu, whole in the main window.
ui::Form* openWindow(const char* command)
{
    MDIMain::instance().menuItem(QString::fromLatin1(command))->trigger();
    qm::test::flushDeletes();
    ui::Form* form = activeForm();
    if (!form)
        return nullptr;
    qm::test::showActive(MDIMain::instance());
    qm::test::fitMainWindow(*form);
    return form;
}

// Opens a document window from its menu and starts a new document with its
// New button.
ui::Form* newDocument(const char* command)
{
    ui::Form* form = openWindow(command);
    if (!form)
        return nullptr;
    if (auto* newButton = form->findChild<ui::CommandButton*>(QStringLiteral("CommandNew")))
        qm::test::clickThroughWindow(newButton);
    qm::test::flushDeletes();
    return form;
}


// In each document window's item grid: entered by Tab at the row's Item
// Name, wherever it was left; Alt+Down (or F4), the arrows and Enter fill
// the row with the item;
// a name typed in full and Tab fill the next row alike and go on to its
// Item Number.
TEST_F(AccessTest, ItemGridsPickAnItemByKeysOrByItsTypedName)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    const char* commands[] = {"mnuCustomersInvoices", "mnuCustomersReceipts", "mnuCustomersCreditMemos",
                              "mnuPurchaseOrders",    "mnuVendorInvoices",    "mnuVendorReturns"};
    for (const char* command : commands) {
        for (const Qt::Key opener : {Qt::Key_Down, Qt::Key_F4}) {
            SCOPED_TRACE(std::string(command) + (opener == Qt::Key_F4 ? " F4" : " Alt+Down"));
            ui::Form* form = newDocument(command);
            ASSERT_NE(form, nullptr);
            auto* grid = form->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
            auto* picker = form->findChild<ui::ComboBox*>(QStringLiteral("ComboItem"));
            ASSERT_TRUE(grid && picker);
            ASSERT_TRUE(grid->isVisible()) << dialogs.seen.join(u'\n').toStdString();
            ASSERT_GT(grid->gridModel()->recordset()->recordCount(), 0);

            // Left at a price cell, the grid is come back to at the row's name.
            qm::test::clickCell(grid, 0, column(grid, "UnitPrice"));
            ASSERT_TRUE(tabIntoGrid(grid));
            EXPECT_EQ(grid->col(), column(grid, "ItemName"));
            const int row = grid->row();
            ASSERT_TRUE(picker->isVisible());
            qm::test::keyThroughWindow(opener, opener == Qt::Key_Down ? Qt::AltModifier : Qt::NoModifier);
            ASSERT_TRUE(picker->view()->isVisible()) << "the item list did not open";
            ASSERT_TRUE(arrowsAndEnter(picker, QStringLiteral("Widget")));
            EXPECT_EQ(cell(grid, row, "ItemName"), "Widget");
            EXPECT_EQ(cell(grid, row, "ItemNumber"), "W-100");
            EXPECT_EQ(cell(grid, row, "Description"), "Steel widget");
            EXPECT_EQ(cell(grid, row, "UnitPrice"), "1,250.00");
            EXPECT_EQ(QApplication::focusWidget(), grid);

            // The next row by its name typed in full (in any case) and Tab.
            qm::test::keyThroughWindow(Qt::Key_Down);
            ASSERT_EQ(grid->row(), row + 1);
            ASSERT_EQ(grid->col(), column(grid, "ItemName"));
            typeThroughWindow(QStringLiteral("gasket"));
            EXPECT_EQ(QApplication::focusWidget(), picker) << "typed text went under the picker";
            EXPECT_EQ(spokenName(picker), "Item Name");
            qm::test::keyThroughWindow(Qt::Key_Tab);
            EXPECT_EQ(cell(grid, row + 1, "ItemName"), "Gasket");
            EXPECT_EQ(cell(grid, row + 1, "ItemNumber"), "G-200");
            EXPECT_EQ(cell(grid, row + 1, "Description"), "Rubber gasket");
            EXPECT_EQ(cell(grid, row + 1, "UnitPrice"), "89.95");
            EXPECT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(grid->col(), column(grid, "ItemNumber"));
            closeEverything();
        }
    }
}

// A cell being typed in is heard by its column, in every document window's
// item grid.
TEST_F(AccessTest, ACellBeingTypedInIsHeardByItsColumn)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    for (const char* command : {"mnuCustomersInvoices", "mnuCustomersReceipts", "mnuCustomersCreditMemos",
                                "mnuPurchaseOrders", "mnuVendorInvoices", "mnuVendorReturns"}) {
        SCOPED_TRACE(command);
        ui::Form* form = newDocument(command);
        ASSERT_NE(form, nullptr);
        auto* grid = form->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
        ASSERT_NE(grid, nullptr);
        for (const char* field : {"Description", "Quantity"}) {
            const int c = column(grid, field);
            ASSERT_GE(c, 0) << field;
            qm::test::clickCell(grid, 0, c);
            typeThroughWindow(QStringLiteral("1"));
            QLineEdit* editor = grid->editor();
            ASSERT_TRUE(editor && editor->isVisible()) << field;
            EXPECT_EQ(QApplication::focusWidget(), editor) << field;
            EXPECT_EQ(spokenName(editor), grid->model()->headerData(c, Qt::Horizontal).toString().trimmed());
            EXPECT_FALSE(spokenName(editor).isEmpty()) << field;
            qm::test::keyThroughWindow(Qt::Key_Escape);
        }
        closeEverything();
    }
}

// The vendor invoice's and return's Account column: the account picker over
// it opens with F4, and the arrows and Enter choose the row's account.
TEST_F(AccessTest, TheAccountPickerOfVendorDocumentsChoosesByKeys)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    for (const char* command : {"mnuVendorInvoices", "mnuVendorReturns"}) {
        SCOPED_TRACE(command);
        ui::Form* form = newDocument(command);
        ASSERT_NE(form, nullptr);
        auto* grid = form->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
        auto* picker = form->findChild<ui::ComboBox*>(QStringLiteral("ComboChartofAccounts"));
        ASSERT_TRUE(grid && picker);
        ASSERT_TRUE(tabIntoGrid(grid));
        const int row = grid->row();
        for (int i = 0; i < 10 && grid->col() != column(grid, "Account"); ++i)
            qm::test::keyThroughWindow(Qt::Key_Tab);
        ASSERT_EQ(grid->col(), column(grid, "Account"));
        ASSERT_TRUE(picker->isVisible());
        QString account; // the first entry that is an account, not a heading
        for (int i = 0; i < picker->count() && account.isEmpty(); ++i)
            if (picker->itemText(i).trimmed().front().isDigit())
                account = picker->itemText(i);
        ASSERT_FALSE(account.isEmpty());
        qm::test::keyThroughWindow(Qt::Key_F4);
        ASSERT_TRUE(picker->view()->isVisible()) << "the account list did not open";
        EXPECT_EQ(spokenName(picker), "Account");
        ASSERT_TRUE(arrowsAndEnter(picker, account));
        EXPECT_EQ(cell(grid, row, "Account"), account.trimmed());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        closeEverything();
    }
}

// A bank editor started from the register's New list by the keys: the
// deposit or the payment, on the register's first account.
ui::Form* newBankEditor(const char* kind)
{
    ui::Form* form = openWindow("mnuRegisterReconcile");
    if (!form)
        return nullptr;
    auto* account = form->findChild<ui::ComboBox*>(QStringLiteral("ComboAccount"));
    auto* list = form->findChild<ui::ListBox*>(QStringLiteral("ListNew"));
    auto* newButton = form->findChild<ui::CommandButton*>(QStringLiteral("CommandNew"));
    if (!account || !list || !newButton || account->count() < 1
        || !qm::test::pickByKeys(account, account->itemText(0)) || !tabTo(newButton))
        return nullptr;
    qm::test::keyThroughWindow(Qt::Key_Space);
    const int entry = list->row(list->findItems(QString::fromLatin1(kind), Qt::MatchExactly).value(0));
    for (int i = 0; i < 3 && list->listIndex() != entry; ++i)
        qm::test::keyThroughWindow(Qt::Key_Down);
    qm::test::keyThroughWindow(Qt::Key_Return);
    qm::test::flushDeletes();
    for (ui::Form* f : ui::loadedForms())
        if (f->isVisible() && f->objectName() == QStringLiteral("frmBank") + QString::fromLatin1(kind)) {
            qm::test::showActive(*f);
            return f;
        }
    return nullptr;
}

// What assistive programs are told of an open drop-down list as Qt tells
// it: its current entry as it takes the focus, and each entry it moves to
// while it has it.
class ListTold {
public:
    explicit ListTold(QComboBox* combo)
        : view_(combo->view())
    {
        const auto tell = [this](const QModelIndex& at) {
            if (at.isValid())
                told << at.data().toString();
        };
        connections_ << QObject::connect(qApp, &QApplication::focusChanged, [this, tell](QWidget*, QWidget* now) {
            if (now == view_)
                tell(view_->currentIndex());
        });
        connections_ << QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged,
                                         [this, tell](const QModelIndex& now) {
                                             if (view_->hasFocus())
                                                 tell(now);
                                         });
    }
    ~ListTold()
    {
        for (const QMetaObject::Connection& c : std::as_const(connections_))
            QObject::disconnect(c);
    }
    QStringList told;

private:
    QAbstractItemView* view_;
    QList<QMetaObject::Connection> connections_;
};

// The entry an open list says has the focus, "" for none.
QString heardEntry(QComboBox* combo)
{
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo->view());
    QAccessibleInterface* part = list ? list->focusChild() : nullptr;
    return part ? part->text(QAccessible::Name) : QString();
}

QString highlightedEntry(QComboBox* combo)
{
    const QModelIndexList rows = combo->view()->selectionModel()->selectedIndexes();
    return rows.size() == 1 ? rows.first().data().toString() : QString();
}

QString currentEntry(QComboBox* combo)
{
    const QModelIndex at = combo->view()->currentIndex();
    return at.isValid() ? at.data().toString() : QString();
}

// A chart's heading names no account: a type ("ASSETS") or a category
// ("100s - Cash Related Accounts"); an account starts with its number.
bool isChartHeading(const QString& entry)
{
    const QString bare = entry.trimmed();
    return bare.isEmpty() || !bare.front().isDigit();
}

// Every pick list of the documents and the bank editors, opened by the
// keys on an empty cell or box: the entry it is heard at is the one it
// highlights and its current one (none, at first), never a heading of the
// chart; Down goes to the first account or entry and Return takes what was
// heard; opened again, Down and Tab take the next one and leave the list.
TEST_F(AccessTest, APickListTakesTheEntryItIsHeardAt)
{
    execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName, City) VALUES "
                           "('0000000002', 'Birch Books', 'Shelbyville')"));
    SweepDialogs dialogs;
    logInAsAdministrator();
    const struct {
        const char* opens; // a document window's menu command, or the bank editor
        const char* picker;
        const char* field; // the grid column it lies over; none for a box of its own
        bool chart;        // a chart's accounts with their headings
    } cases[] = {
        {"Deposit", "ComboChartofAccountsItems", "Account", true},
        {"Deposit", "ComboPaymentMethod", "PaymentMethod", false},
        {"Payment", "ComboChartofAccounts", nullptr, true},
        {"mnuCustomersInvoices", "ComboItem", "ItemName", false},
        {"mnuVendorInvoices", "ComboChartofAccounts", "Account", true},
        {"mnuVendorReturns", "ComboChartofAccounts", "Account", true},
        {"mnuCustomersInvoices", "ComboCustomerName", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opens) + " " + c.picker);
        const bool bank = QLatin1String(c.opens) == QLatin1String("Deposit")
                          || QLatin1String(c.opens) == QLatin1String("Payment");
        ui::Form* form = bank ? newBankEditor(c.opens) : newDocument(c.opens);
        ASSERT_NE(form, nullptr) << dialogs.seen.join(u'\n').toStdString();
        auto* picker = form->findChild<ui::ComboBox*>(QString::fromLatin1(c.picker));
        ASSERT_NE(picker, nullptr);
        ui::DataGrid* grid = nullptr;
        int col = -1;
        if (c.field) {
            grid = form->findChild<ui::DataGrid*>(bank ? QStringLiteral("DataGrid1") : QStringLiteral("DataGrid2"));
            ASSERT_NE(grid, nullptr);
            col = column(grid, c.field);
            ASSERT_GE(col, 0);
            ASSERT_GT(grid->gridModel()->recordset()->recordCount(), 0);
            ASSERT_TRUE(cell(grid, 0, c.field).isEmpty()) << "the cell is not empty";
        }
        // Into the empty cell or box by a click.
        const auto comeTo = [&] {
            if (grid)
                qm::test::clickCell(grid, 0, col);
            else
                qm::test::clickThroughWindow(picker->lineEdit());
        };
        comeTo();
        if (!grid) {
            ASSERT_TRUE(qm::test::focusIn(picker));
            ASSERT_EQ(picker->findText(picker->text()), -1) << "the box is not empty";
        }
        // The entries the keys reach, in order: accounts, not headings.
        QStringList picks;
        for (int i = 0; i < picker->count(); ++i)
            if (!c.chart || !isChartHeading(picker->itemText(i)))
                picks << picker->itemText(i);
        ASSERT_GE(picks.size(), 2);

        const auto expectHeardIsTaken = [&](const QString& step, const QString& entry, const ListTold& told) {
            SCOPED_TRACE(step.toStdString());
            EXPECT_EQ(heardEntry(picker), entry);
            EXPECT_EQ(highlightedEntry(picker), entry);
            EXPECT_EQ(currentEntry(picker), entry);
            // Told of nothing else on the way, a heading least of all.
            for (const QString& t : told.told)
                EXPECT_EQ(t, entry) << told.told.join(u',').toStdString();
        };
        {
            ListTold told(picker);
            qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(picker->view()->isVisible()) << "the list did not open";
            expectHeardIsTaken(QStringLiteral("opened"), QString(), told);
        }
        {
            ListTold told(picker);
            qm::test::keyThroughWindow(Qt::Key_Down);
            expectHeardIsTaken(QStringLiteral("Down"), picks.at(0), told);
        }
        qm::test::keyThroughWindow(Qt::Key_Return);
        qm::test::flushDeletes();
        EXPECT_FALSE(picker->view()->isVisible()) << "Return left the list open";
        if (grid)
            EXPECT_EQ(cell(grid, 0, c.field), picks.at(0).trimmed());
        else
            EXPECT_EQ(picker->text().trimmed(), picks.at(0).trimmed());

        // Again: the list opens at that entry, Down and Tab take the next.
        if (grid && QApplication::focusWidget() != grid)
            comeTo();
        {
            ListTold told(picker);
            qm::test::keyThroughWindow(Qt::Key_Down, Qt::AltModifier);
            ASSERT_TRUE(picker->view()->isVisible()) << "the list did not open again";
            expectHeardIsTaken(QStringLiteral("opened again"), picks.at(0), told);
        }
        {
            ListTold told(picker);
            qm::test::keyThroughWindow(Qt::Key_Down);
            expectHeardIsTaken(QStringLiteral("Down again"), picks.at(1), told);
        }
        qm::test::keyThroughWindow(Qt::Key_Tab);
        qm::test::flushDeletes();
        EXPECT_FALSE(picker->view()->isVisible()) << "Tab was dead in the open list";
        EXPECT_FALSE(qm::test::focusIn(picker)) << "Tab stayed in the box";
        if (grid) {
            EXPECT_EQ(cell(grid, 0, c.field), picks.at(1).trimmed());
            EXPECT_TRUE(grid->row() != 0 || grid->col() != col) << "Tab did not step the grid on";
        } else {
            EXPECT_EQ(picker->text().trimmed(), picks.at(1).trimmed());
        }
        closeEverything();
    }
}

// The credit memo's and the vendor return's list of invoices, opened with
// the keys from its button: the arrows move in it and Enter picks.
TEST_F(AccessTest, TheInvoiceListsOfCreditMemosAndReturnsPickByKeys)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    const struct {
        const char* command;
        const char* party;
        const char* name;
        const char* invoice;
    } cases[] = {{"mnuCustomersCreditMemos", "ComboCustomerName", "Acme Supply", "I-1"},
                 {"mnuVendorReturns", "ComboVendorName", "Bolt Hardware", "VI-7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ui::Form* form = newDocument(c.command);
        ASSERT_NE(form, nullptr);
        auto* party = form->findChild<ui::ComboBox*>(QString::fromLatin1(c.party));
        auto* invoice = form->findChild<ui::TextBox*>(QStringLiteral("TextInvoice"));
        auto* button = form->findChild<ui::CommandButton*>(QStringLiteral("CommandInvoices"));
        auto* list = form->findChild<ui::ListBox*>(QStringLiteral("ListInvoices"));
        ASSERT_TRUE(party && invoice && button && list);
        ASSERT_TRUE(qm::test::pickByKeys(party, QString::fromLatin1(c.name)));
        qm::test::clickThroughWindow(invoice);
        ASSERT_TRUE(tabTo(button, 12));
        qm::test::keyThroughWindow(Qt::Key_Space);
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list) << "the list opened without the focus";
        EXPECT_FALSE(spokenName(list).isEmpty());
        ASSERT_EQ(list->listCount(), 2);
        EXPECT_TRUE(list->isVisible()) << "the focus alone picked";
        for (int i = 0; i < 3 && list->listIndex() != 1; ++i)
            qm::test::keyThroughWindow(Qt::Key_Down);
        ASSERT_EQ(list->listIndex(), 1);
        EXPECT_TRUE(list->isVisible()) << "an arrow picked";
        qm::test::keyThroughWindow(Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(invoice->text(), QString::fromLatin1(c.invoice));
        closeEverything();
    }
}

// The bank register's New list, opened from its button with the keys:
// Enter on the first entry starts a payment, Down and Space a deposit.
TEST_F(AccessTest, TheRegistersNewListStartsAPaymentOrADepositByKeys)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    for (const char* kind : {"Payment", "Deposit"}) {
        SCOPED_TRACE(kind);
        ui::Form* form = openWindow("mnuRegisterReconcile");
        ASSERT_NE(form, nullptr);
        auto* account = form->findChild<ui::ComboBox*>(QStringLiteral("ComboAccount"));
        auto* list = form->findChild<ui::ListBox*>(QStringLiteral("ListNew"));
        ASSERT_TRUE(account && list);
        ASSERT_GE(account->count(), 1);
        ASSERT_TRUE(qm::test::pickByKeys(account, account->itemText(0)));
        auto* newButton = form->findChild<ui::CommandButton*>(QStringLiteral("CommandNew"));
        ASSERT_NE(newButton, nullptr);
        ASSERT_TRUE(tabTo(newButton));
        qm::test::keyThroughWindow(Qt::Key_Space);
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), list) << "the list opened without the focus";
        EXPECT_FALSE(spokenName(list).isEmpty());
        EXPECT_TRUE(list->isVisible()) << "the focus alone picked";
        const int entry = list->row(list->findItems(QString::fromLatin1(kind), Qt::MatchExactly).value(0));
        ASSERT_GE(entry, 0);
        for (int i = 0; i < 3 && list->listIndex() != entry; ++i)
            qm::test::keyThroughWindow(Qt::Key_Down);
        ASSERT_EQ(list->listIndex(), entry);
        EXPECT_TRUE(list->isVisible()) << "an arrow picked";
        qm::test::keyThroughWindow(entry == 0 ? Qt::Key_Return : Qt::Key_Space);
        qm::test::flushDeletes();
        QStringList shown;
        for (ui::Form* f : ui::loadedForms())
            if (f->isVisible() && f->objectName().startsWith(QLatin1String("frmBank")))
                shown << f->objectName();
        EXPECT_TRUE(shown.contains(QStringLiteral("frmBank") + QString::fromLatin1(kind)))
            << shown.join(u' ').toStdString() << "\n" << dialogs.seen.join(u'\n').toStdString();
        // The editor opened is named control by control as the other windows are.
        for (ui::Form* f : ui::loadedForms())
            if (f->isVisible() && f->objectName() == QStringLiteral("frmBank") + QString::fromLatin1(kind)) {
                const QStringList wrong = unnamed(f, f->objectName()) + unnamedInTree(f, f->objectName());
                EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
            }
        EXPECT_TRUE(dialogs.seen.last().startsWith(QStringLiteral("New ") + QString::fromLatin1(kind)));
        closeEverything();
    }
}

// Shift+Tab at a grid's first cell leaves the grid, in every window the
// menus open, on each page.
TEST_F(AccessTest, ShiftTabAtTheFirstCellLeavesEveryGrid)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    QStringList stuck;
    int left = 0;
    for (QAction* command : windowCommands()) {
        command->trigger();
        qm::test::flushDeletes();
        forEachPage([&](ui::Form* f, const QString&) {
            for (ui::DataGrid* grid : f->findChildren<ui::DataGrid*>()) {
                if (!grid->isVisible() || !grid->isEnabled() || grid->model()->rowCount() == 0)
                    continue;
                int first = -1;
                for (int k = 0; k < grid->model()->columnCount() && first < 0; ++k)
                    if (!grid->isColumnHidden(grid->horizontalHeader()->logicalIndex(k)))
                        first = grid->horizontalHeader()->logicalIndex(k);
                qm::test::clickCell(grid, 0, first);
                if (!grid->hasFocus() || grid->row() != 0 || grid->col() != first)
                    continue; // the window kept the click for itself
                qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
                QWidget* now = QApplication::focusWidget();
                if (now && (now == grid || grid->isAncestorOf(now)))
                    stuck << command->objectName() + QStringLiteral(" / ") + grid->objectName();
                else
                    ++left;
            }
        });
        closeEverything();
    }
    EXPECT_GE(left, 12) << "grids left";
    EXPECT_TRUE(stuck.isEmpty()) << stuck.join(u'\n').toStdString();
}

// The focus events assistive programs are told while one lives, as Qt
// raises them: one for each widget that takes the focus, and one for each
// current row, cell or tab that changes in a list, grid or tab strip holding
// it. The offscreen platform carries no accessibility events, so they are
// counted where they arise. Made once the windows are open, it hears the
// focus after the frames do: a frame that passes the focus on from inside
// its own move is told after the control it passed it to, as Qt tells it.
class FocusEvents {
public:
    FocusEvents()
    {
        connections_ << QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
            if (now)
                told << name(now);
        });
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->selectionModel())
                connections_ << QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                                                 [this, view] {
                                                     if (view->hasFocus())
                                                         told << name(view) + QStringLiteral(" (current)");
                                                 });
            if (auto* tabs = qobject_cast<QTabBar*>(w))
                connections_ << QObject::connect(tabs, &QTabBar::currentChanged, [this, tabs] {
                    if (tabs->hasFocus())
                        told << name(tabs) + QStringLiteral(" (tab)");
                });
        }
    }
    ~FocusEvents()
    {
        for (const QMetaObject::Connection& c : std::as_const(connections_))
            QObject::disconnect(c);
    }
    QStringList told;

private:
    static QString name(QWidget* w)
    {
        return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    QList<QMetaObject::Connection> connections_;
};

// New in each document window: the focus goes from the button to the first
// box in one move, and that is all assistive programs are told, not every
// control the focus passed on the way (the tab strip, the window's frame).
TEST_F(AccessTest, ANewDocumentTellsOneFocusMove)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    const std::pair<const char*, const char*> windows[] = {
        {"mnuCustomersInvoices", "ComboCustomerName"}, {"mnuCustomersReceipts", "ComboCustomerName"},
        {"mnuCustomersCreditMemos", "ComboCustomerName"}, {"mnuPurchaseOrders", "ComboVendorName"},
        {"mnuVendorInvoices", "ComboVendorName"}, {"mnuVendorReturns", "ComboVendorName"}};
    for (const auto& [command, party] : windows) {
        SCOPED_TRACE(command);
        ui::Form* form = openWindow(command);
        ASSERT_NE(form, nullptr);
        auto* newButton = form->findChild<ui::CommandButton*>(QStringLiteral("CommandNew"));
        ASSERT_NE(newButton, nullptr);
        FocusEvents focus;
        qm::test::clickThroughWindow(newButton);
        qm::test::flushDeletes();
        EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>(QString::fromLatin1(party)));
        EXPECT_EQ(focus.told, (QStringList{QStringLiteral("CommandNew"), QString::fromLatin1(party)}));
        closeEverything();
    }
}

// Tab and Shift+Tab once round a window from its report box or its tab
// strip back to it, with another window open behind: each move is told
// last of the control it reached, never of the window's frame at the turn
// of the round (a screen reader would say the window's title instead), and
// the focus stays in the window.
TEST_F(AccessTest, EachFocusMoveIsToldOfTheControlNeverOfTheFrame)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    ASSERT_NE(openWindow("mnuChartofAccounts"), nullptr);
    const struct {
        const char* command;
        const char* control;
        const char* spoken;
    } cases[] = {{"mnuGeneralJournalReport", "TextReport", "Report Text"},
                 {"mnuCustomersList", "TabStrip1", "Customers Page"},
                 {"mnuCustomersInvoices", "TabStrip1", "Invoices Page"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ui::Form* form = openWindow(c.command);
        ASSERT_NE(form, nullptr);
        auto* control = form->findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(spokenName(control), QString::fromLatin1(c.spoken));
        for (const bool back : {false, true}) {
            SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
            if (auto* tabs = qobject_cast<QTabBar*>(control))
                qm::test::clickTab(tabs, tabs->currentIndex());
            else
                qm::test::clickThroughWindow(control);
            ASSERT_EQ(QApplication::focusWidget(), control);
            int moves = 0;
            do {
                FocusEvents focus;
                qm::test::keyThroughWindow(back ? Qt::Key_Backtab : Qt::Key_Tab,
                                           back ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* now = QApplication::focusWidget();
                ASSERT_TRUE(now && form->isAncestorOf(now)) << "left the window after " << focus.told.join(u' ').toStdString();
                ASSERT_FALSE(focus.told.isEmpty()) << now->objectName().toStdString();
                EXPECT_TRUE(focus.told.last().startsWith(now->objectName())) << focus.told.join(u' ').toStdString();
                EXPECT_FALSE(focus.told.contains(QStringLiteral("QMdiSubWindow"))) << focus.told.join(u' ').toStdString();
            } while (QApplication::focusWidget() != control && ++moves < 80);
            EXPECT_EQ(QApplication::focusWidget(), control) << "not round in " << moves << " moves";
        }
    }
}

// Tax Table Update has one control that takes the focus: Tab and Shift+Tab
// keep it there at every press, never on the window's frame (which would
// be heard as the window's title, and take the next key itself).
TEST_F(AccessTest, TaxTableUpdatesTabStaysOnItsButton)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    ui::Form* form = openWindow("mnuTaxTableUpdate");
    ASSERT_NE(form, nullptr);
    auto* download = form->findChild<QWidget*>(QStringLiteral("CommandDownload"));
    ASSERT_NE(download, nullptr);
    // The window opens with the focus on it (a click would press it).
    ASSERT_EQ(QApplication::focusWidget(), download);
    for (int press = 0; press < 6; ++press) {
        SCOPED_TRACE(press);
        const bool back = press % 3 == 2;
        FocusEvents focus;
        qm::test::keyThroughWindow(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        EXPECT_EQ(now, download) << (now ? now->metaObject()->className() : "nothing");
        EXPECT_FALSE(focus.told.contains(QStringLiteral("QMdiSubWindow"))) << focus.told.join(u' ').toStdString();
    }
    EXPECT_TRUE(dialogs.seen.isEmpty()) << dialogs.seen.join(u'\n').toStdString();
}

// A tab strip is heard by its page in front: after New brings the
// document's page forward, and after the arrows bring the next (the
// journal's entry page is its last). That the change is told is for the
// accessibility bus (tests/assistive).
TEST_F(AccessTest, ATabStripIsHeardByThePageInFront)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    int arrowed = 0;
    for (const char* command : {"mnuCustomersCreditMemos", "mnuGeneralJournal", "mnuPurchaseOrders"}) {
        SCOPED_TRACE(command);
        ui::Form* form = openWindow(command);
        ASSERT_NE(form, nullptr);
        auto* tabs = form->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
        ASSERT_NE(tabs, nullptr);
        const auto pageName = [tabs] { return ui::stripAccessKey(tabs->tabText(tabs->currentIndex())) + QStringLiteral(" Page"); };
        ASSERT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(spokenName(tabs), pageName());
        auto* newButton = form->findChild<ui::CommandButton*>(QStringLiteral("CommandNew"));
        ASSERT_NE(newButton, nullptr);
        qm::test::clickThroughWindow(newButton);
        qm::test::flushDeletes();
        ASSERT_NE(tabs->currentIndex(), 0) << "New left the list page in front";
        EXPECT_EQ(spokenName(tabs), pageName());
        // Back from the page's first box to the strip before it.
        if (QApplication::focusWidget() != tabs)
            qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), tabs) << dialogs.seen.join(u'\n').toStdString();
        const int page = tabs->currentIndex();
        if (page + 1 < tabs->count()) {
            qm::test::keyThroughWindow(Qt::Key_Right);
            ASSERT_EQ(tabs->currentIndex(), page + 1) << dialogs.seen.join(u'\n').toStdString();
            EXPECT_EQ(spokenName(tabs), pageName());
            ++arrowed;
        }
        EXPECT_NE(spokenName(tabs), spokenName(form)) << "the strip shares the window's name";
        closeEverything();
    }
    EXPECT_GE(arrowed, 2);
}

// What a page change leaves in a document window: the tab and the page in
// front, where the focus is, the stops that take typing, and what was said.
struct PageState {
    int tab = -1;
    QStringList front;
    QString focus;
    QStringList stops;
    QStringList captions; // of the labels shown, and the strip's spoken name
    QStringList said;
    bool operator==(const PageState&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PageState& s)
{
    return os << "tab " << s.tab << ", front " << s.front.join(u',').toStdString() << ", focus "
              << s.focus.toStdString() << "\n  stops " << s.stops.join(u' ').toStdString() << "\n  captions "
              << s.captions.join(u'|').toStdString() << "\n  said "
              << s.said.join(u'|').toStdString();
}

PageState pageState(ui::Form* form, const ui::TabStrip* tabs, const QStringList& said)
{
    PageState s;
    s.tab = tabs->currentIndex();
    for (ui::Frame* f : form->findChildren<ui::Frame*>())
        if (f->isVisible() && f->objectName().startsWith(QLatin1String("Frame")))
            s.front << f->objectName();
    s.front.sort();
    QWidget* focus = QApplication::focusWidget();
    while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))))
        focus = focus->parentWidget();
    s.focus = focus ? focus->objectName() : QString();
    for (QWidget* w : focusStops(form)) {
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            edit = combo->lineEdit();
        s.stops << w->objectName() + (edit && edit->isReadOnly() ? QStringLiteral("(ro)") : QString());
    }
    s.stops.sort();
    for (ui::Label* l : form->findChildren<ui::Label*>())
        if (l->isVisible())
            s.captions << l->objectName() + u'=' + l->caption();
    s.captions.sort();
    s.captions << spokenName(const_cast<ui::TabStrip*>(tabs));
    s.said = said;
    return s;
}

// With no document on show, Right on a document window's tab strip does
// what a click on the next tab does, from the list to File/Edit and from
// there to Search.
TEST_F(AccessTest, RightOnATabStripWithNoDocumentIsAClickOnTheNextTab)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    for (const char* table : {"InvoiceItems", "Invoices", "VendorInvoiceItems", "VendorInvoices"})
        execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    const auto pageOf = [](const char* command, int tab) {
        const bool journal = QByteArray(command) == "mnuGeneralJournal";
        return tab == 0   ? QStringLiteral("FrameList")
               : tab == 2 ? QStringLiteral("FrameSearch")
                          : journal ? QStringLiteral("FrameEntry") : QStringLiteral("FrameFile");
    };
    const auto reach = [&](const char* command, int tab, bool byKey) {
        ui::Form* form = openWindow(command);
        PageState none;
        if (!form)
            return none;
        auto* tabs = form->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
        auto* number = form->findChild<ui::Label*>(QStringLiteral("LabelstrNumber"));
        EXPECT_TRUE(number && number->caption().isEmpty()) << "a document is shown";
        for (int t = 1; t < tab; ++t)
            qm::test::clickTab(tabs, t);
        const qsizetype before = dialogs.seen.size();
        if (byKey) {
            for (int press = 0; press < 80 && QApplication::focusWidget() != tabs; ++press)
                qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), tabs) << "Shift+Tab reaches the tab strip";
            qm::test::keyThroughWindow(Qt::Key_Right);
        } else {
            qm::test::clickTab(tabs, tab);
        }
        qm::test::flushDeletes();
        const PageState state = pageState(form, tabs, dialogs.seen.mid(before));
        closeEverything();
        return state;
    };
    for (const char* command : {"mnuCustomersInvoices", "mnuCustomersReceipts", "mnuCustomersCreditMemos",
                                "mnuPurchaseOrders", "mnuVendorInvoices", "mnuVendorReturns", "mnuGeneralJournal"})
        for (int tab : {1, 2}) {
            if (tab == 2 && QByteArray(command) == "mnuGeneralJournal")
                continue; // its entry page is its last
            SCOPED_TRACE(std::string(command) + " to tab " + std::to_string(tab));
            const PageState clicked = reach(command, tab, false);
            const PageState arrowed = reach(command, tab, true);
            EXPECT_EQ(arrowed, clicked);
            // The tab and the page in front go together.
            EXPECT_EQ(clicked.front, QStringList{pageOf(command, clicked.tab)}) << clicked;
        }
}

// In every window of the registry, on each of its pages: Tab from a date
// box goes to its calendar or picker button, and Shift+Tab from that
// button back to the box; and no Tab from the window's first stop is
// taken by the window's frame.
TEST_F(AccessTest, TabMeetsEachCalendarAfterItsDateBoxAndNeverAFrame)
{
    ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
    SweepDialogs dialogs;
    logInAsAdministrator();
    QStringList pairs, wrong, frames;
    qm::test::forEachRegistryWindow([&](const QPointer<ui::Form>& f) {
        const QString window = qm::test::windowName(f);
        qm::test::showActive(*f->window());
        if (!f->isTopLevelForm())
            qm::test::fitMainWindow(*f);
        // Tab from whatever has the focus as the window is shown.
        for (int press = 0; press < 3 && f && !f->isUnloaded(); ++press) {
            FocusEvents focus;
            qm::test::keyThroughWindow(Qt::Key_Tab);
            if (focus.told.contains(QStringLiteral("QMdiSubWindow")))
                frames << window + QStringLiteral(": ") + focus.told.join(u' ');
        }
        qm::test::forEachPage(f, [&](const QString&) {
            for (const auto& [box, button] : qm::test::calendarButtons(f)) {
                const QString pair = window + QStringLiteral(" / ") + box->objectName() + QStringLiteral(" > ")
                                     + button->objectName();
                if (pairs.contains(pair))
                    continue;
                pairs << pair;
                qm::test::clickThroughWindow(box);
                if (QApplication::focusWidget() != box) {
                    wrong << pair + QStringLiteral(": the date box took no click");
                    continue;
                }
                qm::test::keyThroughWindow(Qt::Key_Tab);
                QWidget* now = QApplication::focusWidget();
                if (!qm::test::focusIn(button)) {
                    wrong << pair + QStringLiteral(": Tab went to ") + (now ? now->objectName() : QStringLiteral("nothing"));
                    continue;
                }
                qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier);
                now = QApplication::focusWidget();
                if (now != box)
                    wrong << pair + QStringLiteral(": Shift+Tab went to ") + (now ? now->objectName() : QStringLiteral("nothing"));
            }
        });
        return true;
    });
    std::cout << "calendar buttons: " << pairs.join(QStringLiteral(", ")).toStdString() << std::endl;
    for (const char* expected : {"frmPayroll / TextDateFrom > CommandDateFrom", "frmPayroll / TextDateTo > CommandDateTo",
                                 "frmPayroll / TextDatePaycheck > CommandDatePaycheck",
                                 "frmBankPayment / TextDate > DTPicker1", "frmBankDeposit / TextDate > DTPicker1",
                                 "frmInvoices / TextDateCreated > CommandDateCreated"})
        EXPECT_TRUE(pairs.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    EXPECT_TRUE(frames.isEmpty()) << frames.join(u'\n').toStdString();
}

// The menu titles open by their access keys wherever the focus is, in
// every window and on each of its pages: the main window's, and first the
// document window's own File and Edit while it has the focus. No key of a
// window's own (a label's "&From:", a tab's "&Paychecks", the register's
// Print) hides one, however often it is pressed (Qt hands a key shared by
// several to each in turn).
TEST_F(AccessTest, EveryMenuTitleOpensByItsKeyInEveryWindow)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    // Each access key's menu in a menu bar, the bar's first title first.
    const auto menusOf = [](QMenuBar* bar) {
        QList<std::pair<Qt::Key, QMenu*>> menus;
        for (QAction* a : bar->actions())
            if (a->isVisible() && a->isEnabled() && a->menu() && !QKeySequence::mnemonic(a->text()).isEmpty())
                menus.append({QKeySequence::mnemonic(a->text())[0].key(), a->menu()});
        return menus;
    };
    const QList<std::pair<Qt::Key, QMenu*>> mainMenus = menusOf(main().menuBar());
    ASSERT_GE(mainMenus.size(), 8);
    QStringList hidden;
    QSet<QString> windows;
    int looked = 0, own = 0;
    ASSERT_TRUE(openEachWindow(main(), [&](const QString& command) {
        forEachPage([&](ui::Form* f, const QString& page) {
            if (f->window() != &main())
                return; // a window of its own has no menu bar to hide
            windows << f->objectName();
            ++looked;
            QList<std::pair<Qt::Key, QMenu*>> menus = mainMenus;
            if (auto* bar = f->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
                ++own;
                const QList<std::pair<Qt::Key, QMenu*>> first = menusOf(bar);
                menus.removeIf([&](const auto& m) {
                    return std::any_of(first.begin(), first.end(), [&](const auto& o) { return o.first == m.first; });
                });
                menus = first + menus;
            }
            for (const auto& [key, menu] : menus) {
                for (int press = 0; press < 2; ++press) {
                    qm::test::keyThroughWindow(key, Qt::AltModifier);
                    QWidget* popup = QApplication::activePopupWidget();
                    if (popup != menu) {
                        QWidget* focus = QApplication::focusWidget();
                        hidden << command + QStringLiteral(" > ") + page + QStringLiteral(": Alt+")
                                      + QKeySequence(key).toString() + QStringLiteral(" gave ")
                                      + (popup ? popup->objectName() : focus ? focus->objectName() : QString());
                    }
                    while (QWidget* open = QApplication::activePopupWidget())
                        open->close();
                    // The menu bar keeps the keyboard after its menu closes.
                    if (qobject_cast<QMenuBar*>(QApplication::focusWidget()))
                        qm::test::keyThroughWindow(Qt::Key_Escape);
                }
            }
        });
        closeEverything();
    }));
    EXPECT_GE(looked, 80) << "pages looked at";
    EXPECT_GE(own, 2) << "document windows looked at";
    EXPECT_TRUE(windows.contains(QStringLiteral("frmBankRegister")));
    EXPECT_TRUE(hidden.isEmpty()) << hidden.size() << " keys:\n" << hidden.join(u'\n').toStdString();
}

// A window's access key that no menu title has stays its own: in Inventory
// Items on its File/Edit page, Alt+I brings the list page forward.
TEST_F(AccessTest, AWindowsKeyThatNoMenuTitleHasIsItsOwn)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    ui::Form* items = openWindow("mnuInventoryItems");
    ASSERT_NE(items, nullptr);
    auto* tabs = items->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(ui::stripAccessKey(tabs->tabText(0)), QStringLiteral("Inventory Items"));
    qm::test::clickTab(tabs, 1);
    ASSERT_EQ(tabs->currentIndex(), 1);
    qm::test::keyThroughWindow(Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// A menu title hidden from a user without its rights holds no key: in
// Inventory Items, Alt+P takes "Unit Price" at every press.
TEST_F(AccessTest, AHiddenMenuTitlesKeyIsTheWindowsOwn)
{
    SweepDialogs dialogs;
    addEmployee(QStringLiteral("0000000009"), QStringLiteral("Dee"), QStringLiteral("pw3"), QStringLiteral(" "),
                QStringLiteral(" "), QStringLiteral("Dee"), QStringLiteral("Park"));
    start();
    logInAndLoad(QStringLiteral("Dee"), QStringLiteral("pw3"));
    ASSERT_FALSE(main().menuItem(QStringLiteral("mnuPayrollIndex"))->isVisible());
    ui::Form* items = openWindow("mnuInventoryItems");
    ASSERT_NE(items, nullptr);
    auto* tabs = items->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
    ASSERT_NE(tabs, nullptr);
    qm::test::clickTab(tabs, 1);
    auto* price = items->findChild<QWidget*>(QStringLiteral("TextUnitPrice"));
    auto* other = items->findChild<QWidget*>(QStringLiteral("TextDescription"));
    ASSERT_NE(price, nullptr);
    ASSERT_NE(other, nullptr);
    for (int press = 0; press < 4; ++press) {
        SCOPED_TRACE(press);
        qm::test::clickAt(other, other->rect().center());
        ASSERT_NE(QApplication::focusWidget(), price);
        qm::test::keyThroughWindow(Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), price);
    }
    // Shown again, the title takes its key back, in its place.
    main().menuItem(QStringLiteral("mnuLogOut"))->trigger();
    qm::test::flushDeletes();
    if (!ui::hasInstance<frmLogIn>())
        main().menuItem(QStringLiteral("mnuLogIn"))->trigger();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    QMenuBar* bar = main().menuBar();
    QAction* payroll = main().menuItem(QStringLiteral("mnuPayrollIndex"));
    ASSERT_TRUE(bar->actions().contains(payroll));
    EXPECT_EQ(bar->actions().indexOf(payroll), bar->actions().indexOf(main().menuItem(QStringLiteral("mnuBanking"))) + 1);
}

// Windows opened from other windows: Account - Edit from the chart's New.
TEST_F(AccessTest, AccountEditNamesItsBoxes)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    main().menuItem(QStringLiteral("mnuChartofAccounts"))->trigger();
    qm::test::flushDeletes();
    auto* chart = activeForm();
    ASSERT_NE(chart, nullptr);
    qm::test::fitMainWindow(*chart);
    auto* newButton = chart->findChild<ui::CommandButton*>(QStringLiteral("CommandNew"));
    ASSERT_NE(newButton, nullptr);
    qm::test::clickThroughWindow(newButton);
    qm::test::flushDeletes();
    ui::Form* edit = nullptr;
    for (ui::Form* f : ui::loadedForms())
        if (f->objectName() == QStringLiteral("frmChartofAccountsEdit") && f->isVisible())
            edit = f;
    ASSERT_NE(edit, nullptr) << dialogs.seen.join(u'\n').toStdString();
    const QStringList wrong = unnamed(edit, edit->windowTitle()) + unnamedInTree(edit, edit->windowTitle());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    const std::pair<const char*, const char*> names[] = {{"TextAccountNumber", "Number"},
                                                         {"ComboAccountType", "Type"},
                                                         {"ComboAccountCategory", "Category"},
                                                         {"TextAccountDescription", "Description"}};
    for (const auto& [box, name] : names)
        EXPECT_EQ(spokenName(edit->findChild<QWidget*>(QString::fromLatin1(box))), QString::fromLatin1(name)) << box;
}

// One object holds the focus however it got where it is: in a text box, a
// read-only box, a combo box whose list was opened and closed, a list, a
// grid, a tab strip, a date picker, the help window's page; with other
// windows open behind, each with its own lists, tabs and calendars.
TEST_F(AccessTest, OneObjectHoldsTheFocusWhereverItIs)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    for (const char* command : {"mnuCustomersInvoices", "mnuRegisterReconcile", "mnuChartofAccounts",
                                "mnuDailyMessages", "mnuGeneralJournal"})
        ASSERT_NE(openWindow(command), nullptr) << command;
    QStringList wrong;
    const auto check = [&](const QString& where) {
        if (const QString t = focusedTwice(where); !t.isEmpty())
            wrong << t;
    };

    ui::Form* invoices = newDocument("mnuCustomersInvoices");
    ASSERT_NE(invoices, nullptr);
    auto* customer = invoices->findChild<ui::ComboBox*>(QStringLiteral("ComboCustomerName"));
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(qm::test::pickByKeys(customer, QStringLiteral("Acme Supply")));
    check(QStringLiteral("a combo box after its list was opened and closed"));
    EXPECT_FALSE(spokenName(customer->view()).isEmpty()) << "the drop-down list has no name";
    for (const char* box : {"TextInvoice", "TextTotalDue"}) {
        auto* w = invoices->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(w, nullptr) << box;
        w->setFocus();
        check(QString::fromLatin1(box));
    }
    auto* grid = invoices->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
    ASSERT_NE(grid, nullptr);
    qm::test::clickCell(grid, 0, column(grid, "Quantity"));
    check(QStringLiteral("an item grid's cell"));
    auto* tabs = invoices->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
    ASSERT_NE(tabs, nullptr);
    tabs->setFocus();
    check(QStringLiteral("a tab strip"));

    ui::Form* chart = openWindow("mnuChartofAccounts");
    ASSERT_NE(chart, nullptr);
    auto* accounts = chart->findChild<ui::ListBox*>(QStringLiteral("ListChartofAccounts"));
    ASSERT_NE(accounts, nullptr);
    qm::test::clickThroughWindow(accounts);
    check(QStringLiteral("a list"));

    ui::Form* messages = openWindow("mnuDailyMessages");
    ASSERT_NE(messages, nullptr);
    auto* from = messages->findChild<ui::DatePicker*>(QStringLiteral("DTPicker1"));
    ASSERT_NE(from, nullptr);
    qm::test::clickThroughWindow(from->dateEdit());
    check(QStringLiteral("a date picker"));

    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    qm::test::flushDeletes();
    ui::Form* help = nullptr;
    for (ui::Form* f : ui::loadedForms())
        if (f->objectName() == QStringLiteral("frmHelp"))
            help = f;
    ASSERT_NE(help, nullptr);
    auto* page = help->findChild<QWidget*>(QStringLiteral("WebBrowser"));
    ASSERT_NE(page, nullptr);
    qm::test::showActive(*help);
    page->setFocus();
    check(QStringLiteral("the help page"));
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// The manual's page is read as a document, and its Back, Forward and
// Contents are buttons the keys reach and press.
TEST_F(AccessTest, TheHelpWindowIsReadAndDrivenByKeys)
{
    SweepDialogs dialogs;
    logInAsAdministrator();
    QDir().mkpath(dir.filePath(QStringLiteral("Help")));
    const auto page = [&](const char* name, const char* body) {
        QFile f(dir.filePath(QStringLiteral("Help/")) + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    page("index.html", "<p>Contents</p><p><a href=\"sales.html\">Sales</a></p>");
    page("sales.html", "<p>Selling to customers</p>");
    main().menuItem(QStringLiteral("mnuInstructionManual"))->trigger();
    qm::test::flushDeletes();
    frmHelp* help = ui::hasInstance<frmHelp>() ? &ui::instance<frmHelp>() : nullptr;
    ASSERT_NE(help, nullptr);
    qm::test::showActive(*help);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(help->WebBrowser);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Document);
    EXPECT_FALSE(face->state().editable);
    ASSERT_NE(face->textInterface(), nullptr);
    EXPECT_TRUE(face->textInterface()->text(0, face->textInterface()->characterCount()).contains("Contents"));

    // Tab goes round the three buttons and the page; each is a button.
    help->LabelBack->setFocus();
    QStringList stops;
    for (int i = 0; i < 4; ++i) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        stops << w->objectName();
        qm::test::keyThroughWindow(Qt::Key_Tab);
    }
    EXPECT_EQ(stops, (QStringList{"LabelBack", "LabelForward", "LabelIndex", "WebBrowser"}));
    for (ui::Label* l : {help->LabelBack, help->LabelForward, help->LabelIndex}) {
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(l);
        EXPECT_EQ(b->role(), QAccessible::Button) << l->objectName().toStdString();
        EXPECT_FALSE(b->text(QAccessible::Name).contains(u'&')) << l->objectName().toStdString();
    }

    // Out to a page and back by the keys alone.
    help->Navigate(dir.filePath(QStringLiteral("Help/sales.html")));
    help->LabelBack->setFocus();
    qm::test::keyThroughWindow(Qt::Key_Return);
    EXPECT_TRUE(help->currentPage().endsWith(QStringLiteral("index.html"))) << help->currentPage().toStdString();
    help->LabelForward->setFocus();
    qm::test::keyThroughWindow(Qt::Key_Space);
    EXPECT_TRUE(help->currentPage().endsWith(QStringLiteral("sales.html"))) << help->currentPage().toStdString();
    help->WebBrowser->setFocus();
    qm::test::keyThroughWindow(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(help->currentPage().endsWith(QStringLiteral("index.html"))) << help->currentPage().toStdString();
}


} // namespace
