// Payroll while its save waits for another workstation's lock, reached over
// the accessibility bus as a screen reader's user reaches it: a box's text
// set there during the wait is answered during it, then taken as typed once
// the wait is over (and stored by the next save), or refused with the box
// locked by the refused save; what the box shows is what is stored.
#include "app/defaultcache.h"
#include "bus_shell.h"

#include "payroll/frmpayroll.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"
#include "support/qstring_print.h"
#include "support/write_lock.h"

#include <QMdiSubWindow>
#include <QPointer>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

constexpr int kPayrollWaitMs = 2000;
const QString kEditsText = QStringLiteral("Changes will be saved to Bank Transactions.");
const QString kEditsTitle = QStringLiteral("Paycheck Edits");

struct Case {
    const char* box;    // its column
    const char* given;  // set over the bus
    const char* stored; // as the save stores it
    bool lockGoes;      // the other workstation lets go once the text came
};

class PayrollOverTheBus : public BusShellTest, public ::testing::WithParamInterface<Case> {
protected:
    // A paycheck of one week on show, its notes typed and not saved yet.
    payroll::frmPayroll& paycheckOnShow()
    {
        execute(QStringLiteral("INSERT INTO Employees (strNumber, LastName, FirstName, MiddleName, Active, "
                               "MarriageStat, Allowances, HourlyRate) VALUES "
                               "('0000000009', 'Smith', 'John', ' ', 'Yes', 'Single', '1', '10.00')"));
        LoadDefaultArray(connectString);
        // A week is taxed by its table.
        EXPECT_TRUE(files::writeLines(dir.filePath(QStringLiteral("TaxTable.txt")),
                                      {QStringLiteral("01/01/2026"), QStringLiteral("FICA|SSTax|0.062"),
                                       QStringLiteral("FICA|MedTax|0.0145"), QStringLiteral("FedWith|Weekly|60.00"),
                                       QStringLiteral("FedWith|Single|Weekly|0|99999|0|0.10")}));
        main().menuItem(QStringLiteral("mnuPayroll"))->trigger();
        qm::test::flushDeletes();
        auto& w = ui::instance<payroll::frmPayroll>();
        qm::test::fitMainWindow(w);
        w.ListEmployees->setListIndex(0);
        dialogs_->expect(QStringLiteral("A New Paycheck will be Created.\r\nDo you want to a new paycheck?"),
                         QStringLiteral("New Paycheck"), ui::vbOK);
        qm::test::clickThroughWindow(w.CommandCreate);
        w.ComboBankAccount->setFocus();
        w.ComboBankAccount->setListIndex(0);
        for (auto [box, text] : {std::pair{w.TextDateFrom, "7/1/26"}, {w.TextDateTo, "7/7/26"}, {w.TextNotes, "week"}}) {
            qm::test::clickThroughWindow(box);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        }
        return w;
    }
    QString stored(const char* column)
    {
        const data::QueryResult r =
            query(QStringLiteral("SELECT %1 FROM Paychecks").arg(QString::fromLatin1(column)));
        return r.isEmpty() ? QString() : r.rows.first().first().toString();
    }
};

TEST_P(PayrollOverTheBus, ATextSetDuringTheSavesWaitIsAnsweredThenAndStoredAsShown)
{
    const Case c = GetParam();
    LockWaitsOf waits(kPayrollWaitMs);
    QPointer<payroll::frmPayroll> w = &paycheckOnShow();
    auto* box = qobject_cast<ui::TextBox*>(w->boundControl(QString::fromLatin1(c.box)));
    ASSERT_NE(box, nullptr);
    const QString before = box->text();
    startClient();
    ASSERT_TRUE(client_.find(QStringLiteral("box"), w->subWindow()->windowTitle(), QStringLiteral("text"),
                             spokenName(box)))
        << client_.lines().join(u'\n').toStdString();

    qm::test::WriteLock lock(dbPath);
    noteAnswerDuringWait(lock, c.lockGoes);
    AtWaitStart edit([&] {
        client_.send({QStringLiteral("settext"), QStringLiteral("box"), QString::fromLatin1(c.given)});
    });
    dialogs_->expect(kEditsText, kEditsTitle, ui::vbOK);
    if (!c.lockGoes)
        dialogs_->expect(ui::kLockedMessage, QStringLiteral("Database Locked"), ui::vbOK,
                         ui::vbOKOnly + ui::vbInformation);
    qm::test::clickThroughWindow(w->CommandEnterSave);
    expectAnsweredDuringWait(kPayrollWaitMs);
    if (HasFatalFailure())
        return;
    const QString shown = box->text();
    EXPECT_EQ(shown, c.lockGoes ? QString::fromLatin1(c.given) : before);
    EXPECT_EQ(stored("Notes"), c.lockGoes ? QStringLiteral("week") : QStringLiteral(" "));

    // The other workstation is done; saved again, what is shown is stored.
    lock.release();
    dialogs_->expect(kEditsText, kEditsTitle, ui::vbOK);
    qm::test::clickThroughWindow(w->CommandEnterSave);
    EXPECT_TRUE(dialogs_->allAnswered()) << dialogs_->shown().join(u'\n').toStdString();
    EXPECT_EQ(dialogs_->unexpectedCount(), 0) << dialogs_->shown().join(u'\n').toStdString();
    EXPECT_EQ(stored(c.box), c.lockGoes ? QString::fromLatin1(c.stored) : before);
    EXPECT_EQ(stored("Notes"), QStringLiteral("week"));
}

INSTANTIATE_TEST_SUITE_P(Boxes, PayrollOverTheBus,
                         ::testing::Values(Case{"Bonus", "25", "25.00", true},
                                           Case{"City", "Helena", "Helena", false}),
                         [](const auto& info) {
                             return std::string(info.param.box) + (info.param.lockGoes ? "_LockGoes" : "_Locked");
                         });

} // namespace
