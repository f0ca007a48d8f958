/*
 * Shows the manual's pages in a QTextBrowser and lets a screen reader read them as text. Navigate
 * sorts a target into a local file, which is loaded, or a web address, which is shown as a link.
 * Loading the form and the contents label both enter through it. Links and the back and forward
 * labels change the page inside the browser, and its sourceChanged signal keeps current_ in step.
 * The accessibility factory recognises the browser by class, object name and parent, so these must
 * agree with what the constructor sets up.
 */
#include "app/frmhelp.h"

#include <QAccessibleWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/accessiblecontrol.h"
#include "platform/editswitch.h"
#include "platform/textfile.h"

namespace qm::app {

namespace {

// The manual's page is heard as a document to read, by line, word and
// character, with the caret and the selection; never as a label.
class PageAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageAccessible(QTextBrowser* page)
        : QAccessibleWidget(page, QAccessible::Document)
    {
    }
    QTextBrowser* page() const { return ui::detail::controlOf<QTextBrowser>(object()); }
    // Tests page() first, because the other methods use the pointer unchecked.
    bool isValid() const override { return page() && QAccessibleWidget::isValid(); }
    QTextDocument* document() const { return page()->document(); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }
    // The viewport and scroll bars are the page's own parts.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Assistive software reaches the text methods through this cast; without the text case the
    // page would offer no text to read.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    void selection(int index, int* start, int* end) const override
    {
        const QTextCursor c = page()->textCursor();
        *start = *end = 0;
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return page()->textCursor().hasSelection() ? 1 : 0; }
    // The browser holds one selection, so adding one replaces whatever was selected.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index != 0)
            return;
        // textCursor() hands out a copy, so the cleared cursor has to be set back to take effect.
        // The caret stays where it was.
        QTextCursor c = page()->textCursor();
        c.clearSelection();
        page()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override
    {
        if (index != 0)
            return;
        // The first setPosition places anchor and caret together, the second moves the caret
        // alone. A start of 8 and an end of 3 therefore selects 3 to 8 with the caret at 3.
        QTextCursor c(document());
        c.setPosition(clamped(start));
        c.setPosition(clamped(end), QTextCursor::KeepAnchor);
        page()->setTextCursor(c);
    }
    int cursorPosition() const override { return page()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor c(document());
        c.setPosition(clamped(position));
        page()->setTextCursor(c);
    }
    QString text(int start, int end) const override
    {
        const QString all = document()->toPlainText();
        // Start is clamped first and then serves as the lower bound for end, so the length is
        // never negative. With 10 characters, (-2, 50) gives the whole text and (7, 3) gives an
        // empty string.
        start = std::clamp(start, 0, int(all.size()));
        end = std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    // QTextDocument counts the closing paragraph mark as a character: "abc" counts 4 and is
    // reported as 3, an empty page counts 1 and is reported as 0.
    int characterCount() const override { return std::max(0, document()->characterCount() - 1); }
    QRect characterRect(int offset) const override
    {
        QTextCursor c(document());
        c.setPosition(clamped(offset));
        // cursorRect answers in viewport coordinates, while accessibility clients expect screen
        // coordinates.
        const QRect r = page()->cursorRect(c);
        return QRect(page()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint at = page()->viewport()->mapFromGlobal(point);
        // cursorForPosition finds the nearest character even for a point outside, so the viewport
        // is tested first and -1 means no text there.
        return page()->viewport()->rect().contains(at) ? page()->cursorForPosition(at).position() : -1;
    }
    void scrollToSubstring(int start, int end) override
    {
        (void)end;
        // Scrolling works by moving the caret to start, which also drops the selection.
        QTextCursor c(document());
        c.setPosition(clamped(start));
        page()->setTextCursor(c);
        page()->ensureCursorVisible();
    }
    // Reports the whole text as a single run without attributes, whatever the offset.
    QString attributes(int offset, int* start, int* end) const override
    {
        (void)offset;
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    // The upper bound is included, as the caret may stand after the last character.
    int clamped(int position) const { return std::clamp(position, 0, characterCount()); }
};

// Qt asks installed factories about objects of all kinds; null leaves the object to the other
// factories.
QAccessibleInterface* pageAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("QTextBrowser") && object->objectName() == QLatin1String("WebBrowser")
        && qobject_cast<frmHelp*>(object->parent()))
        if (auto* page = qobject_cast<QTextBrowser*>(object))
            return new PageAccessible(page);
    return nullptr;
}

} // namespace

frmHelp::frmHelp()
{
    // A static initializer runs once per process, so opening the window again does not install the
    // factory twice.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(pageAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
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
    // Buttons in all but their look: reached by Tab, clicked by keys.
    for (ui::Label* l : {LabelBack, LabelForward, LabelIndex})
        l->setActsAsButton();

    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->setAccessibleName(QStringLiteral("Instruction Manual"));
    // Web links go to the system's browser, which the link page built in Navigate relies on; links
    // to local pages open here.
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
    // Catches page changes that bypass Navigate. toLocalFile leaves out a "#" anchor, so current_
    // holds the plain file path.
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
    // fromUserInput makes a file URL of an absolute path and guesses a web address for a bare
    // name. A relative file name is therefore not looked up in the Help folder.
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
    // The address is already escaped here, since it stands both in the quoted href and in the
    // visible text; a raw quote or "&" would spoil the markup.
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

// Goes through Navigate, so a missing contents page blanks the browser just as it does on load.
void frmHelp::LabelIndex_Click()
{
    Navigate(startPage());
}

} // namespace qm::app
