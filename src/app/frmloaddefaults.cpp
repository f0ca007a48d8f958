#include "app/frmloaddefaults.h"

#include <QTimer>
#include <QVBoxLayout>

#include "app/defaultcache.h"
#include "app/frmlogin.h"
#include "app/mdimain.h"
#include "app/openers.h"
#include "app/shellrules.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/droppedtriggers.h"
#include "platform/savefailure.h"
#include "platform/textfile.h"
#include "platform/usformat.h"

namespace qm::app {

frmLoadDefaults::frmLoadDefaults()
{
    setObjectName(QStringLiteral("frmLoadDefaults"));
    setCaption(QStringLiteral("Loading Data  . . . Please Wait"));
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

    connect(tmrTimer, &ui::TimerControl::Timer, this, &frmLoadDefaults::tmrTimer_Timer);
    tmrTimer->tickWhenPainted(this);
}

void frmLoadDefaults::Form_Load()
{
    prgLoad->setVisible(true);
    prgLoad->setRange(0, 100);
    prgLoad->setValue(0);
    tmrTimer->setInterval(1000);
    tmrTimer->setEnabled(true);
    LabelMessage->setCaption(QStringLiteral("Loading Default Data from Database . . ."));
}

void frmLoadDefaults::tmrTimer_Timer()
{
    if (ticks_ < 32767)
        ++ticks_;
    if (ticks_ == 1) {
        tmrTimer->setEnabled(false);
        LoadDefaults();
    }
}

void frmLoadDefaults::setProgress(int value)
{
    prgLoad->setValue(value);
}

void frmLoadDefaults::LoadDefaults()
{
    MDIMain& main = MDIMain::instance();
    ui::setMousePointer(ui::MousePointer::Hourglass);
    // A journal without the stamp of the rebuild that wrote it is of unknown
    // age; one with it stays for the journal window to check, which skips
    // the rebuild when the books have not changed since.
    const QString journal = files::inProgramFolder(QStringLiteral("GJ.txt"));
    if (files::exists(journal) && !files::exists(journal + QStringLiteral(".stamp")))
        files::remove(journal);
    setProgress(0);

    try {
        data::Connection connection = data::Connection::open(main.ConnectString);
        const DefaultSourceVersion version = defaultSourceVersion(connection);
        const DefaultSource source = readDefaultSource(connection);
        for (int value : {15, 20, 25, 30})
            setProgress(value);
        DefaultCache cache = buildDefaultCache(source);
        for (int value = 35; value <= 95; value += 5)
            setProgress(value);
        for (int value : {96, 97})
            setProgress(value);
        connection.close();
        useDefaultCache(std::move(cache), version);
        setProgress(100);
    } catch (const std::exception& e) {
        // The old cache stays; the window must not be left unclosable.
        setProgress(100);
        ui::setMousePointer(ui::MousePointer::Default);
        const auto* dataError = dynamic_cast<const data::DataError*>(&e);
        if (dataError && ui::blamesAnotherWorkstation(*dataError))
            ui::showSaveFailure(*dataError);
        else
            ui::msgBox(QStringLiteral("The default data could not be loaded from the database.\r\n")
                           + (dataError ? dataError->message() : QString::fromLocal8Bit(e.what())),
                       ui::vbOKOnly + ui::vbCritical, QStringLiteral("Loading Data"));
        if (ui::hasInstance<frmLogIn>())
            ui::instance<frmLogIn>().unload();
        unload();
        return;
    }

    // The name comes from the log-in window while it is open, later from
    // what the main window kept of the log-in.
    QString name = main.userDisplayName();
    if (ui::hasInstance<frmLogIn>() && ui::instance<frmLogIn>().succeeded())
        name = ui::instance<frmLogIn>().FullName;
    main.setCaption(loggedInCaption(companyElement(1), name));
    // The company is open: a trigger another program put into its file,
    // dropped by this opening or the log-in's, is said now, once.
    ui::tellDroppedTriggers();
    CheckTaxTable();
    ui::setMousePointer(ui::MousePointer::Default);
    if (ui::hasInstance<frmLogIn>())
        ui::instance<frmLogIn>().unload();
    openWindow(QStringLiteral("frmLoadGJtxt"), OpenKind::Single);
    unload();
}

void frmLoadDefaults::CheckTaxTable()
{
    if (taxTableNeedsUpdate(taxTablePath(), us::today()))
        openWindow(QStringLiteral("frmTaxTableUpdate"), OpenKind::Single);
}

void frmLoadDefaults::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    if (prgLoad->value() != 100)
        cancel = true;
}

} // namespace qm::app
