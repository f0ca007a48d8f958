/*
 * Takes the general journal the whole way from entered rows to paper. Sixty two-line entries are
 * added to a test company, the journal file is rebuilt from them, and clicks on Calculate and
 * Print open the printout window. That printout is then printed to a PDF once for each paper size,
 * and its pages are held against the lines the window shows. The rebuild has to come after the
 * last added row and before Calculate.
 */
#include <QPageSize>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "forms/periodspicker.h"
#include "ledger/journalbuilder.h"
#include "ledger/reportwindows.h"
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"
#include "reportwindows_fixture.h"
#include "support/printed_pdf.h"
#include "support/scripted_dialogs.h"

using namespace qm::ledger;

namespace {

// The general journal as a new user prints it: Calculate, Print, and in the
// printout window Ctrl+P to a PDF, on Letter and on A4.
TEST(ReportOnPaper, TheGeneralJournalPrintsLineForLineOnLetterAndA4)
{
    qm::test::FixedToday today{QDate(2006, 2, 15)};
    qm::test::LedgerCompany company;
    qm::test::DefaultsWindowSpy defaults;
    qm::test::ScriptedDialogs dialogs;
    qm::test::showActive(qm::app::MDIMain::instance());
    company.addSample();
    for (int i = 0; i < 60; ++i) {
        const QString ref = QStringLiteral("GJ-%1").arg(100 + i);
        const QString day = QStringLiteral("200601%1").arg(10 + i % 20);
        // The part after the comma runs from 100 to 159, so it keeps three digits: i = 0 gives
        // 1,100.45 and i = 59 gives 6,159.45.
        const QString amount = QStringLiteral("%1,%2.45").arg(1 + i % 9).arg(100 + i);
        // Both rows of an entry carry one reference, while their numbers 100 + 2i and 101 + 2i
        // stay distinct across the loop.
        company.addJournalRow(QString::number(100 + 2 * i).rightJustified(10, '0'), day, ref,
                              "401 Sales Income", "Counter sale " + ref, "(" + amount + ")");
        company.addJournalRow(QString::number(101 + 2 * i).rightJustified(10, '0'), day, ref, "101 Cash",
                              "Counter sale " + ref, amount);
    }
    ASSERT_TRUE(rebuildJournal(company.connectString, JournalReportForm::journalPath()).ok);

    auto& w = qm::ui::createNew<frmGeneralJournalReport>();
    w.showForm();
    qm::test::fitMainWindow(w);
    w.periodPicker()->setDates({QDate(2006, 1, 1), QDate(2006, 2, 28)});
    qm::test::clickThroughWindow(w.CommandCalculate);
    qm::test::clickThroughWindow(w.CommandPrint);
    qm::print::frmRTF* printout = nullptr;
    for (qm::ui::Form* f : qm::ui::loadedForms())
        if (auto* d = qobject_cast<qm::print::frmRTF*>(f); d && !d->isUnloaded())
            printout = d;
    ASSERT_NE(printout, nullptr);
    ASSERT_GT(printout->text().count(QStringLiteral("\r\n")), 120);

    QTemporaryDir dir;
    for (const QPageSize& paper : {QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)}) {
        SCOPED_TRACE(paper.key().toStdString());
        const auto printed = qm::test::printToPdfByKeys(*printout, paper, dir.filePath(paper.key() + ".pdf"));
        ASSERT_GE(printed.pages.size(), 3);
        EXPECT_EQ(qm::test::plainPagesFollow(printed.pages, qm::test::shownLines(*printout)), "");
    }
    printout->rtfData->setEdited(false);
    qm::ui::closeAll();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
