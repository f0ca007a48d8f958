// A vendor document closed every way a user closes it (its own close box,
// Window > Close All, Log Out, the main window's close as the window system
// gives it on Alt+F4), clean, with edits not yet saved, and after a save
// refused for a row without an account: each click answers, edits pending
// are asked about, Cancel keeps everything, and nothing is lost unasked.
#include "every_window_shell.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOptionTitleBar>

#include "forms/transactionform.h"
#include "purchasing/frmvendorinvoices.h"
#include "purchasing/frmvendorreturns.h"

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

enum class ClosePath { CloseBox, CloseAll, LogOut, MainClose };
enum class Edits { Clean, Unsaved, Refused };

const char* pathName(ClosePath p)
{
    switch (p) {
    case ClosePath::CloseBox: return "CloseBox";
    case ClosePath::CloseAll: return "CloseAll";
    case ClosePath::LogOut: return "LogOut";
    case ClosePath::MainClose: return "MainClose";
    }
    return "";
}

const char* editsName(Edits e)
{
    switch (e) {
    case Edits::Clean: return "Clean";
    case Edits::Unsaved: return "Unsaved";
    case Edits::Refused: return "Refused";
    }
    return "";
}

// A click on the menu, then on its item, as a user gives them.
void clickMenuItem(QMenuBar* bar, QAction* item)
{
    QMenu* menu = nullptr;
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            menu = m;
    ASSERT_NE(menu, nullptr);
    qm::test::clickAt(bar, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(menu->isVisible());
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    QApplication::processEvents();
}

// The close button of the frame's title bar where the frame paints it: the
// pointer moved onto it first, then pressed and released there.
void clickCloseButton(QMdiSubWindow* sub)
{
    QStyleOptionTitleBar opt;
    opt.initFrom(sub);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = sub->windowFlags();
    opt.titleBarState = sub->windowState();
    opt.text = sub->windowTitle();
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
    opt.rect = QRect(border, border, sub->width() - 2 * border, height);
    const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
    ASSERT_TRUE(box.isValid());
    ASSERT_EQ(sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, box.center(), sub),
              QStyle::SC_TitleBarCloseButton);
    QWidget* top = sub->window();
    QTest::mouseMove(top->windowHandle(), sub->mapTo(top, box.center() + QPoint(-20, 6)));
    QTest::mouseMove(top->windowHandle(), sub->mapTo(top, box.center()));
    qm::test::clickAt(sub, box.center());
}

struct Case {
    const char* window; // as the menus open it
    ClosePath path;
    Edits edits;
};

class DocumentClosing : public EveryWindowShellTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        EveryWindowShellTest::SetUp();
        execute(QStringLiteral("INSERT INTO Vendors (strNumber, CompanyName) VALUES ('0000000001', 'Bolt Supply')"));
        dialogs_.emplace();
        start();
        logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
        qm::test::flushDeletes();
    }

    void TearDown() override
    {
        dialogs_.reset();
        EveryWindowShellTest::TearDown();
    }

    forms::TransactionForm* document() const
    {
        for (ui::Form* f : ui::loadedForms())
            if (auto* d = qobject_cast<forms::TransactionForm*>(f))
                return d;
        return nullptr;
    }

    QString table() const
    {
        return QLatin1String(GetParam().window) == QLatin1String("frmVendorInvoices") ? QStringLiteral("VendorInvoices")
                                                                                      : QStringLiteral("VendorReturns");
    }

    QString storedNotes()
    {
        const data::QueryResult r = query(QStringLiteral("SELECT Notes FROM %1").arg(table()));
        return r.rows.isEmpty() ? QStringLiteral("<none>") : r.text(0, QStringLiteral("Notes"));
    }

    void closeBy(ClosePath path, forms::TransactionForm* w)
    {
        switch (path) {
        case ClosePath::CloseBox: clickCloseButton(w->subWindow()); break;
        case ClosePath::CloseAll:
            clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuWindowClose")));
            break;
        case ClosePath::LogOut: clickMenuItem(main().menuBar(), main().menuItem(QStringLiteral("mnuLogOut"))); break;
        case ClosePath::MainClose: main().close(); break;
        }
        qm::test::flushDeletes();
    }

    void expectSessionEnds(ClosePath path)
    {
        if (path == ClosePath::LogOut || path == ClosePath::MainClose)
            dialogs_->expect(QStringLiteral("User Log Off\r\nTime In: 2:05:07 PM\r\nTime Out: 2:05:07 PM"),
                             QStringLiteral("Log Out"), ui::vbOK, ui::vbOKOnly + ui::vbInformation);
    }

    void expectWentOn(ClosePath path)
    {
        EXPECT_EQ(main().isVisible(), path != ClosePath::MainClose);
        EXPECT_EQ(main().isLoggedIn(), path == ClosePath::CloseBox || path == ClosePath::CloseAll);
    }

    std::optional<ShellDialogs> dialogs_;
};

} // namespace

TEST_P(DocumentClosing, AsksWherePendingAnswersEveryClickLosesNothing)
{
    const Case c = GetParam();
    ShellDialogs& dialogs = *dialogs_;
    ASSERT_TRUE(openWindow(QString::fromLatin1(c.window), OpenKind::SingleCascade));
    QPointer<forms::TransactionForm> w = document();
    ASSERT_TRUE(w);
    qm::test::fitMainWindow(*w);
    if (c.edits != Edits::Clean) {
        dialogs.expect(w->spec().newLine1 + QStringLiteral("\r\n") + w->spec().newLine2, w->spec().newTitle, ui::vbOK);
        qm::test::clickThroughWindow(w->CommandNew);
        ASSERT_EQ(w->frontPage(), w->FrameFile);
        ASSERT_TRUE(qm::test::pickByKeys(w->findChild<ui::ComboBox*>(QStringLiteral("ComboVendorName")),
                                         QStringLiteral("Bolt Supply")));
        ui::DataGrid* grid = w->DataGrid2;
        const auto typeCell = [grid, &w](const char* field, const QString& text) {
            qm::test::clickCell(grid, 0, w->itemRecordset().fieldIndex(QLatin1String(field)));
            qm::test::typeKeys(grid, text);
            qm::test::keyThroughWindow(Qt::Key_Return);
        };
        typeCell("Quantity", QStringLiteral("2"));
        typeCell("UnitPrice", QStringLiteral("15"));
        if (c.edits == Edits::Unsaved)
            typeCell("Account", QStringLiteral("501"));
        // The note last: still being typed when the window is closed.
        qm::test::typeOver(w->TextNotes, QStringLiteral("call first"));
        if (c.edits == Edits::Refused) {
            dialogs.expect(QStringLiteral("Row 1 has an amount but no account of the chart: nothing was saved.\r\n"
                                          "Please select a valid Account Description"),
                           QStringLiteral("Chart of Accounts"), ui::vbOK);
            qm::test::clickTab(w->TabStrip1, 0);
            ASSERT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            ASSERT_TRUE(w->hasRefusedEdits());
        }
    }

    if (c.edits == Edits::Refused) {
        // Asked at once, and again at the next try after Cancel: everything
        // stays as typed, the session and the program too.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbCancel,
                           ui::vbYesNoCancel + ui::vbExclamation);
            closeBy(c.path, w);
            EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
            ASSERT_TRUE(w && !w->isUnloaded());
            EXPECT_EQ(w->TextNotes->text(), QStringLiteral("call first"));
            EXPECT_EQ(w->findChild<ui::ComboBox*>(QStringLiteral("ComboVendorName"))->text(),
                      QStringLiteral("Bolt Supply"));
            EXPECT_EQ(w->DataGrid2->gridModel()
                          ->index(0, w->itemRecordset().fieldIndex(QStringLiteral("Amount")))
                          .data()
                          .toString(),
                      QStringLiteral("30.00"));
            EXPECT_TRUE(main().isVisible());
            EXPECT_TRUE(main().isLoggedIn());
        }
        // No: the user lets the edits go, and the path goes on.
        dialogs.expect(ui::kRefusedEditsText, ui::kRefusedEditsTitle, ui::vbNo);
    }
    expectSessionEnds(c.path);
    closeBy(c.path, w);
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join(u'\n').toStdString();
    EXPECT_TRUE(!w || w->isUnloaded()) << "the window closed";
    expectWentOn(c.path);
    // Edits not yet saved are stored by the close; refused ones were let go.
    EXPECT_EQ(storedNotes(), c.edits == Edits::Unsaved ? QStringLiteral("call first")
                             : c.edits == Edits::Refused ? QStringLiteral(" ")
                                                         : QStringLiteral("<none>"));
}

namespace {

std::vector<Case> closingCases()
{
    std::vector<Case> out;
    for (const char* window : {"frmVendorInvoices", "frmVendorReturns"})
        for (ClosePath p : {ClosePath::CloseBox, ClosePath::CloseAll, ClosePath::LogOut, ClosePath::MainClose})
            for (Edits e : {Edits::Clean, Edits::Unsaved, Edits::Refused})
                out.push_back({window, p, e});
    return out;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Table, DocumentClosing, ::testing::ValuesIn(closingCases()), [](const auto& info) {
    return QString::fromLatin1(info.param.window).mid(3).toStdString() + pathName(info.param.path)
           + editsName(info.param.edits);
});
