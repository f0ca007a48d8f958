/*
 * Shows whether the stored tax table belongs to the current year and, on request, replaces it with
 * a downloaded one. Loading the form puts the table's state into the labels; the download button
 * asks for consent, fetches the bytes and hands them to the installer. A failure comes back to the
 * same labels, while success closes the window. The fetch runs inside the click handler, which
 * does not return until the fetch has ended or timed out.
 */
#include "setup/frmtaxtableupdate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/usformat.h"
#include "setup/taxdownload.h"
#include "setup/taxtable.h"

namespace qm::setup {

frmTaxTableUpdate::frmTaxTableUpdate()
{
    setObjectName(QStringLiteral("frmTaxTableUpdate"));
    setCaption(QStringLiteral("Tax Table Update"));

    Label1 = new ui::Label(QStringLiteral("Label1"), QStringLiteral("Tax Table Status"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    LabelStatus = new ui::Label(QStringLiteral("LabelStatus"), QString(), this);
    LabelStatus->setWordWrap(true);
    LabelWarning = new ui::Label(QStringLiteral("LabelWarning"), QStringLiteral("Warning!"), this);
    LabelWarning->setFont(bold);
    LabelReason = new ui::Label(QStringLiteral("LabelReason"), QString(), this);
    LabelReason->setWordWrap(true);
    CommandDownload = new ui::CommandButton(QStringLiteral("CommandDownload"), QString(), this);
    CommandDownload->setPicture(style()->standardIcon(QStyle::SP_ArrowDown));
    CommandDownload->setToolTipText(QStringLiteral("Download Update"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(LabelStatus, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(LabelWarning);
    row->addStretch(1);
    row->addWidget(CommandDownload);
    layout->addLayout(row);
    layout->addWidget(LabelReason);
    setClientSizeTwips(5400, 2400);

    connect(CommandDownload, &ui::CommandButton::Click, this, &frmTaxTableUpdate::CommandDownload_Click);
}

// Sets the field and the label together, so the stored text and the text on show cannot drift
// apart.
void frmTaxTableUpdate::setStatus(const QString& text)
{
    StatusText = text;
    LabelStatus->setCaption(text);
}

void frmTaxTableUpdate::Form_Load()
{
    // Starts from a copy of the label's own palette, so only the text colour changes.
    QPalette red = LabelWarning->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    LabelWarning->setPalette(red);
    LabelWarning->hide();
    FirstLine.clear();
    StatusText.clear();
    ui::WaitCursor wait;
    const QDate today = us::today();
    const TaxTableStatus st = taxTableStatus(taxTablePath(), today);
    FirstLine = st.firstLine;
    // Missing and NotCurrent both raise the warning; the status text tells them apart. Test and
    // text use the same `today`, so they agree even when midnight passes in between.
    if (st.state != TaxTableState::Current)
        LabelWarning->show();
    setStatus(taxTableStatusText(st.state, today.year()));
}

void frmTaxTableUpdate::DownloadTaxTable()
{
    if (ui::msgBox(QStringLiteral("Current tax table will be downloaded.\r\nDo you want to Update the Tax Table?"),
                   ui::vbOKCancel | ui::vbExclamation, QStringLiteral("Tax Table Update"))
        != ui::vbOK)
        return;
    ui::WaitCursor wait;
    // A second try must not show the warning and reason of the first one beside the new status.
    LabelWarning->hide();
    LabelReason->setCaption(QString());
    setStatus(QStringLiteral("Connecting to the download site . . . . ."));

    // The old table stays until the new one has been fetched and checked.
    // No host is built in: without one set, nothing is fetched.
    const QString host = taxTableHost();
    // A missing host is turned into a failed fetch, so it takes the same path as a network error;
    // the reason then reads "The download failed: no download host is set."
    const FetchResult fetched = host.isEmpty() ? FetchResult{false, {}, kNoTaxTableHost} : fetchTaxTable(taxTableUrl(host));
    InstallResult installed;
    if (fetched.ok)
        installed = installTaxTable(fetched.bytes, taxTablePath());
    else
        installed.error = QStringLiteral("The download failed: ") + fetched.error + QLatin1Char('.');

    if (installed.ok) {
        setStatus(QStringLiteral("Tax Table installation complete."));
        ui::msgBox(QStringLiteral("Updated Tax Table for ") + QString::number(us::today().year())
                       + QStringLiteral("\r\nhas been successfully installed!"),
                   ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Tax Table Update"));
        // Returning straight after the unload keeps the failure texts below from running on a
        // successful install.
        unload();
        return;
    }
    LabelWarning->show();
    setStatus(QStringLiteral("Tax Table installation was not Complete"));
    LabelReason->setCaption(installed.error);
    ui::msgBox(taxTableDownloadFailedText(taxTablePath()), ui::vbOKOnly | ui::vbExclamation,
               QStringLiteral("Tax Table Update"));
}

void frmTaxTableUpdate::keyPressEvent(QKeyEvent* event)
{
    // Escape held with a modifier such as Shift goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        unload(ui::UnloadMode::ControlMenu);
        return;
    }
    ui::Form::keyPressEvent(event);
}

void frmTaxTableUpdate::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)cancel;
    (void)mode;
    ui::setMousePointer(ui::MousePointer::Default);
}

} // namespace qm::setup
