#include "ledger/frmloadgjtxt.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/mdimain.h"
#include "ledger/journalbuilder.h"
#include "platform/dialogs.h"
#include "platform/textfile.h"

namespace qm::ledger {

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
    frmLoadGJtxt& w = ui::instance<frmLoadGJtxt>();
    w.showForm();
    w.tmrTimer->setEnabled(false);
    w.ticks_ = 1; // the run is this one
    w.CreateGJtxt();
}

void frmLoadGJtxt::setProgress(int value)
{
    // The run holds the event loop, so the bar is painted here.
    if (value > prgLoad->value())
        prgLoad->setValue(value);
    prgLoad->repaint();
}

void frmLoadGJtxt::CreateGJtxt()
{
    ui::setMousePointer(ui::MousePointer::Hourglass);
    prgLoad->setValue(0);
    // Skipped when the journal already holds what the tables hold.
    const RebuildResult result = refreshJournal(app::MDIMain::instance().ConnectString, journalPath(),
                                                [this](int percent) { setProgress(percent); });
    // Closable whatever happened: a failed run has left no journal file,
    // so the next report or log-in rebuilds it from scratch.
    prgLoad->setValue(100);
    ui::setMousePointer(ui::MousePointer::Default);
    if (!result.ok) {
        ui::msgBox(QStringLiteral("The accounting data could not be loaded from the database.\r\n") + result.error,
                   ui::vbOKOnly + ui::vbCritical, QStringLiteral("Accounting Data"));
    } else if (!result.unnamedAccounts.isEmpty()) {
        // Rows stored before accounts were checked: the books still balance,
        // but the user is to correct the account of each.
        QStringList shown = result.unnamedAccounts.mid(0, 10);
        if (result.unnamedAccounts.size() > shown.size())
            shown << QStringLiteral("and %1 more.").arg(result.unnamedAccounts.size() - shown.size());
        ui::msgBox(QStringLiteral("These entries name no account of the Chart of Accounts; they are "
                                  "posted under the text they hold until it is corrected:\r\n")
                       + shown.join(QStringLiteral("\r\n")),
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
