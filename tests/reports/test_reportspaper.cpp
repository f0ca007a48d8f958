// The sales and purchase reports on paper: picked, calculated and printed
// from their windows, then printed from the printout window to a PDF on
// Letter and on A4, line for line as the printout shows them.
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/forms.h"
#include "platform/ui_helpers.h"
#include "print/frmrtf.h"
#include "reports/reportswindows.h"
#include "reports_data.h"
#include "support/printed_pdf.h"
#include "support/scripted_dialogs.h"
#include "support/whole_books.h"

using namespace qm::reports;

namespace {

// Drives a report window as a user would and compares the PDF pages with the lines on screen. One
// window of type W serves the whole list: a report is picked, calculated and printed, and the
// printout window this opens is put on both papers and closed before the next one. The fixture
// supplies the sample company and the fixed day, and checks the database after each test.
template <class W>
void printEachReport(const QStringList& reports)
{
    qm::test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    W& w = qm::ui::createNew<W>();
    w.showForm();
    qm::test::fitMainWindow(w);
    w.DTPicker1->setValue(QDate(2006, 1, 1));
    w.DTPicker2->setValue(QDate(2006, 4, 30));
    for (const QString& report : reports) {
        SCOPED_TRACE(report.toStdString());
        ASSERT_TRUE(qm::test::pickFromList(w.ComboReports, report));
        qm::test::clickThroughWindow(w.CommandCalculate);
        qm::test::clickThroughWindow(w.CommandPrint);
        // The printout just opened is taken to be the last loaded form. The cast and the caption
        // check catch a different window or the printout of another report.
        auto* printout = qobject_cast<qm::print::frmRTF*>(qm::ui::loadedForms().last());
        ASSERT_NE(printout, nullptr);
        ASSERT_EQ(printout->caption(), report);
        for (const QPageSize& paper : {QPageSize(QPageSize::Letter), QPageSize(QPageSize::A4)}) {
            SCOPED_TRACE(paper.key().toStdString());
            const auto printed =
                qm::test::printToPdfByKeys(*printout, paper, dir.filePath(paper.key() + ".pdf"));
            ASSERT_FALSE(printed.pages.isEmpty());
            // The comparison returns an empty text on a match and otherwise a description, which
            // the failure message then shows.
            EXPECT_EQ(qm::test::plainPagesFollow(printed.pages, qm::test::shownLines(*printout)), "");
        }
        printout->rtfData->setEdited(false);
        printout->unload();
        // The main window must be active again before the next round clicks through the report
        // window.
        qm::test::showActive(qm::app::MDIMain::instance());
    }
    // Windows are closed and pending deletes run before the dialogs are checked, so a dialog
    // raised while closing counts too.
    qm::ui::closeAll();
    qm::test::flushDeletes();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.shown().join('\n').toStdString();
}

struct ReportsOnPaper : ::testing::Test {
    qm::test::FixedToday today{QDate(2006, 4, 20)};
    qm::test::ReportsCompany company;

    void SetUp() override
    {
        qm::test::showActive(qm::app::MDIMain::instance());
        qm::test::addSalesSample(company);
        qm::test::addPurchaseSample(company);
    }
    void TearDown() override { qm::test::expectWholeBooks(company.dbPath); }
};

TEST_F(ReportsOnPaper, SalesReportsPrintLineForLine)
{
    // The names must equal the entries of the list box and the captions of the printouts exactly.
    printEachReport<frmReportsSales>({"Aged Receivables", "Customer Activity", "Sales by Item Category",
                                      "Sales by Item", "Sales by Salesperson", "Sales by Customer",
                                      "Sales by Month", "Sales by Date", "Sales Taxes"});
}

TEST_F(ReportsOnPaper, PurchaseReportsPrintLineForLine)
{
    printEachReport<frmReportsVendors>({"Aged Payables", "Vendor Activity", "Purchases by Item Category",
                                        "Purchases by Item", "Purchases by Vendor", "Purchases by Month",
                                        "Purchases by Date"});
}

} // namespace
