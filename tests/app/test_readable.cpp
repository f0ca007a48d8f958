// Every window the menus and the toolbar open, looked at as it opens on a
// 1280 x 1024 main window: no caption, header or amount may be cut short.
#include "every_window.h"
#include "platform/datagrid.h"
#include "shell_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <optional>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// Prompts on the way are not what this test is about: each is answered
// with the choice that goes on (Yes to a new document, else No / OK) and
// kept for the failure message.
class SweepDialogs : public ShellDialogs {
protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        seen << title + QStringLiteral(": ") + text;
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

public:
    QStringList seen;
};

bool looksLikeMoneyOrDate(const QString& text)
{
    static const QRegularExpression money(QStringLiteral("^\\(?-?\\$?[0-9][0-9,]*\\.[0-9]{2}\\)?$"));
    static const QRegularExpression date(QStringLiteral("^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}$"));
    const QString t = text.trimmed();
    return money.match(t).hasMatch() || date.match(t).hasMatch();
}

int advance(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// "window / control: 'text' needs N, has M" for every visible text cut short.
QStringList cutTexts(QWidget* window, const QString& windowName)
{
    QStringList cuts;
    auto report = [&](QWidget* w, const QString& text, int need, int have) {
        if (need > have)
            cuts << QStringLiteral("%1 / %2: '%3' needs %4, has %5")
                        .arg(windowName, w->objectName(), text)
                        .arg(need)
                        .arg(have);
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible() || w->width() <= 0)
            continue;
        QStyle* style = w->style();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap() || !label->pixmap().isNull())
                continue;
            QString text;
            if (auto* l = qobject_cast<ui::Label*>(label))
                text = ui::stripAccessKey(l->caption());
            else if (!Qt::mightBeRichText(label->text()))
                text = label->text();
            const int have = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
            for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
                report(w, line, advance(label->font(), line), have);
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            const QString text = ui::stripAccessKey(button->text());
            if (text.isEmpty())
                continue;
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            report(w, text, advance(button->font(), text) + icon + 4, button->width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            const QString text = ui::stripAccessKey(b->text());
            if (text.isEmpty())
                continue;
            const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            report(w, text, advance(b->font(), text) + indicator, b->width());
        } else if (auto* table = qobject_cast<QTableView*>(w)) {
            QAbstractItemModel* model = table->model();
            if (!model)
                continue;
            QHeaderView* header = table->horizontalHeader();
            const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
            for (int c = 0; c < model->columnCount(); ++c) {
                if (table->isColumnHidden(c))
                    continue;
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                if (header->isVisible())
                    report(header, caption, advance(header->font(), caption) + headerMargin, header->sectionSize(c));
                for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
                    const QString cell = model->index(r, c).data().toString();
                    if (looksLikeMoneyOrDate(cell))
                        report(table, caption + QStringLiteral(" ") + cell, advance(table->font(), cell) + cellMargin,
                               table->columnWidth(c));
                }
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (looksLikeMoneyOrDate(edit->text()))
                report(w, edit->text(), advance(edit->font(), edit->text()) + 6,
                       edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right());
        }
    }
    return cuts;
}

class ReadableTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        registered_.emplace();
        seedSmallCompany();
    }

    void TearDown() override
    {
        ShellTest::TearDown();
        registered_.reset();
    }

    // The amounts and dates of a small company, wide enough to show a cut.
    void seedSmallCompany()
    {
        execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName, Address1, City, StateProvince, "
                               "PostalCode, PhoneMain) VALUES ('0000000001', 'Acme Supply', '100 Main Street', "
                               "'Springfield', 'IL', '62701', '(217) 555-1212')"));
        execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, ItemNumber, Description, UnitPrice) VALUES "
                               "('0000000001', 'Widget', 'W-100', 'Steel widget', '1,250.00'), "
                               "('0000000002', 'Gasket', 'G-200', 'Rubber gasket', '89.95')"));
        execute(QStringLiteral("INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, "
                               "Address, City, PostalCode, SubTotal, TotalAmnt, TotalPaid, TotalDue) VALUES "
                               "('0000000001', 'I-1', '20260701', '07/01/26', 'Acme Supply', '100 Main Street', "
                               "'Springfield', '62701', '15,269.85', '16,363.74', '5,000.00', '11,363.74')"));
        execute(QStringLiteral("INSERT INTO InvoiceItems (InvoiceNumber, strNumber, DateSort, DateItem, ItemName, "
                               "ItemNumber, Description, Quantity, UnitPrice, Amount) VALUES "
                               "('0000000001', '0000000001', '20260701', '07/01/26', 'Widget', 'W-100', "
                               "'Steel widget', '12', '1,250.00', '15,000.00'), "
                               "('0000000001', '0000000002', '20260701', '07/01/26', 'Gasket', 'G-200', "
                               "'Rubber gasket', '3', '89.95', '269.85')"));
    }

    // Logged in as the administrator in a main window of 1280 x 1024.
    void startAsAdministrator()
    {
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        main().showNormal();
        main().setGeometry(0, 0, 1280, 1024);
        QApplication::processEvents();
    }

    // Menu items that open something, in menu order; the session, exit,
    // edit and window commands are not windows.
    QList<QAction*> windowCommands()
    {
        static const QStringList skipped = {
            QStringLiteral("mnuLogIn"),         QStringLiteral("mnuLogOut"),          QStringLiteral("mnuExit"),
            QStringLiteral("mnuEdit"),          QStringLiteral("mnuWindow"),          QStringLiteral("mnuDefaultsUpdate"),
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

    // The windows open now, MDI children and windows of their own alike.
    static QList<QWidget*> openWindows()
    {
        QList<QWidget*> out;
        for (ui::Form* f : ui::loadedForms())
            if (f->isVisible())
                out << f;
        return out;
    }

    void closeEverything(SweepDialogs& dialogs)
    {
        (void)dialogs;
        if (ui::hasInstance<frmLoadDefaults>())
            ui::instance<frmLoadDefaults>().prgLoad->setValue(100);
        main().closeChildWindows();
        qm::test::flushDeletes();
    }

    std::optional<qm::test::EveryWindowRegistered> registered_;
};

TEST_F(ReadableTest, NoWindowFromTheMenusOrToolbarCutsItsTexts)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);

    QStringList cuts;
    int looked = 0;
    auto lookAtOpenWindows = [&](const QString& command) {
        QApplication::processEvents();
        for (QWidget* w : openWindows()) {
            ++looked;
            cuts << cutTexts(w, command + QStringLiteral(" > ") + w->windowTitle());
        }
        closeEverything(dialogs);
    };
    for (QAction* command : windowCommands()) {
        command->trigger();
        qm::test::flushDeletes();
        lookAtOpenWindows(command->objectName());
    }
    for (const char* button : {"CommandTextEditor", "CommandCalculator"}) {
        ui::CommandButton* b = main().toolbarButton(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr);
        b->Click();
        qm::test::flushDeletes();
        lookAtOpenWindows(QString::fromLatin1(button));
    }
    EXPECT_GE(looked, 45) << "windows looked at";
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
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    QApplication::processEvents();
    auto* items = sub->widget()->findChild<ui::DataGrid*>(QStringLiteral("DataGrid2"));
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->isVisible());
    ASSERT_GE(items->model()->rowCount(), 2);
    const QStringList cuts = cutTexts(sub->widget(), QStringLiteral("Invoices File/Edit"));
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(QLatin1Char('\n')).toStdString();
    closeEverything(dialogs);
}

// "grid: 'cell' is not right-aligned" for every amount of a grid that is
// drawn from its left edge.
QStringList moneyNotRightAligned(ui::DataGrid* grid, const QString& where)
{
    static const QRegularExpression money(QStringLiteral("^\\(?-?\\$?[0-9][0-9,]*\\.[0-9]{2}\\)?$"));
    QStringList wrong;
    QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex i = model->index(r, c);
            const QString cell = i.data().toString().trimmed();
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
    struct Window {
        const char* command;
        const char* headerTable; // "" for an item list
        const char* displayColumn;
        const char* partyColumn;
        const char* itemTable;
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
    execute(QStringLiteral("INSERT INTO VendorItems (strNumber, ItemName, ItemNumber, Description, UnitPrice) "
                           "VALUES ('0000000001', 'Bolt', 'B-1', 'Steel bolt', '2,480.50')"));
    for (const Window& w : windows) {
        const QString header = QString::fromLatin1(w.headerTable);
        if (header.isEmpty() || header == QStringLiteral("Invoices"))
            continue;
        execute(QStringLiteral("INSERT INTO %1 (strNumber, %2, DateSort, DateCreated, %3, SubTotal, TotalAmnt) "
                               "VALUES ('0000000001', 'D-1', '20260701', '07/01/26', 'Acme Supply', "
                               "'15,269.85', '16,363.74')")
                    .arg(header, QString::fromLatin1(w.displayColumn), QString::fromLatin1(w.partyColumn)));
        execute(QStringLiteral("INSERT INTO %1 (%2, strNumber, DateSort, DateItem, ItemName, Description, "
                               "Quantity, UnitPrice, Amount) VALUES ('0000000001', '0001', '20260701', "
                               "'07/01/26', 'Widget', 'Steel widget', '12', '1,250.00', '15,000.00')")
                    .arg(QString::fromLatin1(w.itemTable), QString::fromLatin1(w.itemLink)));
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
        ASSERT_GE(list->model()->rowCount(), 1);
        QStringList wrong = moneyNotRightAligned(list, QStringLiteral("list"));
        int amounts = 0;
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
        for (ui::DataGrid* grid : sub->widget()->findChildren<ui::DataGrid*>())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c) && grid->gridModel()->isColumnMoney(c))
                    ++seen;
        EXPECT_GE(seen, amounts + 1);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
        closeEverything(dialogs);
    }
}

TEST_F(ReadableTest, ChildWindowsOpenInsideTheMainWindowAndKeepTheirSizeWhenTiled)
{
    SweepDialogs dialogs;
    startAsAdministrator();
    closeEverything(dialogs);
    QMdiArea* area = main().mdiArea();
    const QStringList commands = {QStringLiteral("mnuCustomersInvoices"), QStringLiteral("mnuPurchaseOrders"),
                                  QStringLiteral("mnuVendorInvoices"), QStringLiteral("mnuPayroll"),
                                  QStringLiteral("mnuRegisterReconcile")};
    for (const QString& name : commands) {
        SCOPED_TRACE(name.toStdString());
        main().menuItem(name)->trigger();
        qm::test::flushDeletes();
        QMdiSubWindow* sub = area->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
            << "frame at " << sub->x() << "," << sub->y() << " size " << sub->width() << "x" << sub->height()
            << " in an area of " << area->viewport()->width() << "x" << area->viewport()->height();
    }
    main().menuItem(QStringLiteral("mnuWindowTileVert"))->trigger();
    QApplication::processEvents();
    for (QMdiSubWindow* sub : area->subWindowList()) {
        QWidget* form = sub->widget();
        SCOPED_TRACE(form->objectName().toStdString());
        EXPECT_GE(form->width(), form->minimumSizeHint().width());
        EXPECT_GE(form->height(), form->minimumSizeHint().height());
    }
    closeEverything(dialogs);
}

TEST_F(ReadableTest, MainWindowOpensAsLargeAsTheScreenAllows)
{
    if (MDIMain::hasInstance())
        GTEST_SKIP() << "the main window opened in an earlier test of this process";
    SweepDialogs dialogs;
    start();
    const QRect room = main().screen()->availableGeometry();
    EXPECT_TRUE(room.contains(main().frameGeometry()) || main().isMaximized());
    EXPECT_GE(main().width(), room.width() * 9 / 10);
    EXPECT_GE(main().height(), room.height() * 9 / 10);
}

} // namespace
