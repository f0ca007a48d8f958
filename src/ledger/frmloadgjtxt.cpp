#include "ledger/frmloadgjtxt.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QVBoxLayout>

#include "app/mdimain.h"
#include "ledger/journalbuilder.h"
#include "platform/aside.h"
#include "platform/inputonly.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"

namespace qm::ledger {

void showRebuildFailure(const RebuildResult& result)
{
    if (result.locked) {
        ui::logFailureCause(result.error);
        ui::msgBox(ui::kLockedMessage, ui::vbOKOnly + ui::vbInformation, QStringLiteral("Database Locked"));
        return;
    }
    ui::msgBox(QStringLiteral("The accounting data could not be loaded from the database.\r\n") + result.error,
               ui::vbOKOnly + ui::vbCritical, QStringLiteral("Accounting Data"));
}

namespace {

bool g_running = false;

} // namespace

frmLoadGJtxt::frmLoadGJtxt()
{
    setObjectName(QStringLiteral("frmLoadGJtxt"));
    setCaption(QStringLiteral("Accounting Data"));
    LabelMessage = new ui::Label(QStringLiteral("LabelMessage"), QString(), this);
    prgLoad = new ui::ProgressBar(this);
    prgLoad->setObjectName(QStringLiteral("prgLoad"));
    tmrTimer = new ui::TimerControl(this);
    tmrTimer->setObjectName(QStringLiteral("tmrTimer"));
    tmrTimer->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelMessage);
    layout->addWidget(prgLoad);
    setClientSizeTwips(5400, 1200);

    connect(tmrTimer, &ui::TimerControl::Timer, this, &frmLoadGJtxt::tmrTimer_Timer);
    tmrTimer->tickWhenPainted(this);
}

QString frmLoadGJtxt::journalPath()
{
    return files::inProgramFolder(QStringLiteral("GJ.txt"));
}

void frmLoadGJtxt::Form_Load()
{
    prgLoad->setVisible(true);
    prgLoad->setRange(0, 100);
    prgLoad->setValue(0);
    // The run starts on the first tick, once the window has been painted.
    tmrTimer->setInterval(1000);
    tmrTimer->setEnabled(true);
    LabelMessage->setCaption(QStringLiteral("Loading Accounting Data from Database . . ."));
}

void frmLoadGJtxt::tmrTimer_Timer()
{
    if (ticks_ < 32767)
        ++ticks_;
    if (ticks_ == 1) {
        tmrTimer->setEnabled(false);
        CreateGJtxt();
    }
}

void frmLoadGJtxt::RefreshJournal()
{
    // Only code can ask while a run is under way (input waits for it); the
    // run under way brings the journal up to the books.
    if (g_running)
        return;
    frmLoadGJtxt& w = ui::instance<frmLoadGJtxt>();
    w.showForm();
    w.tmrTimer->setEnabled(false);
    w.ticks_ = 1; // the run is this one
    w.CreateGJtxt();
}

void frmLoadGJtxt::setProgress(int value)
{
    if (value > prgLoad->value())
        prgLoad->setValue(value);
}

void frmLoadGJtxt::CreateGJtxt()
{
    if (g_running)
        return;
    ui::setMousePointer(ui::MousePointer::Hourglass);
    prgLoad->setValue(0);
    const QString connectString = app::MDIMain::instance().ConnectString, path = journalPath();
    const QPointer<frmLoadGJtxt> self(this);
    RebuildResult result;
    {
        // The run opens its own connection on its own thread, so this window
        // stays painted and answering meanwhile.
        const ui::InputOnlyTo onlyHere(this);
        g_running = true;
        ui::runAside([&] {
            // Skipped when the journal already holds what the tables hold.
            result = refreshJournal(connectString, path, [this](int percent) {
                QMetaObject::invokeMethod(this, [this, percent] { setProgress(percent); }, Qt::QueuedConnection);
            });
        });
        g_running = false;
    }
    if (!self) {
        ui::setMousePointer(ui::MousePointer::Default);
        return;
    }
    // Closable whatever happened: a failed run has left no journal file,
    // so the next report or log-in rebuilds it from scratch.
    prgLoad->setValue(100);
    ui::setMousePointer(ui::MousePointer::Default);
    if (!result.ok) {
        showRebuildFailure(result);
    } else if (!result.unnamedAccounts.isEmpty()) {
        // Rows stored before accounts were checked, or whose account left
        // the chart: the books still balance, but the user is to correct
        // the account of each. Every one is named: where they are too many
        // for a message box, the box that says them scrolls.
        ui::msgBox(QStringLiteral("These entries name no account of the Chart of Accounts; they are "
                                  "posted under the text they hold until it is corrected:\r\n")
                       + result.unnamedAccounts.join(QStringLiteral("\r\n")),
                   ui::vbOKOnly + ui::vbExclamation, QStringLiteral("Accounting Data"));
    }
    unload();
}

void frmLoadGJtxt::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    if (prgLoad->value() != 100)
        cancel = true;
}

} // namespace qm::ledger
