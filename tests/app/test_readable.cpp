// Every window the menus and the toolbar open, looked at as it opens on a
// 1280 x 1024 main window: no caption, header or amount may be cut short.
#include "every_window.h"
#include "platform/datagrid.h"
#include "platform/datepicker.h"
#include "shell_fixture.h"
#include "window_sweep.h"

#include <QAccessible>
#include <QComboBox>

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <optional>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWheelEvent>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {


// The whole trimmed text has to match one of the two patterns, so an amount or date inside a
// sentence does not count. "1,250.00" and "07/01/26" pass; the quantity "12" and the sort key
// "20260701" do not.
bool looksLikeMoneyOrDate(const QString& text)
{
    // The order of the optional signs is fixed: bracket, minus, dollar, then a digit, with exactly
    // two decimals at the end. "(45.00)" and "-$1,234.60" match; "5,000" and ".50" do not. Being
    // static, the pattern is built once, which counts because cutTexts asks for it cell by cell.
    static const QRegularExpression money(QStringLiteral("^\\(?-?\\$?[0-9][0-9,]*\\.[0-9]{2}\\)?$"));
    // Only the shape is checked, not the calendar: "7/1/2026" matches, and so would "99/99/99".
    static const QRegularExpression date(QStringLiteral("^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}$"));
    const QString t = text.trimmed();
    return money.match(t).hasMatch() || date.match(t).hasMatch();
}

// This is the distance the pen travels, not the extent of the ink. A last letter that leans past
// its advance is not included, which is why the bank editors test also measures the bounding
// rectangle.
int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// "window / control: 'text' needs N, has M" for every visible text cut short.
QStringList cutTexts(QWidget* window, const QString& windowName)
{
    // Collects a line for each text that is too wide and asserts nothing itself, so a caller can
    // gather the cuts of many windows and show them in one failure.
    QStringList cuts;
    // A text that fills its room exactly passes: needing 80 of 80 is fine, needing 81 is reported.
    auto report = [&](QWidget* w, const QString& text, int need, int have) {
        if (need > have)
            cuts << QStringLiteral("%1 / %2: '%3' needs %4, has %5")
                        .arg(windowName, w->objectName(), text)
                        .arg(need)
                        .arg(have);
    };
    // findChildren goes down through all levels, so controls inside frames, tab pages and nested
    // panels are measured too.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Controls on a tab page that is not showing are skipped, as isVisible() needs the parents
        // to be visible as well. A page other than the one in front is therefore checked only
        // after a test has clicked its tab.
        if (!w->isVisible() || w->width() <= 0)
            continue;
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A wrapping label breaks its text to fit, and a label with a picture has no text to
            // measure, so a single-line width says nothing about either.
            if (label->wordWrap() || !label->pixmap().isNull())
                continue;
            // Stays empty for a plain QLabel holding rich text, since measuring the markup would
            // count its tags as letters. An empty line has no width and so raises no report in a
            // label of normal size.
            QString text;
            if (auto* l = qobject_cast<ui::Label*>(label))
                text = ui::stripAccessKey(l->caption());
            else if (!Qt::mightBeRichText(label->text()))
                text = label->text();
            // QLabel's indent is -1 by default; the lower bound of 0 keeps that from adding a
            // pixel of room. A label 100 wide with margin 2 and the default indent has 100 - 4 - 0
            // = 96 left for its text.
            const int have = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
            // A caption of several lines has to fit line by line, not as one string. "\r\n" comes
            // first in the pattern so that the pair counts as one break and not as two with an
            // empty line between.
            for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
                report(w, line, advance(label->font(), line), have);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            // The ampersand that marks the access key is not drawn as a letter, so it has to go
            // before the text is measured.
            const QString text = ui::stripAccessKey(button->text());
            if (text.isEmpty())
                continue;
            // An icon shares the button's width with the text. With a text of 60, a 16 pixel icon
            // makes the need 60 + 20 + 4 = 84; without an icon it is 64.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            report(w, text, advance(button->font(), text) + icon + 4, button->width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // Text and font are read through the base class that check boxes and radio buttons
            // share, so one branch serves both.
            auto* b = static_cast<QAbstractButton*>(w);
            const QString text = ui::stripAccessKey(b->text());
            if (text.isEmpty())
                continue;
            // The mark and the gap after it come out of the same width as the text, so they are
            // added to what the text needs.
            const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            report(w, text, advance(b->font(), text) + indicator, b->width());
        } else if (auto* table = qobject_cast<QTableView*>(w)) {
            // A table that has not been given a model has no columns to ask about, and the calls
            // below would go through a null pointer.
            QAbstractItemModel* model = table->model();
            if (!model)
                continue;
            QHeaderView* header = table->horizontalHeader();
            const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            // Qt's common style pads the text of a cell by the focus frame margin plus one pixel
            // on either side. With a margin of 2 that is 2 * (2 + 1) = 6 pixels on top of the
            // text.
            const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            for (int c = 0; c < model->columnCount(); ++c) {
                // A hidden column has width 0, so without this its caption and amounts would be
                // reported as cut although nobody sees them.
                if (table->isColumnHidden(c))
                    continue;
                // Read even when the header is hidden, because the caption also names the column
                // in the report on a cell.
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                if (header->isVisible())
                    report(header, caption, advance(header->font(), caption) + headerMargin, header->sectionSize(c));
                // At most the first 200 rows are measured, which bounds the work on a long list.
                for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
                    const QString cell = model->index(r, c).data().toString();
                    // Only amounts and dates must be whole in a grid. A long name or description
                    // may be wider than its column without being reported.
                    if (looksLikeMoneyOrDate(cell))
                        report(table, caption + QStringLiteral(" ") + cell, advance(table->font(), cell) + cellMargin,
                               table->columnWidth(c));
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // As in the grids, free text may run past the end of its box; a box is held to its
            // width only when it shows an amount or a date. The text margins are taken off because
            // Qt draws no text in them.
            if (looksLikeMoneyOrDate(edit->text()))
                report(w, edit->text(), advance(edit->font(), edit->text()) + 6,
                       edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right());
        }
    }
    return cuts;
}

// Fixture for all the tests here. SetUp fills the company's tables first; a test then adds rows of
// its own, calls startAsAdministrator(), closes what the start left open and only then opens the
// windows it looks at. Rows a window is meant to show have to be in place before that window is
// opened.
class ReadableTest : public EveryWindowShellTest {
protected:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function only, so this one has
        // to ask before it inserts rows into a company that may not have been set up.
        if (!HasFatalFailure())
            seedSmallCompany();
    }

    // The amounts and dates of a small company, wide enough to show a cut.
    void seedSmallCompany()
    {
        // The one customer. Its name is the link to the documents, which carry "Acme Supply" as
        // text rather than a customer number.
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName, Address1, City, StateProvince, "
                               "PostalCode, PhoneMain) VALUES ('0000000001', 'Acme Supply', '100 Main Street', "
                               "'Springfield', 'IL', '62701', '(217) 555-1212')"));
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, ItemNumber, Description, UnitPrice) VALUES "
                               "('0000000001', 'Widget', 'W-100', 'Steel widget', '1,250.00'), "
                               "('0000000002', 'Gasket', 'G-200', 'Rubber gasket', '89.95')"));
        // The figures agree with the rows around them: 15,000.00 + 269.85 gives the subtotal
        // 15,269.85, the tax of 1,093.89 makes 16,363.74, and 5,000.00 paid leaves 11,363.74 due.
        // Change one and the others have to follow.
        execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                               "Address, City, PostalCode, SubTotal, SalesTax, TotalAmnt, TotalPaid, TotalDue) VALUES "
                               "('0000000001', 'I-1', '20260701', '07/01/26', 'Acme Supply', '100 Main Street', "
                               "'Springfield', '62701', '15,269.85', '1,093.89', '16,363.74', '5,000.00', "
                               "'11,363.74')"));
        // InvoiceNumber holds the invoice's strNumber, not its visible number "I-1". The amounts
        // are quantity times price: 12 x 1,250.00 = 15,000.00 and 3 x 89.95 = 269.85.
        execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, ItemName, "
                               "ItemNumber, Description, Quantity, UnitPrice, Amount) VALUES "
                               "('0000000001', '0000000001', '20260701', '07/01/26', 'Widget', 'W-100', "
                               "'Steel widget', '12', '1,250.00', '15,000.00'), "
                               "('0000000001', '0000000002', '20260701', '07/01/26', 'Gasket', 'G-200', "
                               "'Rubber gasket', '3', '89.95', '269.85')"));
        // What settles part of it: an allowance on the widgets.
        execute(QStringLiteral("INSERT INTO CreditMemos (strNumber, CreditMemo, DateSort, DateCreated, CustomerName, "
                               "Invoice, SubTotal, TotalAmnt) VALUES ('0000000001', 'C-1', '20260702', '07/02/26', "
                               "'Acme Supply', 'I-1', '5,000.00', '5,000.00')"));
        // Four widgets at 1,250.00 make the 5,000.00 of the memo, the same sum the invoice carries
        // as paid. The CreditMemo column here holds the memo's strNumber, not "C-1".
        execute(QStringLiteral("INSERT INTO CreditMemoItems (CreditMemo, strNumber, DateSort, DateItem, ItemName, "
                               "ItemNumber, Description, Quantity, UnitPrice, Amount) VALUES ('0000000001', "
                               "'0000000001', '20260702', '07/02/26', 'Widget', 'W-100', 'Steel widget', '4', "
                               "'1,250.00', '5,000.00')"));
    }

    // Logged in as the administrator in a main window of 1280 x 1024.
    void startAsAdministrator()
    {
        // The main window is reached only after start() and the login. Rows that should be there
        // when the application loads must be inserted before this call.
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        // Leaves a maximized state first, as a maximized window would not settle at the size set
        // next.
        main().showNormal();
        main().setGeometry(0, 0, 1280, 1024);
        // Lets the resize reach the layouts, so that later measurements see the widths belonging
        // to 1280 x 1024.
        QApplication::processEvents();
    }

    QList<QAction*> windowCommands() { return qm::app::test::windowCommands(main()); }

    // The windows open now, MDI children and windows of their own alike.
    static QList<QWidget*> openWindows()
    {
        QList<QWidget*> out;
        // A form can be loaded and yet hidden; measuring it would tell nothing about what the user
        // sees.
        for (ui::Form* f : ui::loadedForms())
            if (f->isVisible())
                out << f;
        return out;
    }

    void closeEverything(SweepDialogs& dialogs)
    {
        (void)dialogs;
        // Closing goes by the main window alone. The parameter means a caller has to hold a
        // SweepDialogs object while the windows close.
        closeEveryWindow(main());
    }

    // The window of the active MDI frame.
    ui::Form* activeForm()
    {
        // Null when no MDI frame is active, for instance after everything was closed; callers have
        // to check. The form is searched for below the frame because a scroll area sits between
        // the two.
        QMdiSubWindow* sub = main().mdiArea()->activeSubWindow();
        return sub ? sub->findChild<ui::Form*>() : nullptr;
    }

    // Opens a window from its menu and shows one of its tabs, picked with the mouse.
    ui::Form* openOnTab(const QString& command, int tab)
    {
        // Tabs count from 0. In the document windows 0 is the list, 1 the page with the document's
        // boxes and 2 the search page. The result is null if no form became active, if it has no
        // "TabStrip1", or if the click did not select the tab, so a test should assert on it.
        main().menuItem(command)->trigger();
        qm::test::flushDeletes();
        ui::Form* form = activeForm();
        if (!form)
            return nullptr;
        auto* tabs = form->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
        if (!tabs)
            return nullptr;
        qm::test::clickTab(tabs, tab);
        QApplication::processEvents();
        // A click that was not taken must not pass for success: the test would go on to measure
        // the wrong page.
        return tabs->selectedIndex() == tab ? form : nullptr;
    }

    // Turns the mouse wheel over the window (across with the wheel's tilt)
    // until `w` comes into sight across, then down, or the view goes no further.
    static void scrollTo(QScrollArea* view, QWidget* w)
    {
        QWidget* port = view->viewport();
        // Across comes first, then down. Each bar gets its own run of turns and is left alone
        // while it is hidden, since then there is nothing to scroll that way.
        for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()}) {
            const bool across = bar->orientation() == Qt::Horizontal;
            const int room = across ? port->width() : port->height();
            // The limit of 200 turns ends the loop if the view does not respond. It also ends it
            // for a control larger than the port, which can swing between the two cases below
            // because its start and its end never fit together.
            for (int i = 0; i < 200 && bar->isVisible(); ++i) {
                // Measured anew on each turn, because scrolling moves the control against the
                // port.
                const QPoint start = w->mapTo(port, QPoint(0, 0));
                const QPoint end = w->mapTo(port, QPoint(w->width(), w->height()));
                int notch = 0; // towards the start: up or left
                // The start edge goes first. A control at -30 turns the view back by a notch; one
                // ending at 450 in a port of 400 turns it onward. When neither holds, or the bar
                // is at its end, the loop stops.
                if ((across ? start.x() : start.y()) < 0 && bar->value() > bar->minimum())
                    notch = 120;
                else if ((across ? end.x() : end.y()) > room && bar->value() < bar->maximum())
                    notch = -120;
                else
                    break;
                // The middle of the port, so the wheel turns over the window's content and not
                // over a scroll bar.
                const QPointF at(port->width() / 2.0, port->height() / 2.0);
                // Qt counts 120 for one notch of a wheel. The value goes into x for the tilt and
                // into y for the ordinary turn; the scroll area picks its bar by the larger of the
                // two. The pixel delta stays empty, as with a plain mouse.
                QWheelEvent turn(at, port->mapToGlobal(at), QPoint(), across ? QPoint(notch, 0) : QPoint(0, notch),
                                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(port, &turn);
                QApplication::processEvents();
            }
        }
    }

    // The part of `w` in sight in the window's view, in the view's coordinates.
    static bool wholeInView(QScrollArea* view, QWidget* w)
    {
        // The answer is yes only if the whole rectangle lies inside the viewport; a control one
        // pixel past an edge is not in view. mapTo() requires that `w` is a descendant of that
        // viewport.
        const QRect place(w->mapTo(view->viewport(), QPoint(0, 0)), w->size());
        return view->viewport()->rect().contains(place);
    }

    // The lowest, then rightmost text box of a window's page: scrolled to
    // with the frame's scroll bars, it comes into sight and takes a click;
    // Tab from there brings each box it reaches into sight.
    void expectLastBoxReachable(QMdiSubWindow* sub, ui::Form* form)
    {
        // The frame holds a scroll area, and the form lies inside it. The ASSERTs in here leave
        // only this helper; the calling test carries on with its next window.
        auto* view = qobject_cast<QScrollArea*>(sub->widget());
        ASSERT_NE(view, nullptr);
        QLineEdit* last = nullptr;
        QPoint lastAt;
        for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
            // isVisibleTo(form) drops the boxes on tab pages that are behind the current one. Of
            // the rest only boxes that accept typing count, which includes the line edit inside a
            // combo box, recognized by its parent.
            if (!e->isVisibleTo(form) || !e->isEnabled() || e->isReadOnly()
                || !(qobject_cast<ui::TextBox*>(e) || qobject_cast<ui::ComboBox*>(e->parentWidget())))
                continue;
            bool inView = false; // a grid's cell editor
            // Looks at the parents up to the form. An item view anywhere on the way means the line
            // edit belongs to a grid, which scrolls its cells by itself.
            for (QWidget* p = e->parentWidget(); p && p != form; p = p->parentWidget())
                inView = inView || qobject_cast<QAbstractItemView*>(p);
            if (inView)
                continue;
            // The lower right corners are compared in the form's own coordinates, so the current
            // scroll position does not matter. (300, 400) beats (500, 390) because it is lower,
            // and (500, 400) beats (300, 400) because it is further right.
            const QPoint at = e->mapTo(form, QPoint(e->width(), e->height()));
            if (!last || at.y() > lastAt.y() || (at.y() == lastAt.y() && at.x() > lastAt.x())) {
                last = e;
                lastAt = at;
            }
        }
        if (!last)
            return; // nothing to type into on its page
        // If the form fits its view both ways nothing is out of sight, and there is nothing to
        // prove by scrolling.
        const bool cut = form->width() > view->viewport()->width() || form->height() > view->viewport()->height();
        if (!cut)
            return;
        qm::test::clickAt(sub, QPoint(sub->width() / 2, 4)); // its title bar: brought forward
        scrollTo(view, last);
        // The message gives the box's place, the form's size and both bars' positions, which tells
        // a bar that stopped at its end from one that never moved.
        ASSERT_TRUE(wholeInView(view, last))
            << last->objectName().toStdString() << " out of sight at " << last->mapTo(form, QPoint(0, 0)).x() << ","
            << last->mapTo(form, QPoint(0, 0)).y() << " in a window of " << form->width() << "x" << form->height()
            << ", scrolled to " << view->horizontalScrollBar()->value() << "/" << view->horizontalScrollBar()->maximum()
            << ", " << view->verticalScrollBar()->value() << "/" << view->verticalScrollBar()->maximum();
        // The focus may rest on the combo box or on the line edit inside it, depending on which of
        // them takes it, so either one counts as the click having arrived.
        QWidget* box = last;
        if (auto* combo = qobject_cast<QComboBox*>(last->parentWidget()))
            box = combo;
        qm::test::clickThroughWindow(last);
        EXPECT_TRUE(QApplication::focusWidget() == last || QApplication::focusWidget() == box)
            << box->objectName().toStdString() << " took no click";
        // Nobody turns the wheel between these four presses, so a control that is in view
        // afterwards was brought there by the focus change itself.
        for (int i = 0; i < 4; ++i) {
            qm::test::keyThroughWindow(Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            // Left out are a focus that went outside the form and a control larger than the view,
            // which could not be wholly in sight anyway.
            if (!now || !form->isAncestorOf(now) || now->width() > view->viewport()->width()
                || now->height() > view->viewport()->height())
                continue;
            EXPECT_TRUE(wholeInView(view, now)) << now->objectName().toStdString() << " got the focus out of sight";
        }
    }
};

TEST_F(ReadableTest, NoWindowFromTheMenusOrToolbarCutsItsTexts)
{
    // Declared ahead of the start, here and in the other tests, so that it lives through the login
    // and the closing of the windows.
    SweepDialogs dialogs;
    startAsAdministrator();
    // Clears what the start opened, so that a window found later was opened by the command under
    // test.
    closeEverything(dialogs);

    QStringList cuts;
    // Counts the windows measured. A sweep that opened nothing would find no cut text and pass, so
    // the count has to reach a minimum at the end.
    int looked = 0;
    auto lookAtOpenWindows = [&](const QString& command) {
        QApplication::processEvents();
        for (QWidget* w : openWindows()) {
            ++looked;
            cuts << cutTexts(w, command + QStringLiteral(" > ") + w->windowTitle());
        }
        // Without closing here, the window would still be open at the next command and be measured
        // again under that command's name.
        closeEverything(dialogs);
    };
    ASSERT_TRUE(openEachWindow(main(), lookAtOpenWindows));
    EXPECT_GE(looked, 45) << "windows looked at";
    // Checked once after the sweep, so a single run lists the cuts of every window it looked at.
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReadableTest, AnOpenInvoiceShowsItsAmountsWhole)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    main().menuItem(QStringLiteral("mnuCustomersInvoices"))->trigger();
    qm::test::flushDeletes();
    QMdiSubWindow* sub = main().mdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* tabs = sub->widget()->findChild<ui::TabStrip*>();
    ASSERT_NE(tabs, nullptr);
    // The second tab carries the invoice itself. Until it is in front its controls are hidden, and
    // cutTexts would pass over them.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QApplication::processEvents();
    auto* items = sub->widget()->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->isVisible());
    // The seeded invoice has two item rows. With fewer the grid was not filled, and the width
    // check below would pass with no amounts to measure.
    ASSERT_GE(items->model()->rowCount(), 2);
    const QStringList cuts = cutTexts(sub->widget(), QStringLiteral("Invoices File/Edit"));
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    closeEverything(dialogs);
}

// The control that holds the focus, by name: a date picker or a combo box
// for the parts inside it.
QString focusStop()
{
    // Starts at the focused widget and climbs. With the focus in the line edit of an editable
    // combo box the answer is the combo box's name, such as "ComboCustomerName". With no focus at
    // all it is "(none)", which differs from the empty name of an unnamed widget.
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (qobject_cast<ui::DatePicker*>(w) || qobject_cast<QComboBox*>(w))
            return w->objectName();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Why assistive programs would not hear of the focus on the focused
// control: no accessible interface, or one without a role or without the
// focus; empty when they would.
QString unheardFocus()
{
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* face = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    if (!face || !face->isValid())
        return QStringLiteral("no interface");
    // Client is the role Qt gives a plain widget that declares nothing about itself, so it tells a
    // listener no more than having no role.
    if (face->role() == QAccessible::NoRole || face->role() == QAccessible::Client)
        return QStringLiteral("no role");
    if (face->state().focused)
        return {};
    // A list or tab strip with a current item is heard at that item.
    const QAccessibleInterface* item = face->focusChild();
    // The interface may name itself as its focus child; that adds nothing to the state just
    // tested, so only a different, focused item counts.
    if (!item || item == face || !item->state().focused)
        return QStringLiteral("not focused");
    return {};
}

// One row of the tab order test: the menu item that opens the window, the page to click, and the
// names focusStop() should return in turn.
struct TabWalk {
    const char* command;
    int page;             // the tab clicked first; -1: none
    // Must not be empty. Its first name is clicked and the others are reached by keyboard, so its
    // length also sets the number of presses: 6 names mean 5 presses.
    QStringList stops;    // from the first control on, Tab by Tab
};

// Each window's first stops, from its first control, follow its reading
// order: a page's header boxes down each block, a grid (left with
// Ctrl+Tab), then what lies below it; a date picker is one stop. Before the
// first control of a page lies only the tab strip. Assistive programs hear
// of every stop: each has an accessible interface with a role, focused.
// Each File/Edit page shows a document (on one without, every control is
// locked and its buttons are no stops).
TEST_F(ReadableTest, TabFollowsTheReadingOrderOfEachWindow)
{
    SweepDialogs dialogs;
    // The fixture seeds only an invoice and a credit memo. The other document windows need a row
    // each, inserted before the application starts.
    execute(QStringLiteral("INSERT INTO Receipts (strNumber, Receipt, DateSort, DateCreated, CustomerName, "
                           "ReceiptType, Undeposited) VALUES ('0000000001', 'R-1', '20260701', '07/01/26', "
                           "'Acme Supply', 'Payment Receipt', 'yes')"));
    // The table name is put into the text because a bound parameter can stand for a value but not
    // for a table.
    for (const char* table : {"VendorPOrders", "VendorInvoices", "VendorReturns"})
        execute(QStringLiteral("INSERT INTO %1 (strNumber, DateSort, DateCreated, VendorName) VALUES "
                               "('0000000001', '20260701', '07/01/26', 'Acme Supply')")
                    .arg(QLatin1String(table)));
    startAsAdministrator();
    closeEverything(dialogs);
    const QStringList customerBlock = {QStringLiteral("ComboCustomerName"), QStringLiteral("TextAddress"),
                                       QStringLiteral("TextCity"), QStringLiteral("TextStateProvince"),
                                       QStringLiteral("TextPostalCode"), QStringLiteral("TextCountry"),
                                       QStringLiteral("TextPhoneNumber")};
    // The vendor's block has the same boxes in the same order; only the name box at its top
    // differs.
    QStringList vendorBlock = customerBlock;
    vendorBlock[0] = QStringLiteral("ComboVendorName");
    const QStringList shipBlock = {QStringLiteral("TextShipName"), QStringLiteral("TextShipAddress"),
                                   QStringLiteral("TextShipCity"), QStringLiteral("TextShipStateProvince"),
                                   QStringLiteral("TextShipPostalCode"), QStringLiteral("TextShipCountry"),
                                   QStringLiteral("TextShipPhoneNumber")};
    // Two stops: the box for the date and the button belonging to it.
    const QStringList date = {QStringLiteral("TextDateCreated"), QStringLiteral("CommandDateCreated")};
    auto list = [](std::initializer_list<const char*> names) {
        QStringList out;
        for (const char* n : names)
            out << QString::fromLatin1(n);
        return out;
    };
    // A row may end before the page does, as only the stops it names are walked. The invoice page
    // is the longest: 7 customer boxes, 7 shipping boxes, 2 for the date and 13 more make 29
    // stops. On the receipt page the date comes after the invoice number, so its two names are
    // written out there.
    const TabWalk walks[] = {
        {"mnuCustomersInvoices", 1,
         customerBlock + shipBlock + date
             + list({"TextPONumber", "ComboPurchaseTerms", "ComboShippingMethod", "DataGrid2", "CommandMessage",
                     "TextMessage", "TextNotes", "ComboReceivedBy", "TextDiscount", "TextShipping",
                     "TextTaxPercent", "TextSalesTax", "CommandPrint"})},
        {"mnuCustomersInvoices", 0,
         list({"ComboList", "ComboTime", "DTPicker1", "DTPicker2", "DataGrid1", "CommandFirst"})},
        {"mnuCustomersCreditMemos", 1,
         customerBlock + date + list({"TextInvoice", "CommandInvoices", "DataGrid2", "CommandMessage"})},
        {"mnuCustomersReceipts", 1,
         customerBlock
             + list({"ComboReceiptType", "TextInvoice", "CommandInvoices", "TextDateCreated", "CommandDateCreated",
                     "ComboPaymentMethod", "TextPaymentName", "TextAuthorNumber", "TextExpireDate", "DataGrid2",
                     "CommandMessage"})},
        {"mnuPurchaseOrders", 1,
         vendorBlock + shipBlock + date
             + list({"TextVendorInvoice", "TextSalesRep", "ComboPurchaseTerms", "ComboShippingMethod", "DataGrid2",
                     "CommandMessage"})},
        {"mnuVendorInvoices", 1,
         vendorBlock + shipBlock + date
             + list({"TextVendorInvoice", "TextSalesRep", "ComboPurchaseTerms", "ComboShippingMethod", "DataGrid2",
                     "CommandMessage"})},
        {"mnuIncomeStatement", -1, list({"ComboTime", "DTPicker1", "DTPicker2", "TextReport", "CommandCalculate"})},
        {"mnuVendorReturns", 1,
         vendorBlock + date
             + list({"TextVendorInvoice", "TextSalesRep", "TextInvoice", "CommandInvoices", "DataGrid2",
                     "CommandMessage"})},
    };
    for (const TabWalk& walk : walks) {
        SCOPED_TRACE(QStringLiteral("%1, tab %2").arg(QString::fromLatin1(walk.command)).arg(walk.page).toStdString());
        main().menuItem(QString::fromLatin1(walk.command))->trigger();
        qm::test::flushDeletes();
        QMdiSubWindow* sub = main().mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        QWidget* form = sub->widget();
        // May be null: the income statement is walked without a tab click, and only rows that name
        // a page insist on the strip.
        auto* tabs = form->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
        if (walk.page >= 0) {
            ASSERT_NE(tabs, nullptr);
            qm::test::clickTab(tabs, walk.page);
            // Switching pages can leave the focus on a control of the page just hidden or on
            // nothing, and either would leave a keyboard user lost. So the focus is checked before
            // the test clicks anywhere else.
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && focus->isVisible() && unheardFocus().isEmpty())
                << "the focus after the tab click: " << focusStop().toStdString() << " " << unheardFocus().toStdString();
        }
        auto* first = form->findChild<QWidget*>(walk.stops.first());
        ASSERT_NE(first, nullptr);
        QWidget* at = first;
        // lineEdit() is null unless the combo box is editable. Where there is one, the click goes
        // to the typing part rather than to the combo box as a whole.
        if (auto* combo = qobject_cast<QComboBox*>(first); combo && combo->lineEdit())
            at = combo->lineEdit();
        qm::test::clickThroughWindow(at);
        // Fatal, because every later stop is counted from this one.
        ASSERT_EQ(focusStop(), walk.stops.first());
        if (tabs) {
            // One step back from the first control must land on the strip. The click afterwards
            // returns to the first control, so that the walk starts from there in either case.
            qm::test::keyThroughWindow(Qt::Key_Backtab);
            EXPECT_EQ(focusStop(), QStringLiteral("TabStrip1")) << "the first control follows the tab strip";
            qm::test::clickThroughWindow(at);
        }
        QStringList seen;
        QStringList unheard;
        // The stop is recorded before the key is pressed, so the clicked control is the first
        // entry. Each round adds one name, and the loop ends when there are as many as expected,
        // even if the focus is stuck and repeats itself.
        for (;;) {
            seen << focusStop();
            if (const QString why = unheardFocus(); !why.isEmpty())
                unheard << seen.last() + QStringLiteral(" (") + why + u')';
            if (seen.size() == walk.stops.size())
                break;
            const bool grid = qobject_cast<ui::DataGrid*>(QApplication::focusWidget()) != nullptr;
            qm::test::keyThroughWindow(Qt::Key_Tab, grid ? Qt::ControlModifier : Qt::NoModifier);
        }
        // Compares names and order together, and prints both rows so that the place where they
        // part can be seen.
        EXPECT_TRUE(seen == walk.stops) << "seen:     " << seen.join(u' ').toStdString() << "\nexpected: "
                                    << walk.stops.join(u' ').toStdString();
        EXPECT_TRUE(unheard.isEmpty()) << "not heard: " << unheard.join(u' ').toStdString();
        closeEverything(dialogs);
    }
}

// "grid: 'cell' is not right-aligned" for every amount of a grid that is
// drawn from its left edge.
QStringList moneyNotRightAligned(ui::DataGrid* grid, const QString& where)
{
    // The same pattern for amounts as in looksLikeMoneyOrDate, so the two should change together.
    // Dates are left out here because they need not stand on the right.
    static const QRegularExpression money(QStringLiteral("^\\(?-?\\$?[0-9][0-9,]*\\.[0-9]{2}\\)?$"));
    QStringList wrong;
    QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, c);
            const QString cell = i.data().toString().trimmed();
            // If the model gives no alignment, the value comes out as empty flags, and an amount
            // in that cell is counted as not right-aligned.
            const auto align = i.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
            if (money.match(cell).hasMatch() && !(align & Qt::AlignRight))
                wrong << QStringLiteral("%1 / %2: '%3' is not right-aligned")
                             .arg(where, model->headerData(c, Qt::Horizontal).toString(), cell);
        }
    }
    return wrong;
}

TEST_F(ReadableTest, MoneyInDocumentListsItemGridsAndItemListsIsRightAligned)
{
    // Describes a window together with the tables behind it, so that one pair of INSERT texts can
    // fill the different kinds of documents.
    struct Window {
        const char* command;
        const char* headerTable; // "" for an item list
        const char* displayColumn;
        const char* partyColumn;
        const char* itemTable;
        // The column of the item table that holds the document's strNumber; it has a different
        // name from table to table.
        const char* itemLink;
    };
    const Window windows[] = {
        {"mnuCustomersInvoices", "Invoices", "Invoice", "CustomerName", "InvoiceItems", "InvoiceNumber"},
        {"mnuCustomersReceipts", "Receipts", "Receipt", "CustomerName", "ReceiptItems", "ReceiptNumber"},
        {"mnuCustomersCreditMemos", "CreditMemos", "CreditMemo", "CustomerName", "CreditMemoItems", "CreditMemo"},
        {"mnuPurchaseOrders", "VendorPOrders", "PurchaseOrder", "VendorName", "VendorPOItems", "PurchaseOrder"},
        {"mnuVendorInvoices", "VendorInvoices", "Invoice", "VendorName", "VendorInvoiceItems", "InvoiceNumber"},
        {"mnuVendorReturns", "VendorReturns", "VendorReturn", "VendorName", "VendorReturnItems", "VendorReturn"},
        {"mnuInventoryItems", "", "", "", "Items", ""},
        {"mnuVendorITems", "", "", "", "VendorItems", ""},
    };
    // The vendor item list would otherwise be empty, as the fixture seeds only the company's own
    // items.
    execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName, ItemNumber, Description, UnitPrice) "
                           "VALUES ('0000000001', 'Bolt', 'B-1', 'Steel bolt', '2,480.50')"));
    for (const Window& w : windows) {
        const QString header = QString::fromLatin1(w.headerTable);
        // The company's invoice and credit memo are there already.
        if (header.isEmpty() || header == QStringLiteral("Invoices") || header == QStringLiteral("CreditMemos"))
            continue;
        // %1 to %3 are table and column names: for receipts "Receipts", "Receipt" and
        // "CustomerName". The figures are those of the seeded invoice.
        execute(QStringLiteral("INSERT INTO %1 (strNumber, %2, DateSort, DateCreated, %3, SubTotal, SalesTax, "
                               "TotalAmnt) VALUES ('0000000001', 'D-1', '20260701', '07/01/26', 'Acme Supply', "
                               "'15,269.85', '1,093.89', '16,363.74')")
                    .arg(header, QString::fromLatin1(w.displayColumn), QString::fromLatin1(w.partyColumn)));
        // Nothing is paid on the vendor invoice, so the whole total of 16,363.74 is due.
        if (header == QStringLiteral("VendorInvoices"))
            execute(QStringLiteral("UPDATE VendorInvoices SET TotalPaid = '0.00', TotalDue = '16,363.74'"));
        const QString itemTable = QString::fromLatin1(w.itemTable);
        // The two rows add up to the header's subtotal: 15,000.00 + 269.85 = 15,269.85.
        execute(QStringLiteral("INSERT INTO %1 (%2, strNumber, DateSort, DateItem, ItemName, Description, "
                               "Quantity, UnitPrice, Amount) VALUES ('0000000001', '0001', '20260701', "
                               "'07/01/26', 'Widget', 'Steel widget', '12', '1,250.00', '15,000.00'), "
                               "('0000000001', '0002', '20260701', '07/01/26', 'Gasket', 'Rubber gasket', '3', "
                               "'89.95', '269.85')")
                    .arg(itemTable, QString::fromLatin1(w.itemLink)));
        // The vendor documents' rows post to their accounts.
        if (itemTable.startsWith(QStringLiteral("Vendor")))
            execute(QStringLiteral("UPDATE %1 SET Account = '501 Purchases'").arg(itemTable));
    }

    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    for (const Window& w : windows) {
        SCOPED_TRACE(w.command);
        main().menuItem(QString::fromLatin1(w.command))->trigger();
        qm::test::flushDeletes();
        QMdiSubWindow* sub = main().mdiArea()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto* list = sub->widget()->findChild<ui::DataGrid*>(QStringLiteral("DataGrid1"));
        ASSERT_NE(list, nullptr);
        // An empty list would have no misaligned amount and pass without showing anything.
        ASSERT_GE(list->model()->rowCount(), 1);
        QStringList wrong = moneyNotRightAligned(list, QStringLiteral("list"));
        // The least number of money columns expected beyond the first: 0 for an item list, 2 for a
        // document window with its item grid.
        int amounts = 0;
        // The empty header name of an item list begins with the terminating zero, so those windows
        // skip the item grid.
        if (w.headerTable[0]) {
            auto* tabs = sub->widget()->findChild<ui::TabStrip*>();
            ASSERT_NE(tabs, nullptr);
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
            QApplication::processEvents();
            auto* items = sub->widget()->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
            ASSERT_NE(items, nullptr);
            ASSERT_GE(items->model()->rowCount(), 1);
            wrong << moneyNotRightAligned(items, QStringLiteral("item grid"));
            amounts = 2;
        }
        // What is checked must be there: the amounts shown as money.
        int seen = 0;
        // findChildren also returns grids on the page behind, so the document list still counts
        // after the second tab was clicked.
        for (ui::DataGrid* grid : sub->widget()->findChildren<ui::DataGrid*>())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->gridModel()->isColumnMoney(c))
                    ++seen;
        // At least 1 money column in an item list and 2 + 1 = 3 in a document window. If a column
        // stopped being shown as money, its text would no longer match the pattern and the
        // alignment check would pass it silently; this count catches that.
        EXPECT_GE(seen, amounts + 1);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
        closeEverything(dialogs);
    }
}

TEST_F(ReadableTest, TiledWindowsStayInTheirTilesAndScrollToEveryControl)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    QMdiArea* area = main().mdiArea();
    const QStringList commands = {QStringLiteral("mnuCustomersInvoices"), QStringLiteral("mnuPurchaseOrders"),
                                  QStringLiteral("mnuVendorInvoices"), QStringLiteral("mnuPayroll"),
                                  QStringLiteral("mnuRegisterReconcile")};
    // The windows are left open on purpose, since tiling needs several frames to share the area.
    // Each must lie inside the area when it opens and need no scroll bar.
    for (const QString& name : commands) {
        SCOPED_TRACE(name.toStdString());
        main().menuItem(name)->trigger();
        qm::test::flushDeletes();
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
            << "frame at " << sub->x() << "," << sub->y() << " size " << sub->width() << "x" << sub->height()
            << " in an area of " << area->viewport()->width() << "x" << area->viewport()->height();
        // Opened whole: nothing to scroll to.
        auto* view = qobject_cast<QScrollArea*>(sub->widget());
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    }
    for (const char* tile : {"mnuWindowTileVert", "mnuWindowTileHorizon"}) {
        SCOPED_TRACE(tile);
        main().menuItem(QString::fromLatin1(tile))->trigger();
        QApplication::processEvents();
        const QRect room = area->viewport()->rect();
        QList<QMdiSubWindow*> subs = area->subWindowList();
        // Hidden frames stay in the area's list, but the share of the room worked out below is
        // meant for visible ones only.
        subs.removeIf([](QMdiSubWindow* sub) { return !sub->isVisible(); });
        ASSERT_GE(subs.size(), commands.size());
        for (QMdiSubWindow* sub : subs) {
            auto* form = sub->findChild<ui::Form*>();
            ASSERT_NE(form, nullptr);
            SCOPED_TRACE(form->objectName().toStdString());
            // The frame keeps to its tile; the window inside keeps its size.
            EXPECT_TRUE(room.contains(sub->geometry()));
            // Vertical tiles stand side by side and limit the width; horizontal ones lie on top of
            // each other and limit the height. The division drops the remainder, and one pixel per
            // window is allowed on top: 5 windows in a room 1250 wide may be up to 1250 / 5 + 5 =
            // 255 wide.
            if (QString::fromLatin1(tile) == QLatin1String("mnuWindowTileVert"))
                EXPECT_LE(sub->width(), room.width() / int(subs.size()) + int(subs.size()));
            else
                EXPECT_LE(sub->height(), room.height() / int(subs.size()) + int(subs.size()));
            // The form must not shrink with its tile: below its minimum size the controls would be
            // squeezed instead of being reached by scrolling.
            EXPECT_GE(form->width(), form->minimumSizeHint().width());
            EXPECT_GE(form->height(), form->minimumSizeHint().height());
            expectLastBoxReachable(sub, form);
        }
    }
    closeEverything(dialogs);
}

// Whether a box shows `value` from its first character (painted first, as
// the box settles what part of its text it shows when it paints).
void expectShownFromStart(QWidget* w, const QString& value)
{
    // For a combo box the line edit inside is examined. One that cannot be edited has none, and
    // the null pointer then falls through both casts to the failure at the end.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        w = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        ASSERT_EQ(line->text(), value);
        // A value that fits shows its start wherever the cursor stands, so it would prove nothing.
        ASSERT_GT(advance(line->font(), value), line->contentsRect().width()) << "the value fits; nothing to see";
        (void)line->grab();
        // A line edit scrolls to keep its cursor in sight. A cursor at position 0, drawn within 4
        // pixels of where the text area begins, therefore means that the first character is
        // showing.
        const QRect cursor = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(line->cursorPosition(), 0);
        EXPECT_LE(cursor.left(), line->contentsRect().left() + line->textMargins().left() + 4)
            << "the text is shown from further in";
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
        // Qt returns the lines separated by "\n", while the stored value has "\r\n"; they are
        // brought to the same form before comparing.
        QString shown = multi->toPlainText();
        ASSERT_EQ(shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n")), value);
        // There must be more lines than the box can show, or it could not have been scrolled away
        // from its first line.
        ASSERT_GT(multi->verticalScrollBar()->maximum(), 0) << "the value fits; nothing to see";
        (void)multi->grab();
        EXPECT_EQ(multi->verticalScrollBar()->value(), 0);
        EXPECT_LE(multi->cursorRect().top(), multi->contentsRect().top() + 8);
    } else {
        FAIL() << "not a text box";
    }
}

TEST_F(ReadableTest, ALongValueFilledIntoABoxShowsItsStart)
{
    const QString address = QStringLiteral("4500 Lakeshore Boulevard, Suite 210, Building C, Receiving Dock 4");
    const QString shipTo = QStringLiteral("Lakeshore Distribution Center, 7781 Industrial Parkway West");
    const QString customer = QStringLiteral("Lakeshore Restaurant Supply and Equipment Company of Springfield");
    QString notes;
    for (int i = 1; i <= 10; ++i)
        notes += QStringLiteral("Delivery note line %1\r\n").arg(i);
    // Takes off the last "\r\n", so the value ends with its tenth line and not with an empty
    // eleventh.
    notes.chop(2);
    // No WHERE is needed, as the fixture has a single invoice; with a second one both would get
    // these values.
    execute(QStringLiteral("UPDATE Invoices SET CustomerName = ?, Address = ?, ShipAddress = ?, Notes = ?"),
            {customer, address, shipTo, notes});
    execute(QStringLiteral("UPDATE Customers SET Address1 = ?"), {address});
    execute(QStringLiteral("INSERT INTO Payee (strNumber, Payee, Address1) VALUES ('0000000001', 'City Water', ?)"),
            {shipTo});
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    // The same box name can occur in two windows: "TextAddress1" stands in the customer list and
    // in the payee window, each with an address of its own. Each case opens its window afresh and
    // closes it again.
    const struct {
        const char* command;
        const char* box;
        QString value;
    } cases[] = {
        {"mnuCustomersInvoices", "TextAddress", address},
        {"mnuCustomersInvoices", "TextShipAddress", shipTo},
        {"mnuCustomersInvoices", "ComboCustomerName", customer},
        {"mnuCustomersInvoices", "TextNotes", notes},
        {"mnuCustomersList", "TextAddress1", address},
        {"mnuPayee", "TextAddress1", shipTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.box);
        ui::Form* form = openOnTab(QString::fromLatin1(c.command), 1);
        ASSERT_NE(form, nullptr);
        QWidget* box = form->findChild<QWidget*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        // A box that is not showing may not have its final width, and the comparison with the text
        // would rest on it.
        ASSERT_TRUE(box->isVisible());
        expectShownFromStart(box, c.value);
        closeEverything(dialogs);
    }
}

TEST_F(ReadableTest, TheRegistersBottomRowIsWholeAfterAnAccountIsPicked)
{
    // The account numbers are compared as text. The test uses the lowest one below '110' and does
    // not assume which it is.
    const data::QueryResult accounts = query(QStringLiteral(
        "SELECT AccountNumber, AccountDescription FROM ChartofAccounts WHERE AccountNumber < '110' "
        "ORDER BY AccountNumber"));
    ASSERT_FALSE(accounts.rows.empty());
    // Number, a blank and the description: the form in which the transactions store the account
    // and the combo box lists it.
    const QString account = accounts.text(0, QStringLiteral("AccountNumber")) + u' '
        + accounts.text(0, QStringLiteral("AccountDescription"));
    // One deposit of 5,000.00 and one payment of 1,234.60, from which the balance expected below
    // follows. The side that does not apply holds a single blank.
    const struct {
        const char* number;
        const char* type;
        const char* account;
        const char* payment;
        const char* deposit;
    } rows[] = {{"0000000001", "D", " ", " ", "5,000.00"}, {"0000000002", "P", "521 Rent Expense", "1,234.60", " "}};
    // Two accounts go into each row: `account` is the bank account whose register is opened,
    // r.account the one the money is posted to. The last digit of the number makes the visible
    // name, so "0000000002" becomes "Bt-2".
    for (const auto& r : rows)
        execute(QStringLiteral("INSERT INTO BankTrans (strNumber, BankTrans, BankAccount, Type, DateSort, DateTrans, "
                               "NumberTrans, VendorInvoice, Payee, Address1, Address2, City, StateProvince, "
                               "PostalCode, Account, Notes, Reconcile, Payment, Deposit) VALUES (?, ?, ?, ?, "
                               "'20260701', '07/01/26', ' ', ' ', 'Deposit', ' ', ' ', ' ', ' ', ' ', ?, ' ', ' ', "
                               "?, ?)"),
                {QString::fromLatin1(r.number), QStringLiteral("Bt-") + QString::fromLatin1(r.number).right(1),
                 account, QString::fromLatin1(r.type), QString::fromLatin1(r.account), QString::fromLatin1(r.payment),
                 QString::fromLatin1(r.deposit)});
    // The deposit's one item: the owner's money.
    execute(QStringLiteral("INSERT INTO BankDeposits (BankTrans, strNumber, BankAccount, DateSort, DateTrans, "
                           "DocRef, Payee, Account, PaymentMethod, AuthorNumber, Amount) VALUES ('0000000001', "
                           "'0001', ?, '20260701', '07/01/26', ' ', ' ', '311 Owner`s, Capital', ' ', ' ', "
                           "'5,000.00')"),
            {account});
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    main().menuItem(QStringLiteral("mnuRegisterReconcile"))->trigger();
    qm::test::flushDeletes();
    ui::Form* form = activeForm();
    ASSERT_NE(form, nullptr);
    auto* pick = form->findChild<ui::ComboBox*>(QStringLiteral("ComboAccount"));
    ASSERT_NE(pick, nullptr);
    // The register is filled by this choice, so the row's date, caption and balance can be read
    // only afterwards.
    ASSERT_TRUE(qm::test::pickFromList(pick, account));
    qm::test::flushDeletes();

    auto* date = form->findChild<ui::Label*>(QStringLiteral("LabelDateTrans"));
    auto* caption = form->findChild<ui::Label*>(QStringLiteral("LabelBalance"));
    auto* balance = form->findChild<ui::TextBox*>(QStringLiteral("TextBalance"));
    ASSERT_TRUE(date && caption && balance);
    EXPECT_FALSE(date->caption().isEmpty()) << "the row shows its date";
    // 5,000.00 deposited less 1,234.60 paid.
    EXPECT_EQ(balance->text(), QStringLiteral("3,765.40"));
    for (ui::Label* l : {date, caption})
        EXPECT_LE(advance(l->font(), ui::stripAccessKey(l->caption())), l->contentsRect().width())
            << l->objectName().toStdString() << " '" << l->caption().toStdString() << "' is cut";
    // The same 6 pixels over the text that cutTexts asks of a box with an amount.
    EXPECT_LE(advance(balance->font(), balance->text()) + 6, balance->contentsRect().width()) << "the balance is cut";
    const QStringList cuts = cutTexts(form, QStringLiteral("Bank register"));
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    // The frame grew with its row: nothing of it is out of sight.
    auto* view = qobject_cast<QScrollArea*>(form->subWindow()->widget());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    closeEverything(dialogs);
}

// The bank editors, opened from the register's New list, cut no caption
// against its box.
TEST_F(ReadableTest, TheBankEditorsShowTheirCaptionsWhole)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    // The word serves twice: it is the row to click in the New list and the end of the editor's
    // name, as in "frmBankPayment".
    for (const char* kind : {"Payment", "Deposit"}) {
        SCOPED_TRACE(kind);
        // Opened again for each kind, because the register is closed along with the editor at the
        // end of a round.
        main().menuItem(QStringLiteral("mnuRegisterReconcile"))->trigger();
        qm::test::flushDeletes();
        ui::Form* form = activeForm();
        ASSERT_NE(form, nullptr);
        auto* account = form->findChild<ui::ComboBox*>(QStringLiteral("ComboAccount"));
        auto* newButton = form->findChild<ui::CommandButton*>(QStringLiteral("CommandNew"));
        auto* list = form->findChild<ui::ListBox*>(QStringLiteral("ListNew"));
        ASSERT_TRUE(account && newButton && list);
        ASSERT_GE(account->count(), 1);
        ASSERT_TRUE(qm::test::pickFromList(account, account->itemText(0)));
        qm::test::clickThroughWindow(newButton);
        // The list comes up with the click on New; a row can be clicked only once it is there.
        ASSERT_TRUE(list->isVisible());
        qm::test::clickRow(list, QString::fromLatin1(kind));
        qm::test::flushDeletes();
        ui::Form* editor = nullptr;
        // Searched for among all the loaded forms by name, so it is found whether it opens in an
        // MDI frame or as a window of its own.
        for (ui::Form* f : ui::loadedForms())
            if (f->isVisible() && f->objectName() == QStringLiteral("frmBank") + QString::fromLatin1(kind))
                editor = f;
        ASSERT_NE(editor, nullptr) << dialogs.seen.join(u'\n').toStdString();
        const QStringList cuts = cutTexts(editor, editor->objectName());
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
        // The letters drawn, overhang of the last one included, not only
        // their advance.
        for (ui::Label* l : editor->findChildren<ui::Label*>()) {
            const QString caption = ui::stripAccessKey(l->caption());
            if (l->isVisible() && !caption.trimmed().isEmpty()) {
                // Stricter than cutTexts where the last letter leans out: a caption with an
                // advance of 60 and ink 63 wide passes there in a label of 61, but fails here.
                EXPECT_LE(QFontMetrics(l->font()).boundingRect(caption).width(), l->contentsRect().width())
                    << l->objectName().toStdString() << " '" << caption.toStdString() << "' is cut";
            }
        }
        closeEverything(dialogs);
    }
}

// The six document windows.
const char* const kDocumentCommands[] = {"mnuCustomersInvoices", "mnuCustomersReceipts", "mnuCustomersCreditMemos",
                                         "mnuPurchaseOrders",    "mnuVendorInvoices",    "mnuVendorReturns"};

TEST_F(ReadableTest, EverySearchBoxHasItsCaptionRightBesideIt)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    for (const char* command : kDocumentCommands) {
        SCOPED_TRACE(command);
        ui::Form* form = openOnTab(QString::fromLatin1(command), 2);
        ASSERT_NE(form, nullptr);
        auto* page = form->findChild<QWidget*>(QStringLiteral("FrameSearch"));
        ASSERT_TRUE(page && page->isVisible());
        int boxes = 0;
        // A box belongs to the search if its name ends in "Search" and it is a text or combo box;
        // the test on the type keeps frames and inner parts out.
        for (QWidget* box : page->findChildren<QWidget*>()) {
            if (!box->objectName().endsWith(QLatin1String("Search"))
                || !(qobject_cast<ui::TextBox*>(box) || qobject_cast<ui::ComboBox*>(box)))
                continue;
            ++boxes;
            SCOPED_TRACE(box->objectName().toStdString());
            // The caption is found by name: the box's own name with "Label" added. A new search
            // box needs a label named that way, or the test stops here.
            auto* label = page->findChild<ui::Label*>(box->objectName() + QStringLiteral("Label"));
            ASSERT_NE(label, nullptr) << "no caption";
            ASSERT_TRUE(label->isVisible());
            const QString text = ui::stripAccessKey(label->caption());
            EXPECT_FALSE(text.trimmed().isEmpty());
            // Where the caption's text ends and the box begins, on the page.
            const QRect l(label->mapTo(page, QPoint(0, 0)), label->size());
            const QRect b(box->mapTo(page, QPoint(0, 0)), box->size());
            // A right-aligned text ends at the label's right edge; any other is taken to start at
            // the left edge and to end after its own width. A label at 100 with a text 60 wide
            // ends at 160, so a box at 168 leaves a gap of 8, within the 0 to 16 allowed.
            const int textEnd = (label->alignment() & Qt::AlignRight)
                ? l.left() + label->contentsRect().right()
                : l.left() + label->contentsRect().left() + advance(label->font(), text);
            EXPECT_GE(b.left() - textEnd, 0) << "the caption runs into the box";
            EXPECT_LE(b.left() - textEnd, 16) << "a gap of " << b.left() - textEnd << " px";
            // The middle of the label has to fall between the top and the bottom of the box, so
            // small differences in height do not matter.
            EXPECT_TRUE(b.top() <= l.center().y() && l.center().y() <= b.bottom()) << "not on the box's row";
        }
        // Guards against a page on which no box matched the name rule, where the loop would have
        // checked nothing.
        EXPECT_GE(boxes, 11);
        closeEverything(dialogs);
    }
}

TEST_F(ReadableTest, TheDateButtonIsASmallSquareBesideTheDate)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    for (const char* command : kDocumentCommands) {
        SCOPED_TRACE(command);
        ui::Form* form = openOnTab(QString::fromLatin1(command), 1);
        ASSERT_NE(form, nullptr);
        auto* date = form->findChild<ui::TextBox*>(QStringLiteral("TextDateCreated"));
        auto* button = form->findChild<ui::CommandButton*>(QStringLiteral("CommandDateCreated"));
        ASSERT_TRUE(date && button);
        ASSERT_TRUE(button->isVisible());
        // At most one and a half times the height of the date box: beside a box 22 high the button
        // may be 33 wide.
        EXPECT_LE(button->width(), date->height() * 3 / 2) << "button " << button->width() << " px, box "
                                                           << date->width() << "x" << date->height();
        EXPECT_GT(date->width(), 2 * button->width());
        // The date box must still hold a full date of eight characters, with the 6 pixels to spare
        // that cutTexts asks for.
        EXPECT_GE(date->contentsRect().width(), advance(date->font(), QStringLiteral("12/28/88")) + 6);
        const QRect d(date->mapTo(form, QPoint(0, 0)), date->size());
        const QRect b(button->mapTo(form, QPoint(0, 0)), button->size());
        // QRect::right() is the last column inside the rectangle. A date box from 100 with width
        // 70 ends at 169, so the button may start anywhere from 170 to 185.
        EXPECT_TRUE(b.left() > d.right() && b.left() - d.right() <= 16) << "not beside the date";
        closeEverything(dialogs);
    }
}

TEST_F(ReadableTest, EachMessageButtonNamesItsOwnDocuments)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    // In the order of kDocumentCommands, since one index picks both the window and its text. A
    // command added or moved there has to be matched here.
    const QStringList tips = {QStringLiteral("Edit Custom Message on Invoices"),
                              QStringLiteral("Edit Custom Message on Receipts"),
                              QStringLiteral("Edit Custom Message on Credit Memos"),
                              QStringLiteral("Edit Custom Message on Purchase Orders"),
                              QStringLiteral("Edit Custom Message on Vendor Invoices"),
                              QStringLiteral("Edit Custom Message on Vendor Returns")};
    for (int i = 0; i < tips.size(); ++i) {
        SCOPED_TRACE(kDocumentCommands[i]);
        ui::Form* form = openOnTab(QString::fromLatin1(kDocumentCommands[i]), 1);
        ASSERT_NE(form, nullptr);
        auto* button = form->findChild<ui::CommandButton*>(QStringLiteral("CommandMessage"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), tips.at(i));
        closeEverything(dialogs);
    }
}

// The card-file lists show every column at the opening size; a page of
// one column of boxes stands on the left; a group's title on a page stands
// clear of the window's edge.
TEST_F(ReadableTest, ListsFitTheirGridAndPagesKeepTheirBoxesAndTitlesInPlace)
{
    execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName, ItemNumber, Description, UnitPrice, "
                           "Category, Account) VALUES ('0000000001', 'Bolt', 'B-1', 'Steel bolt', '2,480.50', "
                           "'Hardware', '            501 Purchases')"));
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    for (const char* command : {"mnuCustomersList", "mnuVendorITems", "mnuVendorsList", "mnuEmployees"}) {
        SCOPED_TRACE(command);
        main().menuItem(QString::fromLatin1(command))->trigger();
        qm::test::flushDeletes();
        ui::Form* form = activeForm();
        ASSERT_NE(form, nullptr);
        auto* list = form->findChild<ui::DataGrid*>(QStringLiteral("DataGrid1"));
        ASSERT_NE(list, nullptr);
        // Lets the layout and the column widths settle before the scroll range is read.
        QApplication::processEvents();
        // The range is asked for rather than whether the bar is visible: a maximum of 0 means that
        // the columns fit, even where a bar is kept hidden.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "columns behind a scroll bar";
        closeEverything(dialogs);
    }

    ui::Form* items = openOnTab(QStringLiteral("mnuInventoryItems"), 1);
    ASSERT_NE(items, nullptr);
    auto* name = items->findChild<QWidget*>(QStringLiteral("TextItemName"));
    ASSERT_NE(name, nullptr);
    // The name box has to begin in the left third: in a form 900 wide, before 300.
    EXPECT_LT(name->mapTo(items, QPoint(0, 0)).x(), items->width() / 3) << "the boxes stand in the right half";
    closeEverything(dialogs);

    ui::Form* company = openOnTab(QStringLiteral("mnuTaxInformation"), 1);
    ASSERT_NE(company, nullptr);
    auto* federal = company->findChild<QWidget*>(QStringLiteral("FrameTaxInformation"));
    ASSERT_NE(federal, nullptr);
    EXPECT_GE(federal->mapTo(company, QPoint(0, 0)).x(), 4) << "the title against the window's edge";
    closeEverything(dialogs);
}

TEST_F(ReadableTest, MainWindowOpensAsLargeAsTheScreenAllows)
{
    // The size at opening can be seen only when the main window is first created in the process.
    // After another test it already exists, with the 1280 x 1024 that startAsAdministrator() gives
    // it.
    if (MDIMain::hasInstance())
        GTEST_SKIP() << "the main window opened in an earlier test of this process";
    SweepDialogs dialogs;
    // Only start() is called, because startAsAdministrator() would set a size of its own.
    start();
    const QRect room = main().screen()->availableGeometry();
    // The frame of a maximized window can reach past the available area by its borders, so that
    // state is accepted without comparing rectangles.
    EXPECT_TRUE(room.contains(main().frameGeometry()) || main().isMaximized());
    // width() leaves out the window's frame, so nine tenths are asked for and not the full room:
    // on a screen with 1920 available, at least 1728.
    EXPECT_GE(main().width(), room.width() * 9 / 10);
    EXPECT_GE(main().height(), room.height() * 9 / 10);
}

} // namespace
