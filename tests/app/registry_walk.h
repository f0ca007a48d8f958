#pragma once
// The walk over every window of the registry, each showing a record: the
// rows that give each a record to show, and each window opened as the
// program opens it with what it shows on its rows and its New command.
#include "every_window.h"

#include "app/openers.h"
#include "app/scramble.h"
#include "database/schema.h"
#include "platform/data.h"
#include "platform/controls.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <functional>

namespace qm::test {

// A row of `table` with these values and " " in every other column.
inline void insertRow(const QString& dbPath, const QString& table, const QList<QPair<const char*, const char*>>& values)
{
    const data::TableDef* def = database::findTable(table);
    if (!def)
        return;
    QStringList columns, marks;
    data::Params params;
    for (const QString& c : database::columnNames(*def)) {
        columns << data::quoteIdentifier(c);
        marks << QStringLiteral("?");
        QString v = QStringLiteral(" ");
        for (const auto& [col, value] : values)
            if (c == QLatin1String(col))
                v = QLatin1String(value);
        params << v;
    }
    data::Connection c = data::Connection::openFile(dbPath);
    c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')),
              params);
    c.close();
}

// A payment, a deposit with its item and a paycheck with its bank row, so
// that the register's editors and the paycheck's details have a row to
// show; the register opens on their account.
inline bool seedRowsOfEveryWindow(const QString& dbPath)
{
    insertRow(dbPath, QStringLiteral("BankTrans"),
              {{"strNumber", "0000000001"}, {"BankTrans", "Bt-1"}, {"BankAccount", "101 Cash"}, {"Type", "P"},
               {"DateSort", "20260701"}, {"DateTrans", "07/01/26"}, {"Payee", "Acme Supply"},
               {"Account", "521 Rent Expense"}, {"Payment", "30.00"}});
    insertRow(dbPath, QStringLiteral("BankTrans"),
              {{"strNumber", "0000000002"}, {"BankTrans", "Bt-2"}, {"BankAccount", "101 Cash"}, {"Type", "D"},
               {"DateSort", "20260702"}, {"DateTrans", "07/02/26"}, {"Payee", "Deposit"}, {"Deposit", "100.00"}});
    insertRow(dbPath, QStringLiteral("BankDeposits"),
              {{"strNumber", "0001"}, {"BankTrans", "0000000002"}, {"BankAccount", "101 Cash"},
               {"Account", "401 Sales"}, {"Amount", "100.00"}});
    insertRow(dbPath, QStringLiteral("BankTrans"),
              {{"strNumber", "0000000003"}, {"BankTrans", "Bt-3"}, {"BankAccount", "101 Cash"}, {"Type", "E"},
               {"DateSort", "20260703"}, {"DateTrans", "07/03/26"}, {"Payee", "Ann Baker"}});
    insertRow(dbPath, QStringLiteral("Paychecks"),
              {{"strNumber", "0000000001"}, {"BankNumber", "0000000003"}, {"Employee", "Ann Baker"},
               {"BankAccount", "101 Cash"}, {"DateSort", "20260703"}, {"DatePaycheck", "07/03/26"}});
    QString account = QStringLiteral("101 Cash");
    app::ScrambleText(account);
    return files::writeText(files::inProgramFolder(QStringLiteral("LXZ2WDNI.dat")), account);
}

// Each window of the registry in turn, opened as the program opens it, with
// the windows it shows on its first rows (a double click on a row of its
// list: a deposit after a payment) and its details (what its New command
// shows). `look` is told of each window shown that it was not told of
// before, while it is open; what was opened goes again before the next
// window. False when `look` asked to stop.
inline bool forEachRegistryWindow(const std::function<bool(const QPointer<ui::Form>&)>& look)
{
    for (const QString& name : app::registeredNames()) {
        const QList<ui::Form*> before = ui::loadedForms();
        if (!app::openWindow(name, app::OpenKind::Single))
            app::openTextWindow(name, name);
        flushDeletes();
        for (ui::Form* f : ui::loadedForms()) {
            if (before.contains(f) || !f->isVisible())
                continue;
            for (ui::DataGrid* g : f->findChildren<ui::DataGrid*>()) {
                if (g->isVisible() && g->gridModel()->rowCount() > 0 && !g->gridModel()->isAddNewRow(0)) {
                    doubleClickCell(g, 0, qMax(0, g->columnAt(2)));
                    flushDeletes();
                    break;
                }
            }
        }
        for (ui::Form* f : ui::loadedForms()) {
            if (before.contains(f) || !f->isVisible())
                continue;
            if (auto* n = f->findChild<QWidget*>(QStringLiteral("CommandNew")); n && n->isVisible() && n->isEnabled())
                clickThroughWindow(n);
            flushDeletes();
        }
        QList<QPointer<ui::Form>> opened;
        QList<const ui::Form*> told;
        const auto tellShown = [&] {
            opened.clear();
            for (ui::Form* f : ui::loadedForms())
                if (!before.contains(f))
                    opened.prepend(f);
            for (const QPointer<ui::Form>& f : opened) {
                if (!f || f->isUnloaded() || !f->isVisible() || told.contains(f.data()))
                    continue;
                told << f.data();
                if (!look(f))
                    return false;
            }
            return true;
        };
        if (!tellShown())
            return false;
        // Its first rows again (a row saved meanwhile may have moved).
        for (int row = 0; row < 3; ++row) {
            for (const QPointer<ui::Form>& f : QList<QPointer<ui::Form>>(opened)) {
                if (!f || f->isUnloaded() || !f->isVisible())
                    continue;
                showActive(*f->window());
                // Back on the first page, where the list is.
                for (QTabBar* t : f->findChildren<QTabBar*>())
                    if (t->isVisible() && t->count() > 1 && t->currentIndex() != 0) {
                        clickAt(t, t->tabRect(0).center());
                        flushDeletes();
                        break;
                    }
                for (ui::DataGrid* g : f->findChildren<ui::DataGrid*>()) {
                    if (g->isVisible() && g->gridModel()->rowCount() > row && !g->gridModel()->isAddNewRow(row)) {
                        doubleClickCell(g, row, qMax(0, g->columnAt(2)));
                        flushDeletes();
                        break;
                    }
                }
            }
            if (!tellShown())
                return false;
        }
        for (const QPointer<ui::Form>& f : opened)
            if (f && !f->isUnloaded())
                f->unload(ui::UnloadMode::ControlMenu);
        flushDeletes();
    }
    return true;
}

// The window's class name as the walks name it ("frmPayroll").
inline QString windowName(const ui::Form* f)
{
    return QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1);
}

// The window shown in front, then each page of its tab strip (its first
// one of more than one page) clicked in turn, `onPage` told each page's
// caption ("" without a strip). Stops once the window is gone; returns the
// strip, if any.
inline QTabBar* forEachPage(const QPointer<ui::Form>& f, const std::function<void(const QString&)>& onPage)
{
    showActive(*f->window());
    if (!f->isTopLevelForm())
        fitMainWindow(*f);
    QTabBar* tabs = nullptr;
    for (QTabBar* t : f->findChildren<QTabBar*>())
        if (t->isVisible() && t->count() > 1 && !tabs)
            tabs = t;
    for (int page = 0; page < (tabs ? tabs->count() : 1) && f && !f->isUnloaded(); ++page) {
        if (tabs && tabs->currentIndex() != page) {
            clickAt(tabs, tabs->tabRect(page).center());
            flushDeletes();
        }
        if (f && !f->isUnloaded())
            onPage(tabs ? tabs->tabText(page) : QString());
    }
    return tabs;
}

// The calendar and picker buttons of a window as it shows now, each with
// the date box it sets: a button heard as a calendar, or a date picker
// standing beside a text box; its date box is the text box right before
// it on its row.
inline QList<std::pair<QLineEdit*, QWidget*>> calendarButtons(QWidget* form)
{
    const auto placed = [form](QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); };
    const auto heardAsCalendar = [](QWidget* w) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return (face && face->text(QAccessible::Name).contains(QLatin1String("Calendar")))
               || w->toolTip().contains(QLatin1String("Calendar"));
    };
    QList<std::pair<QLineEdit*, QWidget*>> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        const bool calendar = qobject_cast<ui::CommandButton*>(w) && heardAsCalendar(w);
        if (!calendar && !qobject_cast<ui::DatePicker*>(w))
            continue;
        const QRect button = placed(w);
        QLineEdit* box = nullptr;
        int nearest = 0;
        for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
            if (!e->isVisible() || e->objectName().isEmpty() || e->objectName().startsWith(QLatin1String("qt_"))
                || qobject_cast<QComboBox*>(e->parentWidget()) || w->isAncestorOf(e))
                continue;
            const QRect r = placed(e);
            const int gap = button.left() - r.right();
            if (gap < -2 || gap > button.height() * 2 || r.top() > button.center().y() || r.bottom() < button.center().y())
                continue;
            if (!box || gap < nearest) {
                box = e;
                nearest = gap;
            }
        }
        if (box)
            out.append({box, w});
    }
    return out;
}

} // namespace qm::test
