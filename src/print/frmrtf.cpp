/*
 * Runs a small word processor window that opens, edits, prints and saves plain text and RTF.
 * Callers come in through showPlainText() and showRtf(), the user through the file commands, and
 * both fill the box by way of setText() or setTextRTF(). Those two keep kept_, the source for RTF
 * output, and keepLines_, which picks the line fitting in print, in step with the content.
 * Formatting runs both ways: the toolbar changes the text, and rtfData_SelChange() sets the
 * toolbar from the text under the cursor. DocumentFile is changed only once a document is really
 * opened, saved or dropped, so it belongs to what the box holds.
 */
#include "print/frmrtf.h"

#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/printing.h"
#include "platform/textfile.h"
#include "platform/usformat.h"
#include "print/documentrules.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QVBoxLayout>

namespace qm::print {

namespace {

const QString kTitle = QStringLiteral("Rich Text");
const QString kCrLf = QStringLiteral("\r\n");
// setToggle() stores a button's on/off state on the button itself under this name, and isOn()
// reads it there.
const char* kToggleProperty = "qmToggleOn";

// Lengths in the document are pixels at the screen's logical resolution.
qreal twipsToLayoutPx(int twips)
{
    // 96 stands in when there is no screen. An inch has 1440 twips, so 500 twips at 96 dpi give
    // 500 * 96 / 1440 = 33.3 pixels.
    qreal dpi = 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = qRound(screen->logicalDotsPerInchY());
    return twips * dpi / 1440.0;
}

bool containsAny(const QString& name, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (name.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    return false;
}

// Both showPlainText() and rtfData_SelChange() write the size box through this, so a size looks
// the same whichever of them set it.
QString sizeText(double points)
{
    return us::generalNumber(points);
}

// Used by PrintDocument() when no printDialog has been set. The printer is changed in place, and
// false means the user gave up.
bool defaultPrintDialog(QPrinter& printer, bool hasSelection, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelection);
    // The selection choice is offered only when something is selected, and is then the one the
    // dialog starts on.
    if (hasSelection)
        dialog.setPrintRange(QAbstractPrintDialog::Selection);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

// Puts the wanted name first and similar fonts after it, so an installed font of that name wins.
// rtfData_SelChange() takes the first entry as the name to show, so the order has to stay.
QStringList fontFamiliesFor(const QString& name)
{
    QStringList fams{name};
    // The fixed-pitch test comes first, so "DejaVu Sans Mono" gets the monospace list. "Serif"
    // counts only without "Sans": "MS Sans Serif" passes both tests by and ends up with Arial and
    // its kin.
    if (containsAny(name, {"Courier", "Fixedsys", "Mono", "Consol", "Lucida Console", "Terminal"}))
        fams << QStringLiteral("Courier New") << QStringLiteral("Liberation Mono")
             << QStringLiteral("DejaVu Sans Mono") << QStringLiteral("monospace");
    else if (containsAny(name, {"Times", "Roman", "Georgia", "Garamond"})
             || (name.contains(QLatin1String("Serif"), Qt::CaseInsensitive)
                 && !name.contains(QLatin1String("Sans"), Qt::CaseInsensitive)))
        fams << QStringLiteral("Times New Roman") << QStringLiteral("Liberation Serif")
             << QStringLiteral("DejaVu Serif") << QStringLiteral("serif");
    else
        fams << QStringLiteral("Arial") << QStringLiteral("Liberation Sans")
             << QStringLiteral("DejaVu Sans") << QStringLiteral("sans-serif");
    // A wanted name may also be one of the fallbacks: "Arial" would otherwise be listed twice.
    fams.removeDuplicates();
    return fams;
}

// ---------------------------------------------------------------------------
// frmRTF

frmRTF::frmRTF()
{
    setObjectName(QStringLiteral("frmRTF"));
    setCaption(kTitle);
    // The document has an Edit menu of its own; the main window's stays off.
    ui::keepEditMenuOff(this);
    setClientSizeTwips(9600, 6600);
    buildControls();
    buildMenus();
    // Works on the box's document, so buildControls() must have run.
    kept_ = std::make_unique<rtf::KeptRtf>(rtfData->document());

    QFont base;
    base.setFamilies(fontFamiliesFor(QStringLiteral("MS Sans Serif")));
    base.setPointSizeF(9.75);
    rtfData->document()->setDefaultFont(base);

    // The counter is part of the key in rtfData_SelChange(). Without it, a change of content that
    // leaves the cursor at the same place would be taken for a selection already looked at.
    connect(rtfData->document(), &QTextDocument::contentsChanged, this, [this] { ++contentChanges_; });
    connect(rtfData, &QTextEdit::selectionChanged, this, &frmRTF::rtfData_SelChange);
    // A bare cursor move and a change of selection are separate signals, and the toolbar has to
    // follow both. Moves reported twice are filtered out in the slot.
    connect(rtfData, &QTextEdit::cursorPositionChanged, this, &frmRTF::rtfData_SelChange);
    connect(rtfData, &RichTextBox::EditMenuRequested, this,
            [this](const QPoint& at) { mnuEdit->popup(at); });
}

frmRTF::~frmRTF() = default;

void frmRTF::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    layout->addLayout(bar);

    // Created before the box: showing the window does not give it the focus.
    const auto button = [this, bar](ui::CommandButton*& b, const char* name, const char* caption,
                                    const char* tip) {
        // b refers to the member pointer itself, so each call fills its field. The caption is read
        // as UTF-8 because the bullet mark is not a Latin-1 character.
        b = new ui::CommandButton(QString::fromLatin1(name), QString::fromUtf8(caption), this);
        b->setToolTipText(QString::fromLatin1(tip));
        // A caption of a mark or a letter says nothing heard: the tip names it.
        b->setAccessibleName(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        // Narrow, but never narrower than the caption.
        const int room = ui::textWidth(b->font(), b->text()) + 4;
        // A caption 20 pixels wide gives a minimum of 24 and a maximum of 56; one 60 pixels wide
        // gives 64 for both, since std::max keeps the upper limit from falling below the lower.
        b->setMinimumWidth(room);
        b->setMaximumWidth(std::max(56, room));
        bar->addWidget(b);
    };
    button(CommandBullet, "CommandBullet", "\u2022", "Bullets");
    button(CommandNew, "CommandNew", "New", "New");
    button(CommandOpen, "CommandOpen", "Open", "Open");
    button(CommandSave, "CommandSave", "Save", "Save");
    button(CommandPrint, "CommandPrint", "Print", "Print");
    bar->addSpacing(6);
    button(CommandCut, "CommandCut", "Cut", "Cut");
    button(CommandCopy, "CommandCopy", "Copy", "Copy");
    button(CommandPaste, "CommandPaste", "Paste", "Paste");
    bar->addSpacing(6);
    button(CommandDateTime, "CommandDateTime", "Date", "Date Stamp");

    ComboFontName = new ui::ComboBox(QStringLiteral("ComboFontName"), ui::ComboBox::DropdownCombo, this);
    ComboFontName->setToolTip(QStringLiteral("Font"));
    ComboFontName->setAccessibleName(QStringLiteral("Font"));
    ComboFontName->setMinimumContentsLength(14);
    bar->addWidget(ComboFontName);
    ComboFontSize = new ui::ComboBox(QStringLiteral("ComboFontSize"), ui::ComboBox::DropdownCombo, this);
    ComboFontSize->setToolTip(QStringLiteral("Font Size"));
    ComboFontSize->setAccessibleName(QStringLiteral("Font Size"));
    ComboFontSize->setMinimumContentsLength(3);
    bar->addWidget(ComboFontSize);

    button(CommandBold, "CommandBold", "B", "Bold");
    button(CommandItalics, "CommandItalics", "I", "Italics");
    button(CommandUnderLine, "CommandUnderLine", "U", "Underline");
    button(CommandColor, "CommandColor", "Color", "Color");
    bar->addSpacing(6);
    button(CommandLeft, "CommandLeft", "Left", "Align Left");
    button(CommandCenter, "CommandCenter", "Center", "Center");
    button(CommandRight, "CommandRight", "Right", "Align Right");
    // Created first but shown last: leaving the layout and joining it again moves the button
    // behind the alignment buttons, while its place in the tab order, which follows creation,
    // stays at the front.
    bar->removeWidget(CommandBullet);
    bar->addWidget(CommandBullet);
    bar->addStretch(1);
    {
        // Each font starts from the button's own, so only the one attribute differs and family and
        // size stay as they are on the other buttons.
        QFont f = CommandBold->font();
        f.setBold(true);
        CommandBold->setFont(f);
        f = CommandItalics->font();
        f.setItalic(true);
        CommandItalics->setFont(f);
        f = CommandUnderLine->font();
        f.setUnderline(true);
        CommandUnderLine->setFont(f);
    }

    rtfData = new RichTextBox(this);
    rtfData->setAccessibleName(QStringLiteral("Document"));
    layout->addWidget(rtfData, 1);

    // The two lists float over the box while the user picks from them.
    ListDateTime = new ui::ListBox(QStringLiteral("ListDateTime"), false, this);
    ListFontColor = new ui::ListBox(QStringLiteral("ListFontColor"), false, this);
    for (ui::ListBox* list : {ListDateTime, ListFontColor}) {
        // Neither list is in the layout, so the size is fixed here and showListUnder() supplies
        // the position.
        list->setFixedSize(190, 130);
        list->hide();
    }

    // An open list floats over the box, so the toolbar's file commands close it before they
    // replace the text or ask a question.
    connect(CommandNew, &ui::CommandButton::Click, this, [this] { hideLists(); NewDocument(); });
    connect(CommandOpen, &ui::CommandButton::Click, this, [this] { hideLists(); OpenDocument(); });
    connect(CommandSave, &ui::CommandButton::Click, this, [this] { hideLists(); SaveDocument(); });
    connect(CommandPrint, &ui::CommandButton::Click, this, [this] { hideLists(); PrintDocument(); });
    connect(CommandCut, &ui::CommandButton::Click, this, &frmRTF::CommandCut_Click);
    connect(CommandCopy, &ui::CommandButton::Click, this, &frmRTF::CommandCopy_Click);
    connect(CommandPaste, &ui::CommandButton::Click, this, &frmRTF::CommandPaste_Click);
    connect(CommandDateTime, &ui::CommandButton::Click, this, &frmRTF::CommandDateTime_Click);
    connect(CommandColor, &ui::CommandButton::Click, this, &frmRTF::CommandColor_Click);
    connect(CommandBold, &ui::CommandButton::Click, this, &frmRTF::CommandBold_Click);
    connect(CommandItalics, &ui::CommandButton::Click, this, &frmRTF::CommandItalics_Click);
    connect(CommandUnderLine, &ui::CommandButton::Click, this, &frmRTF::CommandUnderLine_Click);
    connect(CommandLeft, &ui::CommandButton::Click, this, &frmRTF::CommandLeft_Click);
    connect(CommandCenter, &ui::CommandButton::Click, this, &frmRTF::CommandCenter_Click);
    connect(CommandRight, &ui::CommandButton::Click, this, &frmRTF::CommandRight_Click);
    connect(CommandBullet, &ui::CommandButton::Click, this, &frmRTF::CommandBullet_Click);
    connect(ComboFontName, &ui::ComboBox::Click, this, &frmRTF::ComboFontName_Click);
    connect(ComboFontSize, &ui::ComboBox::Click, this, &frmRTF::ComboFontSize_Click);
    // A pick that changes the entry arrives as Click; a click on the entry
    // already current only as itemClicked, when the list is still open.
    connect(ListDateTime, &ui::ListBox::Click, this, &frmRTF::ListDateTime_Click);
    // One mouse click can raise both signals. The handler hides the list once it has inserted the
    // stamp, so the isHidden() test keeps the same pick from being inserted a second time.
    connect(ListDateTime, &QListWidget::itemClicked, this, [this] {
        if (!ListDateTime->isHidden())
            ListDateTime_Click();
    });
    connect(ListFontColor, &ui::ListBox::Click, this, &frmRTF::ListFontColor_Click);
    connect(ListFontColor, &QListWidget::itemClicked, this, [this] {
        if (!ListFontColor->isHidden())
            ListFontColor_Click();
    });
}

void frmRTF::buildMenus()
{
    menuBar = new QMenuBar(this);
    // Keeps the menus inside this window on platforms that would move them to a shared bar at the
    // top of the screen.
    menuBar->setNativeMenuBar(false);
    layout()->setMenuBar(menuBar);
    mnuFile = menuBar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuEdit = menuBar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));

    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             const QKeySequence& keys) {
        QAction* a = menu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        // Entries without keys, such as Save As and Exit, live in the menu only.
        if (!keys.isEmpty()) {
            a->setShortcut(keys);
            // The window's own keys win while it is active.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut with this context works only while the focus is in a widget that holds
            // the action, or in one of its children. Adding the action to the form makes the keys
            // work while the user types in the box.
            addAction(a);
        }
        return a;
    };
    mnuNew = item(mnuFile, "mnuNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuOpen = item(mnuFile, "mnuOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuSave = item(mnuFile, "mnuSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSaveAs = item(mnuFile, "mnuSaveAs", "Save &As", {});
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuBar1"));
    mnuPrint = item(mnuFile, "mnuPrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuBar2"));
    mnuExit = item(mnuFile, "mnuExit", "E&xit", {});
    mnuCut = item(mnuEdit, "mnuCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuCopy = item(mnuEdit, "mnuCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste = item(mnuEdit, "mnuPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuSelectAll = item(mnuEdit, "mnuSelectAll", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A));

    connect(mnuNew, &QAction::triggered, this, &frmRTF::NewDocument);
    connect(mnuOpen, &QAction::triggered, this, &frmRTF::OpenDocument);
    connect(mnuSave, &QAction::triggered, this, [this] { SaveDocument(); });
    connect(mnuSaveAs, &QAction::triggered, this, [this] { SaveDocumentAs(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { PrintDocument(); });
    connect(mnuExit, &QAction::triggered, this, [this] { unload(ui::UnloadMode::ControlMenu); });
    connect(mnuCut, &QAction::triggered, this, &frmRTF::mnuCut_Click);
    connect(mnuCopy, &QAction::triggered, this, &frmRTF::mnuCopy_Click);
    connect(mnuPaste, &QAction::triggered, this, &frmRTF::mnuPaste_Click);
    connect(mnuSelectAll, &QAction::triggered, this, &frmRTF::mnuSelectAll_Click);
}

void frmRTF::Form_Load()
{
    // While this is set, ListDateTime_Click() and ListFontColor_Click() return at once, so filling
    // the lists neither inserts text nor changes a colour.
    filling_ = true;
    {
        const QSignalBlocker block(ListFontColor);
        for (const DocumentColor& c : documentColors())
            ListFontColor->addItem(c.name);
        ListFontColor->setCurrentRow(0);
    }
    {
        const QSignalBlocker block(ComboFontName);
        ComboFontName->addItems(QFontDatabase::families());
        // No entry is chosen; the name is only written into the edit part, so it can be shown
        // whether or not the font is installed.
        ComboFontName->setCurrentIndex(-1);
        ComboFontName->setText(QStringLiteral("Times New Roman"));
    }
    {
        const QSignalBlocker block(ComboFontSize);
        ComboFontSize->addItems(fontSizes());
        // findText() gives -1 when the list has no "10", which leaves the box without a choice.
        ComboFontSize->setCurrentIndex(ComboFontSize->findText(QStringLiteral("10")));
    }
    // Gives the seven buttons a defined state to start from; setToggle() also makes them
    // checkable.
    for (QWidget* b : {static_cast<QWidget*>(CommandBold), static_cast<QWidget*>(CommandItalics),
                       static_cast<QWidget*>(CommandUnderLine), static_cast<QWidget*>(CommandBullet),
                       static_cast<QWidget*>(CommandLeft), static_cast<QWidget*>(CommandCenter),
                       static_cast<QWidget*>(CommandRight)})
        setToggle(b, false);
    hideLists();
    filling_ = false;
    // The window starts out unedited and without a file, so the first Save goes on to
    // SaveDocumentAs().
    rtfData->setEdited(false);
    DocumentFile.clear();
}

// ---------------------------------------------------------------------------
// What callers use

frmRTF& frmRTF::showPlainText(const QString& caption, const QString& text, const QString& fontName,
                              double fontSize, bool giveFocus)
{
    // Each call makes a window of its own, so earlier printouts stay open. The caller's font and
    // size are set after showForm(), so that the starting values written by Form_Load() do not
    // replace them.
    frmRTF& w = ui::createNew<frmRTF>();
    w.showForm();
    w.setCaption(caption);
    w.ComboFontName->setText(fontName);
    w.setBaseFontName(fontName);
    w.ComboFontSize->setText(sizeText(fontSize));
    // Has to come before setText(): setPlainText() keeps the current character format while the
    // cursor stands at the start of the document, as it does in a new box, and so the text takes
    // on this size.
    w.setSelFontSize(fontSize);
    w.setText(text);
    if (giveFocus)
        w.focusDocument();
    return w;
}

frmRTF& frmRTF::showRtf(const QString& caption, const QString& rtf)
{
    frmRTF& w = ui::createNew<frmRTF>();
    w.showForm();
    w.setCaption(caption);
    // Content that is not RTF, or does not load, is shown as plain text, so the caller gets a
    // filled window either way.
    if (!w.setTextRTF(rtf))
        w.setText(rtf);
    // setTextRTF() has just turned this off. RTF shown by a caller prints with its lines kept,
    // while RTF opened by the user is wrapped.
    w.keepLines_ = true;
    return w;
}

void frmRTF::setBaseFontName(const QString& name)
{
    const RichTextBox::Filling filling(*rtfData);
    // Changes the document's default font only: text whose format names a family of its own keeps
    // that family. Starting from the current default keeps the size.
    QFont f = rtfData->document()->defaultFont();
    f.setFamilies(fontFamiliesFor(name));
    // "monospace" occurs only in the fixed-pitch list, so finding it tells that fontFamiliesFor()
    // took the name for such a font. The hint steers the choice when none of the families is
    // installed.
    if (fontFamiliesFor(name).contains(QStringLiteral("monospace")))
        f.setStyleHint(QFont::TypeWriter);
    rtfData->document()->setDefaultFont(f);
}

void frmRTF::setSelFontSize(double points)
{
    const RichTextBox::Filling filling(*rtfData);
    // Zero and negative sizes leave the current size alone.
    if (points > 0)
        rtfData->setFontPointSize(points);
}

void frmRTF::setText(const QString& text)
{
    const RichTextBox::Filling filling(*rtfData);
    // textRTF() and saving as RTF take their content from kept_, so it must let go of the previous
    // document before the new text goes in.
    kept_->forget();
    rtfData->setPlainText(editorLines(text));
    keepLines_ = true;
}

bool frmRTF::setTextRTF(const QString& rtf)
{
    if (!rtf::isRtf(rtf))
        return false; // the box and its mark stay as they were
    const RichTextBox::Filling filling(*rtfData);
    // keepLines_ changes only after a load that worked, so a failed one leaves the print setting
    // of the text still shown.
    if (!kept_->load(rtf))
        return false;
    keepLines_ = false;
    return true;
}

QString frmRTF::text() const
{
    // The editor separates paragraphs with a bare line feed, while callers and text files get CR
    // LF.
    return files::toCrLf(rtfData->toPlainText());
}

QString frmRTF::textRTF() const
{
    return kept_->rtf();
}

void frmRTF::focusDocument()
{
    rtfData->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// File commands

int frmRTF::askToSave()
{
    // Only asks; what Yes means is up to the caller. NewDocument() and Form_QueryUnload() go to
    // SaveDocumentAs(), OpenDocument() to SaveDocument().
    return ui::msgBox(QStringLiteral("Save changes to Document?"), ui::vbYesNoCancel + ui::vbExclamation,
                      kTitle);
}

void frmRTF::NewDocument()
{
    if (documentChanged()) {
        const int answer = askToSave();
        // Yes ends the command with the document still in the box, saved or not; the box is
        // emptied only after No or when nothing had changed.
        if (answer == ui::vbYes) {
            SaveDocumentAs();
            return;
        }
        if (answer != ui::vbNo)
            return;
    }
    const RichTextBox::Filling filling(*rtfData);
    // Same order as in setText(): the kept RTF goes before the text it belongs to.
    kept_->forget();
    rtfData->clear();
    keepLines_ = false;
    // A later Save must not write the new document over the old one's file.
    DocumentFile.clear();
}

void frmRTF::OpenDocument()
{
    if (documentChanged()) {
        const int answer = askToSave();
        if (answer == ui::vbCancel)
            return;
        // Nothing typed is dropped unless it was saved or given up.
        if (answer == ui::vbYes && !SaveDocument())
            return;
    }
    ui::FileRequest request;
    request.filter = openFilter();
    request.filterIndex = 2;
    request.fileName = DocumentFile;
    const std::optional<ui::FileChoice> choice = ui::dialogs().openFile(request);
    const QString path = choice ? choice->path : QString();

    if (path.isEmpty() || !files::exists(path)) {
        ui::msgBox(path + QStringLiteral(" does not exist.") + kCrLf
                       + QStringLiteral("Please select another document file."),
                   ui::vbOKOnly + ui::vbExclamation, kTitle);
        return;
    }
    // Judged from the path alone, before anything is read. Whether the content is really RTF is
    // tested later, by setTextRTF().
    const DocumentType type = documentTypeOf(path);
    if (type == DocumentType::Unsupported) {
        ui::msgBox(QStringLiteral("Incompatable document format.") + kCrLf
                       + QStringLiteral("Please select another document file."),
                   ui::vbOKOnly + ui::vbExclamation, kTitle);
        return;
    }
    const std::optional<QString> content = files::readAll(path);
    if (!content)
        return;
    // A file of the text type is shown as it stands, even if it contains RTF code.
    if (type == DocumentType::Text)
        setText(*content);
    else if (!setTextRTF(*content))
        return; // not RTF: the box keeps what it held
    // Set last, so an open that fails at any earlier step leaves the name of the document still in
    // the box, and the next Save goes to the right file.
    DocumentFile = path;
}

// The common writing step of both save commands. It reports a failure to the user itself but
// touches neither DocumentFile nor the edited mark; callers update those only after true. As text,
// the formatting is not written.
bool frmRTF::writeDocument(const QString& path, bool asText)
{
    QString error;
    const bool ok = asText ? files::writeText(path, text(), &error)
                           : files::writeText(path, kept_->rtf(), &error);
    if (!ok) {
        ui::msgBox(path + QStringLiteral(" could not be saved.") + kCrLf + error,
                   ui::vbOKOnly + ui::vbExclamation, kTitle);
        return false;
    }
    if (asText)
        files::setNormalAttributes(path);
    return true;
}

bool frmRTF::SaveDocument()
{
    // With no name yet, or when the file has since been removed or renamed, the user is asked for
    // a place instead of the old path being created again.
    if (DocumentFile.isEmpty() || !files::exists(DocumentFile))
        return SaveDocumentAs();
    if (!writeDocument(DocumentFile, savesAsText(DocumentFile)))
        return false;
    // Cleared only after the write, so a failed save leaves the document marked as edited.
    rtfData->setEdited(false);
    return true;
}

// False covers a cancelled dialog, a refused overwrite and a failed write. OpenDocument() and
// Form_QueryUnload() depend on that to keep the text.
bool frmRTF::SaveDocumentAs()
{
    ui::FileRequest request;
    request.filter = saveFilter();
    request.filterIndex = 2;
    request.fileName = DocumentFile;
    const std::optional<ui::FileChoice> choice = ui::dialogs().saveFile(request);
    if (!choice || choice->path.isEmpty())
        return false;
    // The index decides the format, so one outside 1 to 3 is taken as 2: 0 becomes 2, while 3
    // stays 3 and makes writeDocument() write plain text.
    const int type = choice->filterIndex >= 1 && choice->filterIndex <= 3 ? choice->filterIndex : 2;
    const QString path = saveAsPath(choice->path, type);
    // The question is about the path returned by saveAsPath(), the one that will be written, and
    // not the one picked in the dialog.
    if (files::exists(path)) {
        const int answer = ui::msgBox(path + QStringLiteral(" already Exists.") + kCrLf
                                          + QStringLiteral("Do you want to replace it?"),
                                      ui::vbYesNo + ui::vbExclamation, kTitle);
        if (answer != ui::vbYes)
            return false;
    }
    if (!writeDocument(path, type == 3))
        return false;
    DocumentFile = path;
    rtfData->setEdited(false);
    return true;
}

// Returns the number of jobs handed over, 0 when the dialog was cancelled. If three copies are
// asked for and the second fails, the result is 1 and the third is not tried.
int frmRTF::PrintDocument()
{
    QPrinter printer(QPrinter::HighResolution);
    // Comes before the dialog, so whatever the user picks there has the last word.
    startOnPrintersPaper(printer);
    const auto& ask = printDialog ? printDialog : defaultPrintDialog;
    if (!ask(printer, rtfData->textCursor().hasSelection(), this))
        return 0;
    // Every copy is a job of its own.
    const int copies = std::max(1, printer.copyCount());
    // The count was read just above and now has to go back to 1. Otherwise three copies would be
    // three jobs of three copies each.
    printer.setCopyCount(1);
    int jobs = 0;
    for (int i = 0; i < copies; ++i) {
        if (qm::print::printDocument(*rtfData->document(), printer, DocumentMargins,
                                     keepLines_ ? LineFit::KeepLines : LineFit::Wrap)
            == 0) {
            // The output file name is filled in only when printing to a file; then the message
            // names that file instead of the printer.
            const QString device = printer.outputFileName().isEmpty() ? printer.printerName()
                                                                      : printer.outputFileName();
            const QString name = DocumentFile.isEmpty() ? caption() : DocumentFile;
            ui::msgBox(name + QStringLiteral(" could not be printed.") + kCrLf
                           + QStringLiteral("The printer ") + device
                           + QStringLiteral(" did not accept the job."),
                       ui::vbOKOnly + ui::vbExclamation, kTitle);
            break;
        }
        ++jobs;
    }
    return jobs;
}

void frmRTF::Form_QueryUnload(bool& cancel, ui::UnloadMode)
{
    if (!documentChanged())
        return;
    const int answer = askToSave();
    // The early returns leave cancel as it came in, which lets the window close; it is only ever
    // set to true here.
    if (answer == ui::vbNo)
        return;
    // Yes closes once the document is written; a save not made, and Cancel,
    // keep the window and its text (and stop a log-out or exit).
    if (answer == ui::vbYes && SaveDocumentAs())
        return;
    cancel = true;
}

void frmRTF::mouseReleaseEvent(QMouseEvent* event)
{
    // For right clicks that reach the form itself. In the text box, EditMenuRequested opens the
    // Edit menu instead, as connected in the constructor.
    if (event->button() == Qt::RightButton) {
        mnuFile->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    ui::Form::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// Clipboard

namespace {

// The control that has the focus, when it holds text.
struct FocusedText {
    // At most one of the three is set. All stay null when nothing has the focus or the focused
    // control holds no text, and Cut, Copy and Paste in the menu then do nothing.
    QTextEdit* rich = nullptr;
    QPlainTextEdit* plain = nullptr;
    QLineEdit* line = nullptr;
};

FocusedText focusedText()
{
    FocusedText f;
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return f;
    if (auto* t = qobject_cast<QTextEdit*>(w))
        f.rich = t;
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        f.plain = p;
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        f.line = l;
    return f;
}

void cutOrCopy(QTextEdit* t, bool cut)
{
    QTextCursor c = t->textCursor();
    ui::clipboard::clear();
    // Only plain text travels; fonts and colours are lost. The clipboard is cleared beforehand
    // even when nothing is selected.
    ui::clipboard::setText(c.selection().toPlainText());
    // c is a copy of the box's cursor, but an edit made through it changes the document itself. It
    // would do so in a read-only box too, hence the test: there, Cut only copies.
    if (cut && !t->isReadOnly())
        c.removeSelectedText();
}

} // namespace

void frmRTF::mnuCut_Click()
{
    const FocusedText f = focusedText();
    if (f.rich) {
        cutOrCopy(f.rich, true);
    } else if (f.plain) {
        f.plain->cut();
    } else if (f.line) {
        ui::clipboard::clear();
        ui::clipboard::setText(f.line->selectedText());
        if (!f.line->isReadOnly())
            f.line->del();
    }
}

void frmRTF::mnuCopy_Click()
{
    const FocusedText f = focusedText();
    if (f.rich) {
        cutOrCopy(f.rich, false);
    } else if (f.plain) {
        f.plain->copy();
    } else if (f.line) {
        ui::clipboard::clear();
        ui::clipboard::setText(f.line->selectedText());
    }
}

void frmRTF::mnuPaste_Click()
{
    const FocusedText f = focusedText();
    const QString text = ui::clipboard::getText();
    // Inserting from code is not stopped by a box being read-only, so every branch tests it. A
    // read-only control matches none of them, and nothing is pasted.
    if (f.rich && !f.rich->isReadOnly())
        f.rich->textCursor().insertText(editorLines(text));
    else if (f.plain && !f.plain->isReadOnly())
        f.plain->insertPlainText(text);
    else if (f.line && !f.line->isReadOnly())
        f.line->insert(text);
}

void frmRTF::mnuSelectAll_Click()
{
    // Works on the document whatever had the focus. Moving the focus there first makes a following
    // Copy or Cut from the menu act on this selection.
    rtfData->setFocus(Qt::OtherFocusReason);
    rtfData->selectAll();
}

// Clicking a toolbar button can take the focus from the box, so the three toolbar commands name
// rtfData directly instead of asking focusedText(), and hand the focus back at the end.
void frmRTF::CommandCut_Click()
{
    hideLists();
    cutOrCopy(rtfData, true);
    focusDocument();
}

void frmRTF::CommandCopy_Click()
{
    hideLists();
    cutOrCopy(rtfData, false);
    focusDocument();
}

void frmRTF::CommandPaste_Click()
{
    hideLists();
    // Replaces the selection, if there is one. As in setText(), the text goes through
    // editorLines() first.
    rtfData->textCursor().insertText(editorLines(ui::clipboard::getText()));
    focusDocument();
}

// ---------------------------------------------------------------------------
// Lists

void frmRTF::hideLists()
{
    ListDateTime->hide();
    ListFontColor->hide();
}

void frmRTF::showListUnder(ui::ListBox* list, QWidget* button)
{
    // The lists are children of the form, so the button's lower left corner is converted to form
    // coordinates. raise() is needed because the text box is a sibling that could cover the list.
    list->move(button->mapTo(this, QPoint(0, button->height())));
    list->raise();
    list->show();
}

void frmRTF::CommandDateTime_Click()
{
    ListFontColor->hide();
    // Read before the list is touched, because it decides both whether to fill it and whether this
    // click opens or closes it.
    const bool wasOpen = !ListDateTime->isHidden();
    filling_ = true;
    {
        const QSignalBlocker block(ListDateTime);
        ListDateTime->clear();
        // The stamps are made anew at each opening, so a window left open overnight still offers
        // the current date.
        if (!wasOpen)
            for (const QString& form : dateStampForms(us::today()))
                ListDateTime->addItem(form);
        // With no current row, picking the first stamp is a change like any other.
        ListDateTime->setCurrentRow(-1);
    }
    filling_ = false;
    if (wasOpen)
        ListDateTime->hide();
    else
        showListUnder(ListDateTime, CommandDateTime);
}

void frmRTF::ListDateTime_Click()
{
    // Row -1 means there is no current item, and currentItem() below would be null.
    if (filling_ || ListDateTime->currentRow() < 0)
        return;
    rtfData->textCursor().insertText(ListDateTime->currentItem()->text());
    focusDocument();
    ListDateTime->hide();
}

void frmRTF::CommandColor_Click()
{
    ListDateTime->hide();
    // The list keeps its current row between openings, so it opens on the colour
    // rtfData_SelChange() last found in it.
    if (!ListFontColor->isHidden())
        ListFontColor->hide();
    else
        showListUnder(ListFontColor, CommandColor);
}

void frmRTF::ListFontColor_Click()
{
    const int row = ListFontColor->currentRow();
    if (filling_ || row < 0 || row >= documentColors().size())
        return;
    showForm();
    const unsigned v = documentColors().at(row).value;
    // Colours the selection; without one, the text typed next.
    rtfData->setTextColor(QColor(colorRed(v), colorGreen(v), colorBlue(v)));
    ListFontColor->hide();
    focusDocument();
}

// ---------------------------------------------------------------------------
// Formatting

void frmRTF::ComboFontName_Click()
{
    const QString name = ComboFontName->text();
    if (name.isEmpty())
        return;
    // Only the families are set in this format, so merging it leaves size, colour and weight as
    // they are, even across mixed text. With no selection it applies to what is typed next.
    QTextCharFormat f;
    f.setFontFamilies(fontFamiliesFor(name));
    rtfData->mergeCurrentCharFormat(f);
    focusDocument();
}

void frmRTF::ComboFontSize_Click()
{
    bool ok = false;
    const double size = ComboFontSize->text().toDouble(&ok);
    if (ok && size > 0)
        rtfData->setFontPointSize(size);
    focusDocument();
}

bool frmRTF::isOn(const QWidget* button)
{
    // Reads the stored property and not isChecked(): a click on a checkable button flips the
    // checked state by itself, while the property changes only in setToggle(). A null button
    // counts as off.
    return button && button->property(kToggleProperty).toBool();
}

void frmRTF::setToggle(QWidget* button, bool on)
{
    // Property, background and checked state change together here. Setting the checked state also
    // overrules the flip made by the click, so the three agree again.
    button->setProperty(kToggleProperty, on);
    ui::setBackColor(button, on ? ui::SysColor::ThreeDLight : ui::SysColor::Menu);
    if (auto* b = qobject_cast<QPushButton*>(button)) {
        b->setCheckable(true);
        b->setChecked(on);
    }
}

void frmRTF::toggleCharFormat(QWidget* button,
                              const std::function<void(QTextCharFormat&, bool)>& set)
{
    // The button shows whether the whole selection has the attribute. For a half-bold selection it
    // is off, so the first click makes everything bold and the second takes bold away.
    const bool on = !isOn(button);
    // Set by hand, since a change of format need not move the cursor, and rtfData_SelChange() is
    // called for moves and selections only.
    setToggle(button, on);
    QTextCharFormat f;
    set(f, on);
    rtfData->mergeCurrentCharFormat(f);
    focusDocument();
}

void frmRTF::CommandBold_Click()
{
    toggleCharFormat(CommandBold, [](QTextCharFormat& f, bool on) {
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    });
}

void frmRTF::CommandItalics_Click()
{
    toggleCharFormat(CommandItalics, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
}

void frmRTF::CommandUnderLine_Click()
{
    toggleCharFormat(CommandUnderLine, [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
}

void frmRTF::setAlignmentButtons(Qt::Alignment alignment)
{
    // Drops any vertical flags, which would make the comparisons below fail.
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    setToggle(CommandCenter, h == Qt::AlignHCenter);
    setToggle(CommandRight, h == Qt::AlignRight || h == Qt::AlignTrailing);
    // Worked out from the two states just set, so it has to come last. Whatever is neither
    // centered nor right, justified text included, shows as left.
    setToggle(CommandLeft, !isOn(CommandCenter) && !isOn(CommandRight));
}

// The alignment buttons pick one of three and do not toggle: pressing Left twice stays left.
// Alignment belongs to paragraphs, so a selection inside one still moves the whole paragraph.
void frmRTF::CommandLeft_Click()
{
    setAlignmentButtons(Qt::AlignLeft);
    rtfData->setAlignment(Qt::AlignLeft);
    focusDocument();
}

void frmRTF::CommandCenter_Click()
{
    setAlignmentButtons(Qt::AlignHCenter);
    rtfData->setAlignment(Qt::AlignHCenter);
    focusDocument();
}

void frmRTF::CommandRight_Click()
{
    setAlignmentButtons(Qt::AlignRight);
    rtfData->setAlignment(Qt::AlignRight);
    focusDocument();
}

void frmRTF::setBullets(bool on)
{
    QTextDocument* doc = rtfData->document();
    const QTextCursor sel = rtfData->textCursor();
    // With no selection start and end are the same position, so just the paragraph at the cursor
    // is changed.
    QTextBlock block = doc->findBlock(sel.selectionStart());
    const QTextBlock last = doc->findBlock(sel.selectionEnd());
    QTextCursor edit(doc);
    // The edit block belongs to the document, so the changes made below through other cursors and
    // through the list are in it too, and one Undo takes them all back.
    edit.beginEditBlock();
    if (on) {
        // Applies to the whole document. The list's indent of 1 below means one such width, 500
        // twips or about 33 pixels at 96 dpi.
        doc->setIndentWidth(twipsToLayoutPx(500));
        QTextList* list = nullptr;
        for (;; block = block.next()) {
            // Paragraphs already in a list stay in it. The first one without starts a new list,
            // and the later ones join that instead of each starting their own.
            if (!block.textList()) {
                if (!list) {
                    QTextListFormat lf;
                    lf.setStyle(QTextListFormat::ListDisc);
                    lf.setIndent(1);
                    QTextCursor c(block);
                    list = c.createList(lf);
                } else {
                    list->add(block);
                }
            }
            // Tested at the end of the pass so that the last paragraph is handled too; the
            // validity test stops the walk at the end of the document.
            if (block == last || !block.isValid())
                break;
        }
    } else {
        for (;; block = block.next()) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor c(block);
                // Has to be read after remove(): an earlier copy would still refer to the list and
                // put the paragraph back into it. Leaving the list keeps its indent on the
                // paragraph, so 0 is set to return it to the margin.
                QTextBlockFormat bf = block.blockFormat();
                bf.setIndent(0);
                c.setBlockFormat(bf);
            }
            if (block == last || !block.isValid())
                break;
        }
    }
    edit.endEditBlock();
}

void frmRTF::CommandBullet_Click()
{
    // A bullet is a paragraph's membership in a list and no character format, so this does the
    // work of toggleCharFormat() with setBullets() in its place.
    const bool on = !isOn(CommandBullet);
    setToggle(CommandBullet, on);
    setBullets(on);
    focusDocument();
}

// Sets the toolbar from the text at the cursor or in the selection. Where size, font name, colour
// or alignment differ within the selection, the control keeps what it showed before; bold, italic,
// underline and bullets show as on only when all of the selection has them.
void frmRTF::rtfData_SelChange()
{
    QTextDocument* doc = rtfData->document();
    const QTextCursor cursor = rtfData->textCursor();
    // The cursor and the selection both report one move: look once.
    const SelectionKey key{cursor.anchor(), cursor.position(), contentChanges_};
    // contentChanges_ in the key lets the same position through again once the content has
    // changed.
    if (key == lastSelection_)
        return;
    lastSelection_ = key;
    const QFont base = doc->defaultFont();

    bool first = true;
    bool oneSize = true, oneName = true, oneColor = true;
    bool allBold = true, allItalic = true, allUnder = true;
    double size = 0;
    QString name;
    QColor color;
    // Takes one format into the running result: the first sets the values to compare with, and
    // each later one can only turn a flag off. What a format leaves open is filled from the
    // default font, so unset text and text given that same size explicitly count as equal.
    const auto take = [&](const QTextCharFormat& f) {
        const QStringList fams = f.fontFamilies().toStringList();
        const QString n = fams.isEmpty() ? base.families().value(0, base.family()) : fams.first();
        const double s = f.fontPointSize() > 0 ? f.fontPointSize() : base.pointSizeF();
        const QColor c = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                                     : QColor(Qt::black);
        if (first) {
            name = n;
            size = s;
            color = c;
            first = false;
        } else {
            oneName = oneName && n == name;
            oneSize = oneSize && qFuzzyCompare(s, size);
            oneColor = oneColor && c == color;
        }
        // Weights above bold count as bold too.
        allBold = allBold && f.fontWeight() >= QFont::Bold;
        allItalic = allItalic && f.fontItalic();
        allUnder = allUnder && f.fontUnderline();
    };

    bool oneAlign = true, allBullets = true;
    Qt::Alignment align;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (start == end) {
        // Without a selection this is the format of the character before the cursor.
        take(cursor.charFormat());
        const QTextBlock b = cursor.block();
        align = b.blockFormat().alignment();
        allBullets = b.textList() != nullptr;
    } else {
        // A long printout repeats a few formats: each is looked at once.
        QSet<int> charFormats;
        // Indexes are enough to tell formats apart, as the document keeps equal formats under one
        // index.
        QSet<int> blockFormats;
        bool firstBlock = true;
        const QTextBlock startBlock = doc->findBlock(start);
        for (QTextBlock b = startBlock; b.isValid() && b.position() <= end; b = b.next()) {
            // With paragraphs starting at 0 and 6 and a selection from 0 to 6, the second is only
            // touched at its start and must not influence the buttons.
            if (b.position() == end && b != startBlock)
                break; // the selection ends where this paragraph starts
            if (!blockFormats.contains(b.blockFormatIndex())) {
                blockFormats.insert(b.blockFormatIndex());
                const Qt::Alignment a = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
                if (firstBlock) {
                    align = a;
                    firstBlock = false;
                } else if (a != (align & Qt::AlignHorizontal_Mask)) {
                    oneAlign = false;
                }
            }
            allBullets = allBullets && b.textList() != nullptr;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid() || charFormats.contains(frag.charFormatIndex()))
                    continue;
                const int fs = frag.position();
                const int fe = fs + frag.length();
                // Fragments that merely border on the selection are left out. For a selection from
                // 4 to 8, those at 0-4 and 8-12 are skipped, while one at 3-5 counts.
                if (fe <= start || fs >= end)
                    continue;
                // Noted only after the overlap test. A format first met outside the selection
                // would otherwise be skipped when it turns up again inside.
                charFormats.insert(frag.charFormatIndex());
                take(frag.charFormat());
            }
        }
        // A selection of nothing but empty paragraphs has no fragments; the cursor's format then
        // supplies the font, size and colour.
        if (first)
            take(cursor.charFormat());
    }

    if (oneSize)
        ComboFontSize->setText(sizeText(size));
    if (oneName)
        ComboFontName->setText(name);
    setToggle(CommandBold, allBold);
    setToggle(CommandItalics, allItalic);
    setToggle(CommandUnderLine, allUnder);
    if (oneColor) {
        for (int i = 0; i < documentColors().size(); ++i) {
            const unsigned v = documentColors().at(i).value;
            if (color == QColor(colorRed(v), colorGreen(v), colorBlue(v))) {
                // Changing the row would otherwise run ListFontColor_Click() and colour the text
                // just because the cursor moved. A colour that is not in the list leaves the row
                // where it was.
                const QSignalBlocker block(ListFontColor);
                ListFontColor->setCurrentRow(i);
                break;
            }
        }
    }
    if (oneAlign)
        setAlignmentButtons(align);
    setToggle(CommandBullet, allBullets);
}

} // namespace qm::print
