#include "app/frmhelp.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/editswitch.h"
#include "platform/textfile.h"

namespace qm::app {

frmHelp::frmHelp()
{
    setObjectName(QStringLiteral("frmHelp"));
    setCaption(QStringLiteral("Quillmont - Instruction Manual"));
    // Pages are read, not edited: the Edit menu stays off.
    ui::keepEditMenuOff(this);
    setTopLevel(true);

    LabelBack = new ui::Label(QStringLiteral("LabelBack"), QStringLiteral("  < &Back"), this);
    LabelBack->setToolTip(QStringLiteral("Go Back to Previous Page"));
    LabelForward = new ui::Label(QStringLiteral("LabelForward"), QStringLiteral("  Forward > "), this);
    LabelForward->setToolTip(QStringLiteral("Go Forward"));
    LabelIndex = new ui::Label(QStringLiteral("LabelIndex"), QStringLiteral("  Table of &Contents"), this);
    LabelIndex->setToolTip(QStringLiteral("Return to Table of Contents"));
    for (ui::Label* l : {LabelBack, LabelForward, LabelIndex})
        l->setCursor(Qt::PointingHandCursor);

    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setAccessibleName(QStringLiteral("Instruction Manual"));
    WebBrowser->setOpenExternalLinks(true);
    WebBrowser->setOpenLinks(true);

    auto* top = new QHBoxLayout;
    top->addWidget(LabelBack);
    top->addWidget(LabelForward);
    top->addWidget(LabelIndex);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->addLayout(top);
    // The layout keeps the browser at the window's full inner width and
    // height below the labels on every resize.
    layout->addWidget(WebBrowser, 1);
    setClientSizeTwips(12000, 9000);

    connect(LabelBack, &ui::Label::Click, this, &frmHelp::LabelBack_Click);
    connect(LabelForward, &ui::Label::Click, this, &frmHelp::LabelForward_Click);
    connect(LabelIndex, &ui::Label::Click, this, &frmHelp::LabelIndex_Click);
    connect(WebBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        current_ = url.isLocalFile() ? url.toLocalFile() : url.toString();
    });
}

QString frmHelp::startPage()
{
    return files::programFolder() + QStringLiteral("/Help/index.html");
}

void frmHelp::Form_Load()
{
    Navigate(startPage());
}

void frmHelp::Navigate(const QString& target)
{
    const QUrl url = QUrl::fromUserInput(target);
    if (url.isLocalFile() || QFileInfo(target).isAbsolute()) {
        const QString path = url.isLocalFile() ? url.toLocalFile() : target;
        // A missing page shows nothing and says nothing.
        if (!QFileInfo::exists(path)) {
            WebBrowser->clear();
            current_.clear();
            return;
        }
        WebBrowser->setSource(QUrl::fromLocalFile(path));
        current_ = path;
        return;
    }
    // No web engine here: a short page with the address as a link.
    const QString address = url.toString().toHtmlEscaped();
    WebBrowser->setHtml(QStringLiteral("<p>This page of the manual is on the web:</p><p><a href=\"")
                        + address + QStringLiteral("\">") + address + QStringLiteral("</a></p>"));
    current_ = url.toString();
}

void frmHelp::LabelBack_Click()
{
    if (WebBrowser->isBackwardAvailable())
        WebBrowser->backward();
}

void frmHelp::LabelForward_Click()
{
    if (WebBrowser->isForwardAvailable())
        WebBrowser->forward();
}

void frmHelp::LabelIndex_Click()
{
    Navigate(startPage());
}

} // namespace qm::app
