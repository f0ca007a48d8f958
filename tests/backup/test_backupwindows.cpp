// The backup, restore and import windows driven as a user does, and the
// daily backup started by the main window's timer.
#include "app/mdimain.h"
#include "app/openers.h"
#include "app/frmhelp.h"
#include "app/scramble.h"
#include "backup/backupsettings.h"
#include "backup/backupwindows.h"
#include "backup/frmdbarchive.h"
#include "backup/frmdbimportqb.h"
#include "backup/frmdbrestore.h"
#include "backup/backupwriter.h"
#include "backup/restore.h"
#include "backup/runprogress.h"
#include "platform/savefailure.h"
#include "support/refusal.h"
#include "support/scripted_dialogs.h"
#include "support/write_lock.h"

#include "backup_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QTextBrowser>
#include <QFileInfo>
#include <QProgressBar>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>

namespace qm::backup::test {
namespace {

// The style of a plain notice: button set and icon are added into one number, and the scripted
// boxes compare that sum with what the window asked for.
const int kNotice = ui::vbOKOnly + ui::vbExclamation;
const QString kTimeMessage = QStringLiteral("Please Enter Recognizable Time.\r\nExample: 14:30 or 2:30 PM");
// Held as Unicode text. The file has it in Windows-1252, so tests that look at file bytes convert
// it first.
const QString kHeader = QStringLiteral("Quillmont Backup File \u00A9Orvane Inc.");

// Scripted boxes that also take one whose text ends in a cause the system
// reports: matched by title, icon and the start of the text.
class Boxes : public qm::test::ScriptedDialogs {
public:
    // Adds a box to the loose queue, for messages whose ending the test cannot know. The rest of
    // the text is kept in looseShown for a closer look.
    Boxes& expectStart(const QString& title, const QString& startsWith)
    {
        loose_.push_back({title, startsWith});
        return *this;
    }
    // The full texts of the loosely matched boxes in the order shown, for tests that also care how
    // such a message ends.
    QStringList looseShown;
    // Runs while a box is shown, before it is answered, as a real box runs
    // the event loop.
    std::function<void(const QString& text)> whileShown;
    // A loose expectation still waiting at the end is a failure; otherwise a run that failed
    // silently would pass. The fixture destroys the boxes in TearDown, and that is when this check
    // runs.
    ~Boxes() override
    {
        for (const auto& l : loose_)
            ADD_FAILURE() << "expected box never shown: " << l.first.toStdString() << ": " << l.second.toStdString();
    }

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        // Called for strict and loose boxes alike, and before the match, so the hook also sees a
        // box that nobody expected.
        if (whileShown)
            whileShown(text);
        // Only the front of the loose queue is looked at, so loose boxes must come in the order
        // they were announced. Anything that does not fit goes to the strict list of the base
        // class. The two queues know nothing of each other, so the order between a loose and a
        // strict box is not checked.
        if (!loose_.empty() && loose_.front().first == title && style == kNotice
            && text.startsWith(loose_.front().second)) {
            loose_.pop_front();
            looseShown << text;
            return ui::vbOK;
        }
        return ScriptedDialogs::showMessage(text, style, title);
    }

private:
    std::deque<std::pair<QString, QString>> loose_;
};

// What a run's bar showed, step by step, and what the window did meanwhile:
// a close asked for while the bar moves, and whether events posted then
// (as paint requests from the window system are) were handled before the
// run's closing message.
class RunWatch : public QObject {
public:
    // The bar as it stood at one change of value. Visibility and text are copied at that moment,
    // because by the time the test looks the bar may be hidden or its window gone.
    struct Step {
        int value;
        bool visible;
        QString text;
    };
    // Must be made before the run starts, since it learns of the run only through the bar's
    // signal. The watch is itself the context of the connection, so the connection ends when the
    // watch is destroyed.
    RunWatch(ui::Form& window, QProgressBar* bar) : window_(window), bar_(bar)
    {
        // valueChanged is sent only when the value really changes, so each step stands for a
        // movement of the bar and a repeated value leaves no entry.
        QObject::connect(bar, &QProgressBar::valueChanged, this, [this](int value) {
            steps << Step{value, bar_->isVisible(), bar_->format()};
            // The first movement marks the start of the run. Closing and posting are tried just
            // once, here, while the run is certainly in progress.
            if (steps.size() == 1) {
                running = true;
                // Asks for the close as the window's own close button would. unload tells whether
                // the window went, so false means the run held on to it.
                closeRefused = !window_.unload(ui::UnloadMode::ControlMenu);
                // A queued call waits until somebody handles events. If the run does so itself,
                // running is still true when the call arrives; if it is delivered only after
                // over(), it stores false and the test fails.
                QMetaObject::invokeMethod(
                    this, [this] { handledWhileRunning = running; }, Qt::QueuedConnection);
            }
        });
    }

    // The run's closing message ends the watch.
    void over() { running = false; }

    QList<Step> steps;
    // True from the bar's first movement until over(). It lets the posted call tell whether it was
    // handled during the run or only afterwards.
    bool running = false;
    bool closeRefused = false;
    bool handledWhileRunning = false;

    // The bar moved forward only, shown all along, through steps between its
    // ends, to the whole of `total` in `unit`.
    void expectWholeRun(qint64 total, const QString& unit) const
    {
        // Uses only the recorded steps and flags, never the window or the bar, so it can be called
        // after the run has closed its window. The ASSERT also guards the calls to last() below.
        ASSERT_FALSE(steps.isEmpty()) << "the bar never moved";
        // With just a start and an end the bar would have jumped; at least one value in between is
        // wanted.
        EXPECT_GT(steps.size(), 2) << "steps between the start and the end";
        for (qsizetype i = 0; i < steps.size(); ++i) {
            EXPECT_TRUE(steps.at(i).visible) << "step " << i;
            if (i > 0) {
                // Strictly greater: a bar that fell back, for instance because the total was
                // worked out again on the way, would fail here.
                EXPECT_GT(steps.at(i).value, steps.at(i - 1).value) << "step " << i;
            }
        }
        // The bar has a fixed scale up to 1000 whatever is counted, so the real total is checked
        // through the text on the next line.
        EXPECT_EQ(steps.last().value, 1000);
        EXPECT_EQ(steps.last().text, RunProgress::text(total, total, unit));
        EXPECT_TRUE(closeRefused) << "the window stays open while the run works";
        EXPECT_TRUE(handledWhileRunning) << "events were handled while the run worked";
    }

private:
    // Used by the signal handler alone. The window has to live as long as its bar still sends
    // changes.
    ui::Form& window_;
    QProgressBar* bar_;
};

// Fixture for the window tests: one company set as the main window's open company, the backup
// windows registered, and scripted boxes to answer the messages. The import and restore fixtures
// below build on it.
class BackupWindows : public BackupTest {
protected:
    // The run's question for a backup into `folder` at the test clock's time.
    static QString backupQuestion(const QString& folder)
    {
        // The expected name is the company's name without its blanks followed by the clock's date
        // and time: 15 March 2024, 09:30:05 gives 20240315093005. The clock stands still in the
        // tests, so the name can be written out in full.
        return QStringLiteral("Backup File: ") + folder
               + QStringLiteral("/AcmeTools,Inc.20240315093005.txt\r\nFile will be created.\r\n"
                                "Do you want to Backup Data to File?");
    }
    // Types the folder into its box and clicks the backup button, as a user does.
    static void backUpTo(frmDBArchive& w, const QString& folder)
    {
        // Goes through key and mouse events and not through setText and click, so focus changes
        // and the checks tied to them happen as they would for a user.
        qm::test::typeOver(w.TextDataFile, folder);
        qm::test::clickThroughWindow(w.CommandArchiveDatabase);
    }

    void SetUp() override
    {
        BackupTest::SetUp();
        company = makeCompany(QStringLiteral("DB"));
        company.blankFill();
        // The windows take the company from the main window, not from a parameter, so it has to be
        // in place before any of them opens.
        app::MDIMain::instance().ConnectString = company.connectString;
        app::DefaultArray = QStringList(20);
        // Entry 1 is where the name in the backup's file name comes from; its blanks are there to
        // show that they are dropped.
        app::DefaultArray[1] = QStringLiteral("Acme Tools, Inc.");
        app::DefaultArrayCount = 16;
        // open() asks for windows by their class name, which works only once they have been
        // registered.
        registerBackupWindows();
        boxes = std::make_unique<Boxes>();
    }

    void TearDown() override
    {
        // The order matters: windows are closed and really deleted while the boxes can still
        // answer. Only then do the boxes go, which reports the expected ones that were not shown,
        // and the base class cleans up last.
        ui::closeAll();
        qm::test::flushDeletes();
        boxes.reset();
        BackupTest::TearDown();
    }

    template <class T>
    T& open()
    {
        // A window of its own: the main window (the MDI host) is not shown here.
        ui::instance<T>().setTopLevel(true);
        // The class name carries its namespaces; section with -1 takes what follows the last
        // colon, so qm::backup::frmDBArchive becomes frmDBArchive, the name the windows are opened
        // by.
        EXPECT_TRUE(app::openWindow(QString::fromLatin1(T::staticMetaObject.className()).section(u':', -1),
                                    app::OpenKind::Single));
        // Fetched again after the opening, so the caller gets the window that is now in place.
        T& w = ui::instance<T>();
        qm::test::showActive(w);
        return w;
    }

    template <class T>
    bool isOpen() const
    {
        // A closed window is deleted later, through a posted event. Without carrying that out
        // first, a window that has just closed would still be counted as open.
        qm::test::flushDeletes();
        return ui::hasInstance<T>();
    }

    QString settingBytes(const QString& path) const { return QString::fromLatin1(readBytes(path)); }
    // The exact bytes of a settings file that holds value: scrambled, in Windows-1252, with
    // nothing before or after. Comparing whole files also catches a stray line end.
    static QByteArray settingFileOf(const QString& value) { return files::toCp1252(app::scrambled(value)); }

    QStringList backupsIn(const QString& folder) const
    {
        // Sorted by name, which for one company is also the order in time, since the names end in
        // date and time. Temporaries without the .txt ending and hidden files do not appear.
        return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    }

    Company company;
    std::unique_ptr<Boxes> boxes;
};

// ---- Backup window ------------------------------------------------------------------------

TEST_F(BackupWindows, TheFirstOpeningSavesTheProgramFolderLaterOnesShowTheSavedOne)
{
    // No folder has been saved yet at this point, so the window takes the program's folder and
    // stores it at once, without any button being pressed.
    frmDBArchive& w = open<frmDBArchive>();
    EXPECT_EQ(w.caption(), QStringLiteral("Database Backup"));
    // Its boxes keep the Edit menu off.
    qm::test::clickThroughWindow(w.TextTime);
    EXPECT_EQ(QApplication::focusWidget(), w.TextTime);
    EXPECT_FALSE(app::MDIMain::instance().editControlsEnabled());
    EXPECT_EQ(w.TextDataFile->text(), files::programFolder());
    EXPECT_EQ(w.lblHeaderText->caption(), QStringLiteral("Backup File Location"));
    EXPECT_EQ(w.TextTime->text(), QStringLiteral("Set Time"));
    EXPECT_EQ(readBytes(backupFolderSettingsPath()), settingFileOf(files::programFolder()));
    // The old window must be gone before the settings change; otherwise the next open() would hand
    // back the same window with its boxes already filled.
    w.unload();
    qm::test::flushDeletes();

    ASSERT_TRUE(writeSetting(backupFolderSettingsPath(), QStringLiteral("/srv/backups")));
    ASSERT_TRUE(writeSetting(backupTimeSettingsPath(), QStringLiteral("2:30 PM")));
    frmDBArchive& again = open<frmDBArchive>();
    // The caption tells the two cases apart: a folder proposed by the program, as above, or the
    // one saved last.
    EXPECT_EQ(again.lblHeaderText->caption(), QStringLiteral("Last Backup File Location"));
    EXPECT_EQ(again.TextDataFile->text(), QStringLiteral("/srv/backups"));
    EXPECT_EQ(again.TextTime->text(), QStringLiteral("2:30 PM"));
}

TEST_F(BackupWindows, TheFolderListNamesTheFolderItShows)
{
    frmDBArchive& w = open<frmDBArchive>();
    QDir(dir.path()).mkdir(QStringLiteral("deeper"));
    const struct {
        QString path;
        QString label;
    } cases[] = {{dir.filePath(QStringLiteral("deeper")), "Folder Location"}, {"/", "Drive Location"}};
    // Setting the path of the folder list must carry over to the text box, the caption and the
    // file list. The root is the one place called a drive here.
    for (const auto& c : cases) {
        w.dirListInput->setPath(c.path);
        EXPECT_EQ(w.TextDataFile->text(), c.path);
        EXPECT_EQ(w.lblHeaderText->caption(), c.label);
        EXPECT_EQ(w.filListInput->path(), c.path);
    }
}

TEST_F(BackupWindows, SetTimeStoresTheTimeAsTheShellReadsIt)
{
    frmDBArchive& w = open<frmDBArchive>();
    // What the user types and the form it is kept in: a 12-hour clock with AM or PM. The hour
    // after midnight stays 0, so 0:15 becomes 0:15 AM and not 12:15 AM.
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {"14:30", "2:30 PM"},
        {"2:30 pm", "2:30 PM"},
        {"0:15", "0:15 AM"},
        {"12:05 PM", "12:05 PM"},
        {"4/9/2007", "0:00 AM"}, // a date alone is midnight
    };
    for (const auto& c : cases) {
        w.TextTime->setText(c.typed);
        // The confirmation has a title of its own, different from the one of the refusal below,
        // and the boxes match titles exactly.
        boxes->expect(c.stored + QStringLiteral(" has been entered as time for daily backup."),
                      QStringLiteral("Database Archive"), ui::vbOK, kNotice);
        w.CommandSetTime->click();
        EXPECT_EQ(w.TextTime->text(), c.stored);
        // One scrambled value, no line end: what the main window reads at start.
        EXPECT_EQ(readBytes(backupTimeSettingsPath()), settingFileOf(c.stored)) << qPrintable(c.typed);
    }
    // The last good case stored 0:00 AM. The file must still hold just that after each of these,
    // which shows that a refused time does not overwrite the setting.
    for (const QString& bad : {QStringLiteral("half past two"), QStringLiteral(" "), QStringLiteral("25:00")}) {
        w.TextTime->setText(bad);
        boxes->expect(kTimeMessage, QStringLiteral("Database Backup"), ui::vbOK, kNotice);
        w.CommandSetTime->click();
        EXPECT_EQ(readBytes(backupTimeSettingsPath()), settingFileOf(QStringLiteral("0:00 AM"))) << "unchanged";
    }
}

TEST_F(BackupWindows, LeavingTheTimeBoxChecksIt)
{
    frmDBArchive& w = open<frmDBArchive>();
    w.TextTime->setFocus();
    w.TextTime->setText(QStringLiteral("soon"));
    boxes->expect(kTimeMessage, QStringLiteral("Database Backup"), ui::vbOK, kNotice);
    // The click takes the focus away from the time box, which sets off its check. Only one box is
    // expected, so a Set Time that ran as well would bring up a second message and fail.
    qm::test::clickThroughWindow(w.CommandSetTime);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_TRUE(w.TextTime->hasFocus()) << "the focus stays and Set Time does not run";
    EXPECT_FALSE(QFileInfo::exists(backupTimeSettingsPath()));

    // One blank passes the check, but Set Time refuses it.
    w.TextTime->setText(QStringLiteral(" "));
    boxes->expect(kTimeMessage, QStringLiteral("Database Backup"), ui::vbOK, kNotice);
    // Again a single box, but from the other place: leaving the field lets one blank pass, and the
    // button then finds that it is no time.
    qm::test::clickThroughWindow(w.CommandSetTime);
    EXPECT_FALSE(QFileInfo::exists(backupTimeSettingsPath()));
}

TEST_F(BackupWindows, TheBackupButtonRefusesFoldersItCannotUse)
{
    const QString previousCurrent = QDir::currentPath();
    // The folder a:x is given relative to the current folder, so that is moved into the test
    // folder, where a folder of this very name exists. It is thus refused for its name and not for
    // being missing.
    QDir::setCurrent(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("a:x"));
    const QString missing = QStringLiteral("WARNING: Folder does not exists.\r\nPlease select another Folder or Drive.");
    const QString floppy = QStringLiteral("WARNING: Backup will not save data to 3.5 Floppy (A:) Disk\r\n"
                                          "Please select another Folder or Drive.");
    const struct {
        QString folder;
        QString text;
        QString title;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing")), missing, "Folder does not exist."},
        {"a:x", floppy, "Cannot Backup to 3.5 Floppy (A:) Disk"},
        {QString(), missing, "Folder does not exist."},
    };
    frmDBArchive& w = open<frmDBArchive>();
    // The setting as the opening of the window left it. A refused folder must not replace it, or
    // the daily backup would go looking there.
    const QByteArray saved = readBytes(backupFolderSettingsPath());
    for (const auto& c : cases) {
        boxes->expect(c.text, c.title, ui::vbOK, kNotice);
        backUpTo(w, c.folder);
        EXPECT_TRUE(isOpen<frmDBArchive>()) << qPrintable(c.folder);
        EXPECT_EQ(readBytes(backupFolderSettingsPath()), saved) << qPrintable(c.folder);
    }
    QDir::setCurrent(previousCurrent);
}

// Awkward folder names: the backup goes into that very folder and the
// setting reads back as the folder typed, or the folder is refused at once,
// saying why, with nothing written.
TEST_F(BackupWindows, AFolderIsUsedAsNamedOrRefusedSayingWhy)
{
    // %1 takes the offending characters themselves, so the user can see what to change in the
    // name.
    const QString unkeptMessage =
        QStringLiteral("WARNING: The Backup Folder cannot be saved: its name holds characters the settings file "
                       "cannot keep (%1).\r\nPlease select another Folder or Drive.");
    // A filled unkept means that the folder is refused and lists the characters to be named; an
    // empty one means that the folder is used. In the first case only the last two characters are
    // listed, since the accented letters before them exist in Windows-1252.
    const struct {
        const char* what;
        QString name;
        QString unkept; // characters the settings file cannot keep; empty: used
    } cases[] = {
        {"outside Windows-1252", QStringLiteral("\u00DCn\u00EF \u682A\u5F0F"), QStringLiteral("\u682A\u5F0F")},
        {"a character outside the plane", QStringLiteral("x\U0001F600"), QStringLiteral("\U0001F600")},
        {"apostrophe", QStringLiteral("it's"), QString()},
        {"quote", QStringLiteral("say \"when\""), QString()},
        {"leading dash", QStringLiteral("-backups"), QString()},
        {"Windows-1252 letters and a backquote", QStringLiteral("\u00DCn\u00EF `x` \u20AC"), QString()},
    };
    const QString previousCurrent = QDir::currentPath();
    // The folder list opens on the current folder, so the folders made below can be picked from it
    // by name.
    QDir::setCurrent(dir.path());
    // Picked from the folder list, which opens on the current folder.
    const auto pickAndBackUp = [](frmDBArchive& w, const QString& name) {
        qm::test::doubleClickRow(w.dirListInput, name);
        qm::test::clickThroughWindow(w.CommandArchiveDatabase);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(dir.path()).mkdir(c.name));
        const QString folder = dir.filePath(c.name);
        frmDBArchive& w = open<frmDBArchive>();
        const QByteArray before = readBytes(backupFolderSettingsPath());
        // The refusal comes at once, before the question whether to back up: only the one notice
        // is expected. The window stays, so it is closed by hand for the next case to begin with a
        // new one.
        if (!c.unkept.isEmpty()) {
            boxes->expect(unkeptMessage.arg(c.unkept), QStringLiteral("Folder name cannot be saved."), ui::vbOK,
                          kNotice);
            pickAndBackUp(w, c.name);
            EXPECT_EQ(w.TextDataFile->text(), folder);
            EXPECT_TRUE(boxes->allAnswered());
            EXPECT_TRUE(isOpen<frmDBArchive>());
            EXPECT_EQ(readBytes(backupFolderSettingsPath()), before) << "the saved folder stays";
            EXPECT_TRUE(backupsIn(folder).isEmpty());
            ui::instance<frmDBArchive>().unload();
            continue;
        }
        boxes->expect(backupQuestion(folder), QStringLiteral("Backup Data"), ui::vbOK,
                      ui::vbOKCancel + ui::vbQuestion);
        boxes->expect(QStringLiteral("Backup is complete."), QStringLiteral("Backup Data Complete"), ui::vbOK, kNotice);
        pickAndBackUp(w, c.name);
        EXPECT_TRUE(boxes->allAnswered());
        // The file is looked for in the folder under the name made here. A name changed on the way
        // would have put the backup somewhere else.
        EXPECT_EQ(backupsIn(folder), QStringList{QStringLiteral("AcmeTools,Inc.20240315093005.txt")});
        // Read back through the program's own function, as the daily run gets it, which shows that
        // scrambling and code page keep the name intact.
        EXPECT_EQ(savedBackupFolder(), folder);
        // The daily backup and the window, opened again, use it too.
        EXPECT_EQ(currentBackupPath(QStringLiteral("Acme"), us::now()),
                  folder + QStringLiteral("/Acme20240315093005.txt"));
        // Opening the window again reads the setting anew; the new window is closed at once so
        // that the next case finds none.
        EXPECT_EQ(open<frmDBArchive>().TextDataFile->text(), folder);
        ui::instance<frmDBArchive>().unload();
    }
    QDir::setCurrent(previousCurrent);
}

TEST_F(BackupWindows, BackUpNowWritesTheFileAndClosesTheWindow)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    const QString file = folder + QStringLiteral("/AcmeTools,Inc.20240315093005.txt");

    frmDBArchive& w = open<frmDBArchive>();
    boxes->expect(backupQuestion(folder), QStringLiteral("Backup Data"), ui::vbOK, ui::vbOKCancel + ui::vbQuestion);
    boxes->expect(QStringLiteral("Backup is complete."), QStringLiteral("Backup Data Complete"), ui::vbOK, kNotice);
    // Blanks at both ends are typed on purpose. The question, the file and the setting must all
    // show the folder without them.
    backUpTo(w, QStringLiteral("  ") + folder + QStringLiteral(" "));
    EXPECT_FALSE(isOpen<frmDBArchive>());
    EXPECT_EQ(readBytes(backupFolderSettingsPath()), settingFileOf(folder)) << "saved without the blanks";
    ASSERT_EQ(backupsIn(folder), QStringList{QFileInfo(file).fileName()});
    EXPECT_TRUE(readBytes(file).startsWith(files::toCp1252(kHeader) + "\r\n"));
    // Guards against a file with a header and hardly anything else, which would pass the check
    // above.
    EXPECT_GT(readBytes(file).count("\r\n"), 100) << "the chart of accounts is in it";
}

TEST_F(BackupWindows, TheBarCountsTheRecordsWrittenWhileTheWindowStaysLiveAndOpen)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    const QString file = folder + QStringLiteral("/AcmeTools,Inc.20240315093005.txt");

    frmDBArchive& w = open<frmDBArchive>();
    EXPECT_FALSE(w.prgBackup->isVisible()) << "no bar before a run";
    // Placed between opening and clicking: the bar exists by now, and the run has not moved it
    // yet.
    RunWatch watch(w, w.prgBackup);
    // The hook fires for the question too, so it looks at the text. By the time of the last
    // message the window has been closed but its deletion is still pending, so the bar can be
    // asked whether it is visible.
    boxes->whileShown = [&](const QString& text) {
        if (text == QStringLiteral("Backup is complete.")) {
            watch.over();
            EXPECT_FALSE(w.prgBackup->isVisible()) << "the bar goes with the run";
        }
    };
    boxes->expect(backupQuestion(folder), QStringLiteral("Backup Data"), ui::vbOK, ui::vbOKCancel + ui::vbQuestion);
    boxes->expect(QStringLiteral("Backup is complete."), QStringLiteral("Backup Data Complete"), ui::vbOK, kNotice);
    backUpTo(w, folder);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_FALSE(isOpen<frmDBArchive>()) << "closed as every run ends";
    // Every line but the header, the opening and the closing line is a record.
    watch.expectWholeRun(linesOf(readBytes(file)).size() - 3, QStringLiteral("records"));
}

// The folder is saved before the question is asked, so a cancel keeps the new folder although no
// file is written. The window closes as it does after a finished backup.
TEST_F(BackupWindows, CancellingTheQuestionWritesNothingButKeepsTheFolder)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    frmDBArchive& w = open<frmDBArchive>();
    boxes->expect(backupQuestion(folder),
                  QStringLiteral("Backup Data"), ui::vbCancel, ui::vbOKCancel + ui::vbQuestion);
    backUpTo(w, folder);
    EXPECT_FALSE(isOpen<frmDBArchive>());
    EXPECT_TRUE(backupsIn(folder).isEmpty());
    EXPECT_EQ(readBytes(backupFolderSettingsPath()), settingFileOf(folder));
}

TEST_F(BackupWindows, AFailedBackupIsReportedNotCelebrated)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    // Points at a data source file that does not exist, so the backup fails when it opens the
    // company, after the user has agreed.
    app::MDIMain::instance().ConnectString = QStringLiteral("FILEDSN=") + dir.filePath(QStringLiteral("gone.dsn"));
    frmDBArchive& w = open<frmDBArchive>();
    boxes->expect(backupQuestion(folder),
                  QStringLiteral("Backup Data"), ui::vbOK, ui::vbOKCancel + ui::vbQuestion);
    // Only the beginning is fixed; what follows is the cause reported by the system. No box of
    // completion is expected, so one that appeared would fail the test.
    boxes->expectStart(QStringLiteral("Backup Data"), QStringLiteral("WARNING: Backup was not completed.\r\n"));
    backUpTo(w, folder);
    EXPECT_TRUE(backupsIn(folder).isEmpty()) << "no partial file";
}

// After closing its window the run still has a message to show. The test deletes the window and
// fills its memory during that message, so code that used the window afterwards would work on
// zeros and most likely crash.
TEST_F(BackupWindows, ConfirmingTheCompletionNeverTouchesTheClosedWindow)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    const QString question = backupQuestion(folder);
    // While "Backup is complete." is shown, the event loop deletes the
    // window the run closed, and what the box allocates takes its memory.
    bool deleted = false;
    std::vector<void*> reused;
    boxes->whileShown = [&](const QString& text) {
        if (text != QStringLiteral("Backup is complete."))
            return;
        // Carries out the pending deletions as a real box would through its event loop; a null
        // receiver means the objects of all windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(deleted) << "the run closed the window before its message";
        // Blocks of the window's own size are the likeliest to get the memory just freed. Sixteen
        // of them raise the chance, and they are kept until the run is over so that the memory
        // stays taken.
        for (int i = 0; i < 16; ++i) {
            void* block = ::operator new(sizeof(frmDBArchive));
            std::memset(block, 0, sizeof(frmDBArchive));
            reused.push_back(block);
        }
    };
    // A cancelled backup, then two backups in one session.
    for (const ui::MsgBoxResult answer : {ui::vbCancel, ui::vbOK, ui::vbOK}) {
        frmDBArchive& w = open<frmDBArchive>();
        deleted = false;
        // Connected anew in each round, because each round opens a new window and the connection
        // goes with the old one.
        QObject::connect(&w, &QObject::destroyed, [&] { deleted = true; });
        boxes->expect(question, QStringLiteral("Backup Data"), answer, ui::vbOKCancel + ui::vbQuestion);
        if (answer == ui::vbOK)
            boxes->expect(QStringLiteral("Backup is complete."), QStringLiteral("Backup Data Complete"), ui::vbOK,
                          kNotice);
        backUpTo(w, folder);
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_FALSE(isOpen<frmDBArchive>());
        for (void* block : reused)
            ::operator delete(block);
        reused.clear();
    }
    // One file after two good backups: the clock stands still, so both have the same name and the
    // second replaces the first.
    EXPECT_EQ(backupsIn(folder), QStringList{"AcmeTools,Inc.20240315093005.txt"});
}

TEST_F(BackupWindows, AFullDiskIsReportedByBothRunsAndLeavesNoFile)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    frmDBArchive& w = open<frmDBArchive>();
    boxes->expect(backupQuestion(folder),
                  QStringLiteral("Backup Data"), ui::vbOK, ui::vbOKCancel + ui::vbQuestion);
    // The cause after the first line depends on the system's words for the failed write, so only
    // the start is compared.
    boxes->expectStart(QStringLiteral("Backup Data"), QStringLiteral("WARNING: Backup was not completed.\r\n"));
    {
        // The cap is lifted as soon as the click returns, so the checks and the settings written
        // below are not affected by it.
        FileSizeLimit full(4096);
        backUpTo(w, folder);
    }
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_TRUE(backupsIn(folder).isEmpty()) << "no cut file";

    // The daily run writes through the same writer.
    app::MDIMain& main = app::MDIMain::instance();
    // Only the time has to be set for the daily run. Its folder was saved by the button above,
    // even though that backup failed.
    ASSERT_TRUE(writeSetting(backupTimeSettingsPath(), QStringLiteral("2:30 PM")));
    main.MDIForm_Load();
    // Set after the form's load, so that the daily run works with the test's company whatever the
    // load left there.
    main.ConnectString = company.connectString;
    app::DefaultArrayCount = 16;
    // Five seconds into the set minute, on a day no daily run has seen yet.
    us::setNow(QDateTime(QDate(2025, 7, 1), QTime(14, 30, 5)));
    boxes->expectStart(QStringLiteral("Database Backup"),
                       QStringLiteral("WARNING: Daily automatic Backup was not completed.\r\n"));
    {
        FileSizeLimit full(4096);
        main.Timer1_Timer();
    }
    EXPECT_TRUE(backupsIn(folder).isEmpty()) << "no cut file";
    // Looks at all files, hidden ones too, since a half-written temporary need not end in .txt.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary left behind";
}

TEST_F(BackupWindows, TheDailyBackupRunsInItsMinuteFromTheMainWindowsTimer)
{
    QDir(dir.path()).mkdir(QStringLiteral("daily"));
    const QString folder = dir.filePath(QStringLiteral("daily"));
    ASSERT_TRUE(writeSetting(backupTimeSettingsPath(), QStringLiteral("2:30 PM")));
    ASSERT_TRUE(writeSetting(backupFolderSettingsPath(), folder));

    app::MDIMain& main = app::MDIMain::instance();
    main.MDIForm_Load(); // reads the time, as at start-up
    ASSERT_EQ(main.backupTime(), QStringLiteral("2:30 PM"));
    main.ConnectString = company.connectString;
    app::DefaultArrayCount = 16;
    // Leaves no window open from the start-up, so the one opened below is the only one the run can
    // have closed.
    ui::closeAll();
    qm::test::flushDeletes();
    // Start-up left nobody logged in; a user with the Administration menu opens the window.
    qm::test::AdministratorRights administrator;

    // The window open at that moment is closed by the run.
    open<frmDBArchive>();
    // Each entry is a tick of the timer and the files there should be after it. One second early
    // does nothing; 14:30:05 writes a file; 14:30:50 is the same minute and 14:31:00 too late; the
    // next day at 14:30:01 adds a second file.
    const struct {
        QDateTime now;
        QStringList files;
    } ticks[] = {
        {QDateTime(QDate(2025, 6, 2), QTime(14, 29, 59)), {}},
        {QDateTime(QDate(2025, 6, 2), QTime(14, 30, 5)), {"AcmeTools,Inc.20250602143005.txt"}},
        {QDateTime(QDate(2025, 6, 2), QTime(14, 30, 50)), {"AcmeTools,Inc.20250602143005.txt"}}, // once a minute
        {QDateTime(QDate(2025, 6, 2), QTime(14, 31, 0)), {"AcmeTools,Inc.20250602143005.txt"}},
        {QDateTime(QDate(2025, 6, 3), QTime(14, 30, 1)),
         {"AcmeTools,Inc.20250602143005.txt", "AcmeTools,Inc.20250603143001.txt"}},
    };
    for (const auto& t : ticks) {
        us::setNow(t.now);
        // Called directly, so the test needs no real waiting; the moment comes from the clock set
        // just before.
        main.Timer1_Timer();
        EXPECT_EQ(backupsIn(folder), t.files) << qPrintable(t.now.toString());
        if (!t.files.isEmpty()) {
            // Checked from the first backup on. Before that the window opened above is rightly
            // still there.
            EXPECT_FALSE(isOpen<frmDBArchive>());
        }
    }
    const QString last = folder + QStringLiteral("/AcmeTools,Inc.20250603143001.txt");
    EXPECT_TRUE(readBytes(last).startsWith(files::toCp1252(kHeader) + "\r\n"));

    // Without a saved folder it does nothing and says nothing.
    QFile::remove(backupFolderSettingsPath());
    us::setNow(QDateTime(QDate(2025, 6, 4), QTime(14, 30, 0)));
    main.Timer1_Timer();
    // Still the two files from before, and no box was announced, so a message would fail the test
    // as well.
    EXPECT_EQ(backupsIn(folder).size(), 2);
    EXPECT_FALSE(isOpen<frmDBArchive>()) << "the daily run never opens the window";

    // A folder that went away is reported: silence would hide missing backups.
    ASSERT_TRUE(writeSetting(backupFolderSettingsPath(), dir.filePath(QStringLiteral("gone"))));
    // A new day again: within a day already served the tick would do nothing, and the missing
    // folder would not be noticed.
    us::setNow(QDateTime(QDate(2025, 6, 5), QTime(14, 30, 0)));
    boxes->expectStart(QStringLiteral("Database Backup"),
                       QStringLiteral("WARNING: Daily automatic Backup was not completed.\r\n"));
    main.Timer1_Timer();
}

// ---- Restore window ------------------------------------------------------------------------

class RestoreWindow : public BackupWindows {
protected:
    void SetUp() override
    {
        BackupWindows::SetUp();
        company.insert(QStringLiteral("Customers"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                                     {QStringLiteral("CustomerName"), QStringLiteral("Backed Up")}});
        backupFile = dir.filePath(QStringLiteral("DB20240315093005.txt"));
        ASSERT_TRUE(writeBackupFile(company.connectString, backupFile).ok);
        // From here the books differ from the file in two ways: a changed row that a restore must
        // bring back, and a new vendor that it must remove.
        company.execute(QStringLiteral("UPDATE Customers SET CustomerName = 'Changed Since'"));
        company.insert(QStringLiteral("Vendors"), {{QStringLiteral("strNumber"), QStringLiteral("0000000001")},
                                                   {QStringLiteral("CompanyName"), QStringLiteral("New Vendor")}});
    }

    // Announces the question that each press of the restore button begins with. It has to be
    // called before the click, once per click.
    void confirm(ui::MsgBoxResult answer)
    {
        boxes->expect(QStringLiteral("Data will be restored.\r\nDo you want to restore data?"),
                      QStringLiteral("Restore Backup Data"), answer, ui::vbOKCancel + ui::vbQuestion);
    }

    QString backupFile;
};

TEST_F(RestoreWindow, RestoringAGoodFileReplacesTheBooksAndCloses)
{
    frmDBRestore& w = open<frmDBRestore>();
    EXPECT_EQ(w.caption(), QStringLiteral("Database Restore"));
    // The box starts with a prompt instead of a path. A click without choosing a file therefore
    // looks for a file of that name, which another test covers.
    EXPECT_EQ(w.TextDateFile->text(), QStringLiteral("Enter Data Filer Location"));
    w.TextDateFile->setText(backupFile);
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("Archived Data has been restored to Database."), QStringLiteral("Database Restore"),
                  ui::vbOK, kNotice);
    w.CommandRestoreDatabase->click();
    EXPECT_FALSE(isOpen<frmDBRestore>());
    EXPECT_EQ(company.rows(QStringLiteral("SELECT CustomerName FROM Customers")), (QList<QStringList>{{"Backed Up"}}));
    // The vendor was added after the backup. Its table is emptied although the file has no vendor
    // to put in.
    EXPECT_EQ(company.count(QStringLiteral("Vendors")), 0);
}

// Another workstation holding the company file: backup, restore and import
// each say so in the program's own words (SQLite's and the file's path go
// to the log only), and change nothing.
TEST_F(RestoreWindow, UnderALockEachRunSaysSoInTheProgramsOwnWords)
{
    QDir(dir.path()).mkdir(QStringLiteral("backups"));
    const QString folder = dir.filePath(QStringLiteral("backups"));
    const QString iifFile = dir.filePath(QStringLiteral("export.IIF"));
    ASSERT_TRUE(writeBytesTo(iifFile, "!HDR\tPROD\r\n!CUST\tNAME\r\nCUST\tSmith\t\r\n"));
    // Taken before the lock is set, because the exclusive lock would keep this reading out as
    // well.
    const Snapshot before = company.tables();
    // A lock is said in the same words, under the same title, wherever it
    // stops a run.
    const int kLockNotice = ui::vbOKOnly + ui::vbInformation;
    qm::test::WriteLock lock(company.dbPath, qm::test::WriteLock::Exclusive);

    frmDBArchive& backup = open<frmDBArchive>();
    // The question still appears under the lock: the window opens and asks without the company
    // file, and the lock is met only when the run starts.
    boxes->expect(backupQuestion(folder), QStringLiteral("Backup Data"), ui::vbOK, ui::vbOKCancel + ui::vbQuestion);
    boxes->expect(QStringLiteral("WARNING: Backup was not completed.\r\n") + ui::kLockedMessage,
                  ui::kDatabaseLockedTitle, ui::vbOK, kLockNotice);
    backUpTo(backup, folder);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_TRUE(backupsIn(folder).isEmpty());

    frmDBRestore& restore = open<frmDBRestore>();
    qm::test::typeOver(restore.TextDateFile, backupFile);
    confirm(ui::vbOK);
    // The whole text is compared, so a file path or a message of SQLite's anywhere in it would
    // fail. Unlike the backup, restore and import also say that nothing was changed.
    boxes->expect(QStringLiteral("WARNING: Backup File was not restored.\r\n") + ui::kLockedMessage
                      + QStringLiteral("\r\nThe Database has not been changed."),
                  ui::kDatabaseLockedTitle, ui::vbOK, kLockNotice);
    qm::test::clickThroughWindow(restore.CommandRestoreDatabase);
    EXPECT_TRUE(boxes->allAnswered());
    // A failed restore leaves its window open for another try; it is closed here so that the
    // import starts without it.
    restore.unload();

    frmDBImportQB& import = open<frmDBImportQB>();
    qm::test::typeOver(import.TextFile, iifFile);
    boxes->expect(QStringLiteral("WARNING: Importing QuickBooks Data into Quillmont \r\n"
                                 "will replace Customer, Vendor and Employee Files.\r\n"
                                 "Do you want to import data?"),
                  QStringLiteral("WARNING: Importing QuickBooks .IIF File"), ui::vbOK,
                  ui::vbOKCancel + ui::vbCritical);
    boxes->expect(QStringLiteral("WARNING: QuickBooks .IIF File was not imported.\r\n") + ui::kLockedMessage
                      + QStringLiteral("\r\nThe Database has not been changed."),
                  ui::kDatabaseLockedTitle, ui::vbOK, kLockNotice);
    qm::test::clickThroughWindow(import.CommandImportQuickBooks);
    EXPECT_TRUE(boxes->allAnswered());

    // Has to come before the comparison, which reads the company file and would itself be shut
    // out.
    lock.release();
    EXPECT_EQ(company.tables(), before);
}

TEST_F(RestoreWindow, FilesThatAreRefusedLeaveTheBooksAndTheWindow)
{
    const QString notBackup = dir.filePath(QStringLiteral("notes.txt"));
    // One blank too many at the end of the header is enough to make this no backup file.
    ASSERT_TRUE(writeBytesTo(notBackup, "Quillmont Backup File \xA9Orvane Inc. \r\n"));
    const QString cut = dir.filePath(QStringLiteral("cut.txt"));
    const QByteArray whole = readBytes(backupFile);
    // Taking off three bytes leaves the header whole but removes the last line end, so the file
    // gets past the first test and fails in the restore.
    ASSERT_TRUE(writeBytesTo(cut, whole.left(whole.size() - 3)));

    const Snapshot before = company.tables();
    frmDBRestore& w = open<frmDBRestore>();

    // Cancel: nothing is opened.
    w.TextDateFile->setText(backupFile);
    // No further box is announced, so a click that went on after the cancel would fail through its
    // next message.
    confirm(ui::vbCancel);
    w.CommandRestoreDatabase->click();

    const struct {
        QString path;
        QString text;
        QString title;
    } cases[] = {
        {QStringLiteral("Enter Data Filer Location"),
         "WARNING: Backup File does not exist.\r\nPlease select a Backup File.", "Backup File Missing"},
        {dir.path(), "WARNING: Backup File does not exist.\r\nPlease select a Backup File.", "Backup File Missing"},
        {notBackup, "WARNING: Invalid Backup File.\r\nPlease select another File.", "Invalid Backup File"},
    };
    // The question comes first and the file is looked at only after the user agrees, so each case
    // needs its confirmation. The window stays open and is used again for the next path.
    for (const auto& c : cases) {
        w.TextDateFile->setText(c.path);
        confirm(ui::vbOK);
        boxes->expect(c.text, c.title, ui::vbOK, kNotice);
        w.CommandRestoreDatabase->click();
        EXPECT_TRUE(isOpen<frmDBRestore>());
    }

    // A file cut short passes the header test, then fails as a whole.
    w.TextDateFile->setText(cut);
    confirm(ui::vbOK);
    boxes->expectStart(QStringLiteral("Database Restore"), QStringLiteral("WARNING: Backup File was not restored.\r\n"));
    w.CommandRestoreDatabase->click();
    // Exactly one loose message, asserted before it is indexed. Its middle names the cause, and
    // its end must assure the user that the books are as they were.
    ASSERT_EQ(boxes->looseShown.size(), 1);
    EXPECT_TRUE(boxes->looseShown[0].endsWith(QStringLiteral("\r\nThe Database has not been changed.")));
    EXPECT_TRUE(isOpen<frmDBRestore>());
    EXPECT_EQ(company.tables(), before);
}

TEST_F(RestoreWindow, AFileFromBeforeTheSealIsRestoredOnlyAfterTheQuestion)
{
    const QString old = dir.filePath(QStringLiteral("old.txt"));
    // Has the same records as the good backup, without the opening and closing lines that would
    // let it be checked.
    ASSERT_TRUE(writeBytesTo(old, unsealed(readBytes(backupFile))));
    const QString question = QStringLiteral("This backup file has no closing line, so it cannot be checked for "
                                            "completeness.\r\nRestore it anyway?");
    const Snapshot before = company.tables();
    frmDBRestore& w = open<frmDBRestore>();
    w.TextDateFile->setText(old);
    confirm(ui::vbOK);
    // A second question, after the general one and under the same title. Cancelling it ends the
    // run with no further message, and the window keeps its path.
    boxes->expect(question, QStringLiteral("Restore Backup Data"), ui::vbCancel, ui::vbOKCancel + ui::vbQuestion);
    qm::test::clickThroughWindow(w.CommandRestoreDatabase);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_TRUE(isOpen<frmDBRestore>());
    EXPECT_EQ(company.tables(), before);

    // The same window and the same path again: an earlier refusal is not remembered, so both
    // questions are asked anew.
    confirm(ui::vbOK);
    boxes->expect(question, QStringLiteral("Restore Backup Data"), ui::vbOK, ui::vbOKCancel + ui::vbQuestion);
    boxes->expect(QStringLiteral("Archived Data has been restored to Database."), QStringLiteral("Database Restore"),
                  ui::vbOK, kNotice);
    qm::test::clickThroughWindow(w.CommandRestoreDatabase);
    EXPECT_FALSE(isOpen<frmDBRestore>());
    EXPECT_EQ(company.rows(QStringLiteral("SELECT CustomerName FROM Customers")), (QList<QStringList>{{"Backed Up"}}));
}

TEST_F(RestoreWindow, AFileCutAtALineEndIsRefusedNamingTheProblem)
{
    const QString cut = dir.filePath(QStringLiteral("cut.txt"));
    const QList<QByteArray> lines = linesOf(readBytes(backupFile));
    // Cuts cleanly between two lines, so each remaining line is good and only the missing closing
    // line gives the cut away.
    ASSERT_TRUE(writeBytesTo(cut, lines.mid(0, lines.size() / 2).join()));
    const Snapshot before = company.tables();
    frmDBRestore& w = open<frmDBRestore>();
    w.TextDateFile->setText(cut);
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("WARNING: Backup File was not restored.\r\nThe file ends at line %1 without its "
                                 "closing line: it is incomplete.\r\nThe Database has not been changed.")
                      .arg(lines.size() / 2),
                  QStringLiteral("Database Restore"), ui::vbOK, kNotice);
    qm::test::clickThroughWindow(w.CommandRestoreDatabase);
    EXPECT_TRUE(boxes->allAnswered());
    EXPECT_TRUE(isOpen<frmDBRestore>());
    EXPECT_EQ(company.tables(), before);
}

TEST_F(RestoreWindow, TheBarCountsTheBytesReadAndARefusedRunLeavesTheWindowClosable)
{
    frmDBRestore& w = open<frmDBRestore>();
    EXPECT_FALSE(w.prgRestore->isVisible());
    w.TextDateFile->setText(backupFile);
    {
        // Refused by the database at the customer's row: rolled back, the
        // window kept for another choice, and closable again.
        const qm::test::Refusal refusal(QStringLiteral("BEFORE INSERT ON Customers"), QStringLiteral("no"));
        // Lives in the inner block, so it stops listening before the second run gets a watch of
        // its own and that run's steps are not recorded twice.
        RunWatch watch(w, w.prgRestore);
        // Runs for the confirmation too, which does no harm: the bar has not moved yet, and its
        // first movement sets running again. The box that counts is the one after the run.
        boxes->whileShown = [&](const QString&) { watch.over(); };
        confirm(ui::vbOK);
        boxes->expectStart(QStringLiteral("Database Restore"), QStringLiteral("WARNING: Backup File was not restored."));
        qm::test::clickThroughWindow(w.CommandRestoreDatabase);
        EXPECT_TRUE(boxes->allAnswered());
        EXPECT_TRUE(watch.closeRefused);
        ASSERT_FALSE(watch.steps.isEmpty());
        // The run stopped at a refused row, so the bar must not have reached its end on the way to
        // the message.
        EXPECT_LT(watch.steps.last().value, 1000) << "the bar does not claim a run that stopped";
        EXPECT_FALSE(w.prgRestore->isVisible());
    }
    RunWatch watch(w, w.prgRestore);
    // Replaces the hook before the next box appears, because the one before refers to the watch of
    // the block that has just ended.
    boxes->whileShown = [&](const QString&) { watch.over(); };
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("Archived Data has been restored to Database."), QStringLiteral("Database Restore"),
                  ui::vbOK, kNotice);
    qm::test::clickThroughWindow(w.CommandRestoreDatabase);
    EXPECT_FALSE(isOpen<frmDBRestore>());
    // The total is the file's size in bytes, its header and closing line included. The backup's
    // bar counts records instead.
    watch.expectWholeRun(QFileInfo(backupFile).size(), QStringLiteral("bytes"));
}

// The daily backup's timer still ticks while a run keeps the window painted:
// its one tick in the day's minute must not be lost, nor back up books half
// restored. The backup follows the run.
TEST_F(RestoreWindow, TheDailyBackupWaitsForARunUnderWay)
{
    QDir(dir.path()).mkdir(QStringLiteral("daily"));
    const QString folder = dir.filePath(QStringLiteral("daily"));
    ASSERT_TRUE(writeSetting(backupTimeSettingsPath(), QStringLiteral("2:30 PM")));
    ASSERT_TRUE(writeSetting(backupFolderSettingsPath(), folder));
    app::MDIMain& main = app::MDIMain::instance();
    // Reads the backup time just saved, as at start-up; the company and the count are set
    // afterwards so that they hold for the ticks below.
    main.MDIForm_Load();
    main.ConnectString = company.connectString;
    app::DefaultArrayCount = 16;
    ui::closeAll();
    qm::test::flushDeletes();
    qm::test::AdministratorRights administrator;
    // The clock stays in the set minute throughout the test, so the tick made during the run is
    // the one that should start the backup.
    us::setNow(QDateTime(QDate(2025, 6, 2), QTime(14, 30, 5)));

    frmDBRestore& w = open<frmDBRestore>();
    w.TextDateFile->setText(backupFile);
    // Holds a marker no listing of the folder can equal. If the bar never moved and no tick was
    // made, the check for an empty list below fails instead of passing by accident.
    QStringList duringRun{QStringLiteral("no tick")};
    QObject::connect(w.prgRestore, &QProgressBar::valueChanged, &w, [&](int value) {
        // Ticks once only, at the first value above zero, when the restore is already at work.
        // After that the marker has been replaced and the condition no longer holds.
        if (value > 0 && duringRun == QStringList{QStringLiteral("no tick")}) {
            main.Timer1_Timer();
            duringRun = backupsIn(folder);
        }
    });
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("Archived Data has been restored to Database."), QStringLiteral("Database Restore"),
                  ui::vbOK, kNotice);
    qm::test::clickThroughWindow(w.CommandRestoreDatabase);
    // The tick took place and the folder was still empty right after it, so the backup was put off
    // and not run in the middle of the restore.
    EXPECT_EQ(duringRun, QStringList{}) << "no backup of books half restored";

    // The run is over; the backup follows.
    qm::test::flushDeletes();
    const QString file = QStringLiteral("AcmeTools,Inc.20250602143005.txt");
    ASSERT_EQ(backupsIn(folder), QStringList{file});
    // The backup is judged by its content: restored into a third company, it must show the
    // customer as the restore left it. A backup taken earlier would say Changed Since.
    Company check = makeCompany(QStringLiteral("Check"));
    ASSERT_TRUE(restoreBackupFile(check.connectString, folder + u'/' + file).ok);
    EXPECT_EQ(check.rows(QStringLiteral("SELECT CustomerName FROM Customers")),
              (QList<QStringList>{{"Backed Up"}}))
        << "the books as the restore left them";
    main.Timer1_Timer();
    EXPECT_EQ(backupsIn(folder), QStringList{file}) << "once a day";
}

TEST_F(RestoreWindow, TheSelectButtonFillsTheBoxFromTheDialog)
{
    frmDBRestore& w = open<frmDBRestore>();
    // No value stands for a cancelled dialog. The prompt in the box is then replaced by the
    // dialog's file name, which is still empty.
    boxes->expectOpen(std::nullopt);
    w.CommandSelect->click();
    EXPECT_EQ(w.TextDateFile->text(), QString()) << "a cancel gives the dialog's empty file name";
    EXPECT_EQ(boxes->lastFileRequest().filter, QStringLiteral("All Files (*.*)|*.*|Text (*.txt)|*.txt"));
    // The index counts the pairs of the filter from 1, so 2 selects the text files although all
    // files come first in the list.
    EXPECT_EQ(boxes->lastFileRequest().filterIndex, 2);

    boxes->expectOpen(ui::FileChoice{backupFile, 2});
    w.CommandSelect->click();
    EXPECT_EQ(w.TextDateFile->text(), backupFile);
    w.TextDateFile->setText(QStringLiteral("typed"));
    boxes->expectOpen(std::nullopt);
    w.CommandSelect->click();
    // The typed text is lost here: whatever the dialog's outcome, the box takes the file name the
    // dialog holds, and that is still the one chosen before.
    EXPECT_EQ(w.TextDateFile->text(), backupFile) << "a later cancel gives the last file chosen";
}

// ---- Import window -------------------------------------------------------------------------

class ImportWindow : public BackupWindows {
protected:
    // Its icon is the critical one, where backup and restore ask with a question mark. The style
    // is compared, so a milder box would fail.
    void confirm(ui::MsgBoxResult answer)
    {
        boxes->expect(QStringLiteral("WARNING: Importing QuickBooks Data into Quillmont \r\n"
                                     "will replace Customer, Vendor and Employee Files.\r\n"
                                     "Do you want to import data?"),
                      QStringLiteral("WARNING: Importing QuickBooks .IIF File"), answer,
                      ui::vbOKCancel + ui::vbCritical);
    }

    // Writes to the same path each time, so a later call replaces the file of an earlier one. A
    // failed write is only recorded, as the function has to return the path.
    QString iif(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("export.IIF"));
        EXPECT_TRUE(writeBytesTo(path, bytes));
        return path;
    }
};

TEST_F(ImportWindow, AnAcceptedFileReplacesTheMastersAndCloses)
{
    frmDBImportQB& w = open<frmDBImportQB>();
    EXPECT_EQ(w.caption(), QStringLiteral("Import Quickbooks .IIF File"));
    EXPECT_TRUE(w.LabelInstructions->caption().startsWith(QStringLiteral("To Import Customer, Employee, Vendor")));
    EXPECT_EQ(w.CommandInstructions->toolTip(),
              QStringLiteral("Click here to view Instructions to Create Quickbooks .IIF File"));

    // Tabs separate the fields. Lines beginning with an exclamation mark describe the file, the
    // others are records, and here two customers are the only ones.
    w.TextFile->setText(iif("!HDR\tPROD\r\n!CUST\tNAME\r\nCUST\tSmith\t\r\nCUST\tJones\t\r\n"));
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("QuickBooks Import/Export .IIF File has been Inserted to Database."),
                  QStringLiteral("QuickBooks Import/Export .IIF File"), ui::vbOK, kNotice);
    w.CommandImportQuickBooks->click();
    EXPECT_FALSE(isOpen<frmDBImportQB>());
    // The numbers are given out by the import in the order of the file, from 1 and padded to ten
    // digits.
    EXPECT_EQ(company.rows(QStringLiteral("SELECT strNumber, CustomerName FROM Customers ORDER BY rowid")),
              (QList<QStringList>{{"0000000001", "Smith"}, {"0000000002", "Jones"}}));
    // The file has no payment methods, yet the table is empty afterwards: the import replaces the
    // master lists as a whole and not only those the file mentions.
    EXPECT_EQ(company.count(QStringLiteral("PaymentMethods")), 0);
}

TEST_F(ImportWindow, RefusalsAndFailuresChangeNothing)
{
    // The master tables watched here. A run that is refused must leave the number of rows in each
    // as it was.
    const QStringList masters = {"Items", "Customers", "Vendors", "Employees",
                                 "ShippingMethods", "PaymentMethods", "PurchaseTerms"};
    const auto counts = [&] {
        QList<int> n;
        for (const QString& t : masters)
            n << company.count(t);
        return n;
    };
    const QList<int> before = counts();
    frmDBImportQB& w = open<frmDBImportQB>();

    // Cancelling ends it at once: no other box is announced, so one that appeared would fail the
    // test.
    w.TextFile->setText(iif("!HDR\r\n"));
    confirm(ui::vbCancel);
    w.CommandImportQuickBooks->click();

    const struct {
        QString path;
        QString text;
        QString title;
    } cases[] = {
        {dir.filePath(QStringLiteral("none.IIF")),
         "WARNING: Selected QuickBooks .IIF File does not exist.\r\nPlease select another File.",
         "QuickBooks .IIF File Missing"},
        {iif("!hdr\tPROD\r\nCUST\tSmith\t\r\n"),
         "WARNING: Invalid QuickBooks Import/Export File.\r\nQuickBooks Pro  Version 10.0D   Release R1P 1\r\n"
         "Please select another File.",
         "Invalid QuickBooks .IIF File"},
    };
    // The missing file and the wrong first line are each found after the question. In the second
    // case only the letter case of the tag is wrong, which is enough.
    for (const auto& c : cases) {
        w.TextFile->setText(c.path);
        confirm(ui::vbOK);
        boxes->expect(c.text, c.title, ui::vbOK, kNotice);
        w.CommandImportQuickBooks->click();
        EXPECT_TRUE(isOpen<frmDBImportQB>());
        EXPECT_EQ(counts(), before);
    }

    // Nothing to import: refused, rather than emptying the masters.
    w.TextFile->setText(iif("!HDR\tPROD\r\n!CUST\tNAME\r\n"));
    confirm(ui::vbOK);
    boxes->expectStart(QStringLiteral("QuickBooks Import/Export .IIF File"),
                       QStringLiteral("WARNING: QuickBooks .IIF File was not imported.\r\n"));
    w.CommandImportQuickBooks->click();
    EXPECT_TRUE(isOpen<frmDBImportQB>());
    EXPECT_EQ(counts(), before);

    // The file has a customer and an employee, and the database refuses the employee. Unchanged
    // counts show that whatever was deleted or inserted by then has been rolled back.
    const qm::test::Refusal refusal(QStringLiteral("BEFORE INSERT ON Employees"), QStringLiteral("no"));
    w.TextFile->setText(iif("!HDR\r\nCUST\tSmith\t\r\nEMP\tJohn Doe\t\r\n"));
    confirm(ui::vbOK);
    boxes->expectStart(QStringLiteral("QuickBooks Import/Export .IIF File"),
                       QStringLiteral("WARNING: QuickBooks .IIF File was not imported.\r\n"));
    w.CommandImportQuickBooks->click();
    EXPECT_TRUE(isOpen<frmDBImportQB>());
    EXPECT_EQ(counts(), before);
}

TEST_F(ImportWindow, AFileWithCarriageReturnLineEndsIsImported)
{
    frmDBImportQB& w = open<frmDBImportQB>();
    // A single CR ends each line here, with no LF in the file. A reader that splits at LF alone
    // would see one long line and find no customer.
    w.TextFile->setText(iif("!HDR\tPROD\r!CUST\tNAME\rCUST\tSmith\t\rCUST\tJones\t\r"));
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("QuickBooks Import/Export .IIF File has been Inserted to Database."),
                  QStringLiteral("QuickBooks Import/Export .IIF File"), ui::vbOK, kNotice);
    qm::test::clickThroughWindow(w.CommandImportQuickBooks);
    EXPECT_EQ(company.rows(QStringLiteral("SELECT CustomerName FROM Customers ORDER BY rowid")),
              (QList<QStringList>{{"Smith"}, {"Jones"}}));
}

TEST_F(ImportWindow, TheBarCountsTheLinesTaken)
{
    frmDBImportQB& w = open<frmDBImportQB>();
    EXPECT_FALSE(w.prgImport->isVisible());
    w.TextFile->setText(iif("!HDR\tPROD\r\n!CUST\tNAME\r\nCUST\tSmith\t\r\nCUST\tJones\t\r\n"));
    // Set up before the click, so that the bar's first movement is already recorded.
    RunWatch watch(w, w.prgImport);
    boxes->whileShown = [&](const QString&) { watch.over(); };
    confirm(ui::vbOK);
    boxes->expect(QStringLiteral("QuickBooks Import/Export .IIF File has been Inserted to Database."),
                  QStringLiteral("QuickBooks Import/Export .IIF File"), ui::vbOK, kNotice);
    qm::test::clickThroughWindow(w.CommandImportQuickBooks);
    EXPECT_FALSE(isOpen<frmDBImportQB>());
    // All four lines count, the two headings as well as the two customers. With so few, the bar
    // still has to show steps in between.
    watch.expectWholeRun(4, QStringLiteral("lines"));
}

TEST_F(ImportWindow, SelectChoosesTheFile)
{
    frmDBImportQB& w = open<frmDBImportQB>();
    const QString path = dir.filePath(QStringLiteral("export.iif"));
    boxes->expectOpen(ui::FileChoice{path, 2});
    w.CommandSelect->click();
    EXPECT_EQ(w.TextFile->text(), path);
    EXPECT_EQ(boxes->lastFileRequest().filter,
              QStringLiteral("All Files (*.*)|*.*|QuickBooks Import/Export (*.IIF)|*.IIF|Text (*.txt)|*.txt"));
    // Counted from 1, so the dialog opens on the second pair of the filter, the one for .IIF
    // files.
    EXPECT_EQ(boxes->lastFileRequest().filterIndex, 2);
}

// The instructions are a page of the help folder as shipped, shown in the
// help window, whose Back, Forward and Table of Contents go through it.
TEST_F(ImportWindow, TheInstructionsShowTheManualsPageInTheHelpWindow)
{
    // The help is copied into the test folder, where the program looks for it; the comparison of
    // the address below confirms that.
    const QString help = dir.filePath(QStringLiteral("Help"));
    QDirIterator shipped(QStringLiteral(QM_HELP_SOURCE), QDir::Files, QDirIterator::Subdirectories);
    while (shipped.hasNext()) {
        const QString from = shipped.next();
        // Takes the source folder off the front and keeps the slash that follows, so each file
        // lands at the same place below the copy.
        const QString to = help + from.mid(QStringLiteral(QM_HELP_SOURCE).size());
        // Copying a file does not create folders, so the folder of each file is made first; for
        // one that exists this does nothing.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
        ASSERT_TRUE(QFile::copy(from, to)) << qPrintable(from);
    }
    const QString index = help + QStringLiteral("/index.html");
    const QString page = importInstructionsAddress();
    EXPECT_EQ(page, help + QStringLiteral("/Manual/File/Administration/SetupRestore/ImportQuickbooks/"
                                          "ImportQuickbooks.html"));

    frmDBImportQB& w = open<frmDBImportQB>();
    qm::test::clickThroughWindow(w.CommandInstructions);
    // Asserted before the window is fetched, so the checks below look at the window the click
    // opened.
    ASSERT_TRUE(ui::hasInstance<app::frmHelp>());
    app::frmHelp& shown = ui::instance<app::frmHelp>();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.currentPage(), page);
    const QString text = shown.WebBrowser->toPlainText();
    // Passages from the page's text as displayed. An address alone would also be right for a page
    // that was not found or came out blank.
    for (const char* part : {"Importing lists from an IIF file", "Export the lists from the other program",
                             "Select .IIF File", "Files the import refuses", "!HDR"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;

    // A walk in which each step starts where the one before ended. Back leads to the index
    // although the page was opened directly, so the index comes before it in the history. The
    // table of contents is a new visit, and Back from there returns to the page.
    const struct {
        const char* label;
        QString page;
    } steps[] = {{"LabelBack", index}, {"LabelForward", page}, {"LabelIndex", index}, {"LabelBack", page}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        // Found by object name and clicked in the window, so a label that is renamed, hidden or
        // covered would make the step fail.
        qm::test::clickThroughWindow(shown.findChild<ui::Label*>(QString::fromLatin1(step.label)));
        EXPECT_EQ(shown.currentPage(), step.page);
    }
}

} // namespace
} // namespace qm::backup::test
