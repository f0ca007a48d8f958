// Several workstations on one company file, as a small office uses it.
//
//   cmake --build build --target bench_soak -j3
//   ./build/bench_soak [workstations] [documents] [folder]
//
// Makes a company in a temporary folder (or the one given) and starts, each
// as a process of its own: the workstations (4 unless given), which share
// the documents (200 unless given) and type each as a new invoice through
// the real invoice window (offscreen, key and mouse events), saving by a
// click on the list tab and clicking it again while a save is refused; one
// that holds the write lock in bursts (7 s of every 15 s); and one that
// rebuilds the journal and backs the company up, again and again. Once the
// workstations are done it reads the company file and prints how many
// invoices were typed, how many of them are missing (lost), stored not as
// typed (changed: another number, another note, other items) and how many
// invoices hold nothing at all (blank), and the longest time a
// workstation's event loop did not turn.
#include "app/defaultcache.h"
#include "app/mdimain.h"
#include "backup/backupwriter.h"
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "ledger/journalbuilder.h"
#include "platform/application.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "platform/usformat.h"
#include "sales/frminvoices.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace {

using qm::sales::frmInvoices;

constexpr int kBurstMs = 7000;
constexpr int kBurstEveryMs = 15000;

QString stopPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("stop")); }
bool stopped(const QString& folder) { return QFile::exists(stopPath(folder)); }
QString connectString(const QString& folder)
{
    return qm::database::connectStringFor(QDir(folder).filePath(QStringLiteral("DB.dsn")));
}

// Answers every box as a user in a hurry does: OK to go on, Yes to save
// again; counts the refusals.
class HurriedUser : public qm::ui::Dialogs {
public:
    int locked = 0;
    int otherBoxes = 0;
    QStringList seen;

protected:
    qm::ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        if (title == QStringLiteral("Database Locked"))
            ++locked;
        else if ((style & 7) != qm::ui::vbOKCancel)
            ++otherBoxes, seen << title + QStringLiteral(": ") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        switch (style & 7) {
        case qm::ui::vbYesNoCancel:
        case qm::ui::vbYesNo:
            return qm::ui::vbYes;
        default:
            return qm::ui::vbOK;
        }
    }
    std::optional<QString> showInput(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<qm::ui::FileChoice> showOpen(const qm::ui::FileRequest&) override { return std::nullopt; }
    std::optional<qm::ui::FileChoice> showSave(const qm::ui::FileRequest&) override { return std::nullopt; }
};

void typeCell(qm::ui::DataGrid* grid, const QString& field, const QString& text, const QString& next)
{
    auto* model = grid->gridModel();
    const QModelIndex at = model->index(0, model->columnIndex(field));
    grid->setCurrentIndex(at);
    grid->edit(at);
    QApplication::processEvents();
    if (!grid->editor())
        return;
    grid->editor()->selectAll();
    QTest::keyClicks(grid->editor(), text);
    grid->setCurrentIndex(model->index(0, model->columnIndex(next)));
    QApplication::processEvents();
}

// A user's pace between two boxes.
constexpr int kBetweenBoxesMs = 150;

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One workstation: documents first..last, one line each into its log:
// tag|number shown at New|number shown at the save|quantity|price|saved.
int workstation(const QString& folder, int id, int first, int last)
{
    qm::files::setProgramFolder(folder);
    qm::app::MDIMain& main = qm::app::MDIMain::instance();
    main.ConnectString = connectString(folder);
    qm::app::LoadDefaultArray(main.ConnectString);
    HurriedUser user;
    qm::ui::setDialogs(&user);
    QFile log(QDir(folder).filePath(QStringLiteral("ws%1.txt").arg(id)));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 2;
    QTextStream out(&log);

    // The longest time the event loop did not turn, lock waits included.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = 0, longest = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - lastTurn);
        lastTurn = clock.elapsed();
    });
    turns.start(5);

    frmInvoices& w = qm::ui::instance<frmInvoices>();
    w.showForm();
    qm::test::showActive(*w.window());
    qm::test::fitMainWindow(w);
    for (int n = first; n <= last; ++n) {
        const QString tag = QStringLiteral("D%1").arg(n);
        const int quantity = 1 + n % 9;
        const int price = 10 + n % 90;
        qm::test::clickThroughWindow(w.CommandNew);
        // A New refused under the lock is clicked again, as a user would.
        for (int again = 0; again < 20 && w.TabStrip1->selectedIndex() != 1; ++again) {
            pause(300);
            qm::test::clickThroughWindow(w.CommandNew);
        }
        const QString atNew = w.TextInvoice->text();
        pause(kBetweenBoxesMs);
        qm::test::typeOver(w.TextPONumber, tag);
        pause(kBetweenBoxesMs);
        qm::test::typeOver(w.TextNotes, tag);
        pause(kBetweenBoxesMs);
        typeCell(w.DataGrid2, QStringLiteral("Description"), tag, QStringLiteral("ItemName"));
        pause(kBetweenBoxesMs);
        typeCell(w.DataGrid2, QStringLiteral("Quantity"), QString::number(quantity), QStringLiteral("ItemName"));
        pause(kBetweenBoxesMs);
        typeCell(w.DataGrid2, QStringLiteral("UnitPrice"), QString::number(price), QStringLiteral("ItemName"));
        pause(kBetweenBoxesMs);
        const QString atSave = w.TextInvoice->text();
        qm::test::clickTab(w.TabStrip1, 0);
        for (int again = 0; again < 20 && w.TabStrip1->selectedIndex() != 0; ++again) {
            pause(300);
            qm::test::clickTab(w.TabStrip1, 0);
        }
        const bool saved = w.TabStrip1->selectedIndex() == 0 && !w.hasRefusedEdits();
        out << tag << '|' << atNew << '|' << atSave << '|' << quantity << '|' << price << '|' << (saved ? 1 : 0)
            << '\n';
        out.flush();
    }
    for (const QString& s : user.seen)
        out << "#box|" << s << '\n';
    out << "#locked|" << user.locked << '\n';
    out << "#longest|" << longest << '\n';
    w.unload();
    return 0;
}

// Another workstation's long saves: the write lock held in bursts.
int locker(const QString& folder)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath(QStringLiteral("DB.mdb"))).constData(), &db,
                        SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(db, 10000);
    int bursts = 0;
    QThread::msleep(1000);
    while (!stopped(folder)) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            continue;
        ++bursts;
        QThread::msleep(kBurstMs);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        QThread::msleep(kBurstEveryMs - kBurstMs);
    }
    sqlite3_close(db);
    std::printf("lock bursts: %d\n", bursts);
    return 0;
}

// The office's other work: the journal rebuilt and the company backed up.
int rebuilder(const QString& folder)
{
    qm::files::setProgramFolder(folder);
    const QString connect = connectString(folder);
    const QString journal = QDir(folder).filePath(QStringLiteral("GJ.txt"));
    const QString backup = QDir(folder).filePath(QStringLiteral("backup.txt"));
    int rebuilds = 0, backups = 0, failed = 0;
    while (!stopped(folder)) {
        try {
            const auto r = qm::ledger::rebuildJournal(connect, journal);
            r.ok ? ++rebuilds : ++failed;
        } catch (const std::exception&) {
            ++failed;
        }
        try {
            const auto b = qm::backup::writeBackupFile(connect, backup);
            b.error.isEmpty() ? ++backups : ++failed;
        } catch (const std::exception&) {
            ++failed;
        }
        QThread::msleep(500);
    }
    qm::ledger::waitForJournalOnDisk();
    std::printf("journal rebuilds: %d, backups: %d, refused by the lock: %d\n", rebuilds, backups, failed);
    return 0;
}

struct Typed {
    QString atNew, atSave;
    int quantity = 0, price = 0;
    bool saved = false;
};

int check(const QString& folder, int workstations)
{
    std::map<QString, Typed> typed;
    int refusals = 0, longest = 0;
    for (int id = 0; id < workstations; ++id) {
        QFile log(QDir(folder).filePath(QStringLiteral("ws%1.txt").arg(id)));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!log.atEnd()) {
            const QStringList f = QString::fromUtf8(log.readLine()).trimmed().split(u'|');
            if (f.value(0) == QStringLiteral("#locked"))
                refusals += f.value(1).toInt();
            else if (f.value(0) == QStringLiteral("#longest"))
                longest = std::max(longest, f.value(1).toInt());
            else if (f.value(0) == QStringLiteral("#box"))
                std::printf("  workstation %d was told: %s\n", id, qPrintable(f.value(1)));
            else if (f.size() == 6)
                typed[f[0]] = {f[1], f[2], f[3].toInt(), f[4].toInt(), f[5] == QStringLiteral("1")};
        }
    }
    qm::data::Connection db = qm::data::Connection::open(connectString(folder));
    int lost = 0, changed = 0, notSaved = 0;
    for (const auto& [tag, t] : typed) {
        if (!t.saved)
            ++notSaved;
        const auto header = db.query(QStringLiteral("SELECT strNumber, Invoice, Notes FROM Invoices WHERE PONumber = ?"),
                                     {tag});
        if (header.rows.isEmpty()) {
            ++lost;
            continue;
        }
        const QString number = header.rows[0][0].toString();
        const auto items = db.query(QStringLiteral("SELECT Description, Quantity, UnitPrice FROM InvoiceItems "
                                                   "WHERE InvoiceNumber = ? AND Description <> ' '"),
                                    {number});
        const bool asTyped = header.rows.size() == 1 && header.rows[0][1].toString() == t.atNew
                             && t.atSave == t.atNew && header.rows[0][2].toString() == tag && items.rows.size() == 1
                             && items.rows[0][0].toString() == tag
                             && items.rows[0][1].toString().toDouble() == t.quantity
                             && qm::us::ccur(items.rows[0][2].toString()) == qm::Money::fromUnits(t.price);
        if (!asTyped)
            ++changed;
    }
    const int blank = db.query(QStringLiteral("SELECT count(*) FROM Invoices i WHERE trim(coalesce(PONumber, '')) = '' "
                                              "AND NOT EXISTS (SELECT 1 FROM InvoiceItems t WHERE t.InvoiceNumber = "
                                              "i.strNumber AND trim(coalesce(t.Description, '')) <> '')"))
                          .rows[0][0]
                          .toInt();
    std::printf("invoices typed: %d, lost: %d, changed: %d, blank: %d (given up unsaved: %d; "
                "\"Database Locked\" shown: %d)\n",
                int(typed.size()), lost, changed, blank, notSaved, refusals);
    std::printf("longest time a workstation's event loop did not turn: %d ms\n", longest);
    return lost + changed + blank == 0 ? 0 : 1;
}

int run(int workstations, int documents, const QString& folder)
{
    const QString dbPath = QDir(folder).filePath(QStringLiteral("DB.mdb"));
    qm::files::remove(dbPath);
    QFile::remove(stopPath(folder));
    if (!qm::database::createCompanyDatabase(dbPath).ok()) {
        std::fprintf(stderr, "no company made\n");
        return 2;
    }
    qm::database::writeDsnFile(dbPath, folder);
    {
        qm::data::Connection db = qm::data::Connection::openFile(dbPath);
        db.execute(QStringLiteral("INSERT INTO Customers (strNumber, CustomerName) VALUES ('0000000001', 'Acme Supply')"));
        db.execute(QStringLiteral("INSERT INTO Items (strNumber, ItemName, UnitPrice) VALUES ('0000000001', 'Widget', '19.99')"));
    }
    const QString self = QCoreApplication::applicationFilePath();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    auto start = [&](const QStringList& args) {
        auto* p = new QProcess;
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedOutputChannel);
        p->start(self, args);
        return p;
    };
    QElapsedTimer t;
    t.start();
    QProcess* lock = start({QStringLiteral("--locker"), folder});
    QProcess* work = start({QStringLiteral("--rebuilder"), folder});
    QList<QProcess*> stations;
    for (int id = 0; id < workstations; ++id) {
        const int first = 1 + id * documents / workstations;
        const int last = (id + 1) * documents / workstations;
        stations << start({QStringLiteral("--workstation"), folder, QString::number(id), QString::number(first),
                           QString::number(last)});
    }
    for (QProcess* p : stations)
        p->waitForFinished(-1);
    QFile stop(stopPath(folder));
    stop.open(QIODevice::WriteOnly);
    stop.close();
    lock->waitForFinished(-1);
    work->waitForFinished(-1);
    std::printf("%d workstations, %d documents: %.0f s\n", workstations, documents, t.elapsed() / 1000.0);
    return check(folder, workstations);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qm::ui::Application app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    const QString role = args.value(1);
    if (role == QStringLiteral("--workstation"))
        return workstation(args.value(2), args.value(3).toInt(), args.value(4).toInt(), args.value(5).toInt());
    if (role == QStringLiteral("--locker"))
        return locker(args.value(2));
    if (role == QStringLiteral("--rebuilder"))
        return rebuilder(args.value(2));
    const int workstations = argc > 1 ? std::max(1, args.value(1).toInt()) : 4;
    const int documents = argc > 2 ? std::max(1, args.value(2).toInt()) : 200;
    QTemporaryDir temp;
    const QString folder = argc > 3 ? args.value(3) : temp.path();
    QDir().mkpath(folder);
    return run(workstations, documents, folder);
}
