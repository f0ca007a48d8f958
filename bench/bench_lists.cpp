// Document list benchmark.
//
//   cmake --build build --target bench_lists -j3
//   QT_QPA_PLATFORM=offscreen ./build/bench_lists [runs] [invoices] [folder]
//
// Makes a company of 50,000 invoices (or the number given) in a temporary
// folder (or the one given, where it stays) and times the invoice window's list of every date: from the pick
// until the window shows its first screen of rows, and until every row is in
// its list.
// Then a scroll through the whole list, a screen at a time. Every figure is
// a median of the runs.
#include "app/mdimain.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/money.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "sales/frminvoices.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

qint64 median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void generate(sqlite3* db, int invoices)
{
    static const char* const customers[] = {"Acme Tool Co", "Bay Cafe", "Harbor Marine Supply",
                                            "Kessler & Daughters Bakery", "North Ridge Veterinary Clinic",
                                            "Pine Street Dental Group", "Riverside Auto Body"};
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    const int prepared = sqlite3_prepare_v2(db,
                       "INSERT INTO Invoices (strNumber, Invoice, DateSort, DateCreated, CustomerName, Address, "
                       "City, StateProvince, PostalCode, SubTotal, SalesTax, TotalAmnt, TotalPaid, TotalDue) "
                       "VALUES (?, ?, ?, ?, ?, '100 Main Street', 'Springfield', 'IL', '62701', ?, ?, ?, ?, '0.00')",
                       -1, &st, nullptr);
    if (prepared != SQLITE_OK) {
        std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    const QDate start(2021, 1, 1);
    for (int i = 1; i <= invoices; ++i) {
        const QDate d = start.addDays(i * 5 * 365 / invoices);
        const qint64 cents = 500 + (i * 7919) % 500000;
        const QString sub = qm::Money::fromRaw(cents * 100).toMoneyText();
        const QString tax = qm::Money::fromRaw(cents * 7).toMoneyText();
        const QString total = qm::Money::fromRaw(cents * 107).toMoneyText();
        const QList<QByteArray> values = {
            QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("I-%1").arg(i).toUtf8(),
            d.toString(QStringLiteral("yyyyMMdd")).toUtf8(),
            d.toString(QStringLiteral("MM/dd/yy")).toUtf8(),
            QByteArray(customers[i % 7]),
            sub.toUtf8(),
            tax.toUtf8(),
            total.toUtf8(),
            total.toUtf8(),
        };
        for (int k = 0; k < values.size(); ++k)
            sqlite3_bind_text(st, k + 1, values[k].constData(), int(values[k].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(db));
            std::exit(2);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const int invoices = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 50000;

    QTemporaryDir temp;
    const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : temp.path();
    const QDir dir(folder);
    qm::files::setProgramFolder(folder);
    const QString dbPath = dir.filePath(QStringLiteral("DB.mdb"));
    qm::files::remove(dbPath);
    if (!qm::database::createCompanyDatabase(dbPath).ok()) {
        std::fprintf(stderr, "no company made\n");
        return 2;
    }
    const qm::database::DsnWriteResult dsn = qm::database::writeDsnFile(dbPath, folder);
    qm::app::MDIMain::instance().ConnectString = qm::database::connectStringFor(dsn.dsnPath);
    {
        qm::data::Connection db = qm::data::Connection::open(qm::app::MDIMain::instance().ConnectString);
        generate(db.handle(), invoices);
    }

    // From the command until the window is painted with its first rows,
    // until every row is in its list, and a scroll through them all.
    std::vector<qint64> firstScreen, allRows, scroll;
    int rows = 0;
    QElapsedTimer t;
    for (int r = 0; r < runs; ++r) {
        // The window opens on this month; the list of every date is picked.
        auto& w = qm::ui::instance<qm::sales::frmInvoices>();
        w.showForm();
        QApplication::processEvents();
        qm::ui::DataGrid* grid = w.DataGrid1;
        const int all = w.ComboTime->listTexts().indexOf(QStringLiteral("List All"));
        t.restart();
        w.ComboTime->setListIndex(all);
        grid->window()->repaint();
        QApplication::processEvents();
        firstScreen.push_back(t.nsecsElapsed());
        while (w.headerRecordset().isReadingRest() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        rows = grid->model()->rowCount();
        allRows.push_back(t.nsecsElapsed());

        QScrollBar* bar = grid->verticalScrollBar();
        t.restart();
        for (int v = bar->minimum(); v <= bar->maximum(); v += bar->pageStep()) {
            bar->setValue(v);
            grid->viewport()->repaint();
        }
        scroll.push_back(t.nsecsElapsed());
        qm::ui::closeAll();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("invoice list, %d rows: first screen %.0f ms, every row listed %.0f ms; "
                "scrolled through %.0f ms (medians of %d runs)\n",
                rows, median(firstScreen) / 1e6, median(allRows) / 1e6,
                median(scroll) / 1e6, runs);
    return 0;
}
