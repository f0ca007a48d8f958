#pragma once
// The document window: one rich-text box that shows a printout or a file,
// with its own File and Edit menus and a formatting toolbar. A new window is
// made for every use; nothing is read back from it.
//
// A printout opens one with
//     frmRTF::showPlainText("Trial Balance", text);           // Courier New 10
//     frmRTF::showPlainText("Aged Receivables", text, "Courier New", 8);
//     frmRTF::showRtf("Invoice", rtf);
// or step by step: ui::createNew<frmRTF>(), showForm(), setCaption(),
// setBaseFontName()/setSelFontSize(), setText() or setTextRTF(), and
// focusDocument() where the box should have the focus. What a caller puts in
// is no change: only the user's edits make closing ask to save.
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/rtf.h"
#include "print/richtextbox.h"

#include <QTextEdit>
#include <functional>
#include <memory>

class QMenu;
class QMenuBar;
class QAction;
class QPrinter;

namespace qm::print {

class frmRTF : public ui::Form {
    Q_OBJECT
public:
    frmRTF();
    ~frmRTF() override;

    // A new window, shown, with the caption and the plain text in the font
    // given. `giveFocus`: the box takes the focus.
    static frmRTF& showPlainText(const QString& caption, const QString& text,
                                 const QString& fontName = QStringLiteral("Courier New"),
                                 double fontSize = 10, bool giveFocus = false);
    // A new window, shown, with the caption and the RTF document. Text that
    // is not RTF is shown as plain text.
    static frmRTF& showRtf(const QString& caption, const QString& rtf);

    // The box's base font name (what unformatted text shows in).
    void setBaseFontName(const QString& name);
    // The font size of the selection, or of what is typed next.
    void setSelFontSize(double points);
    // The document's plain text; CR LF, LF or CR line ends.
    void setText(const QString& text);
    // The document as RTF; false (and nothing changed) when it is not RTF.
    bool setTextRTF(const QString& rtf);
    // Plain text with CR LF line ends.
    QString text() const;
    // The RTF a save writes: the text given, while nobody edited it.
    QString textRTF() const;
    // Gives the box the focus.
    void focusDocument();

    // The changed mark: the user edited the document since it was put in,
    // opened, cleared by New or saved.
    bool documentChanged() const { return rtfData->isEdited(); }
    QString documentFile() const { return DocumentFile; }

    // Commands (menu items and toolbar buttons).
    void NewDocument();
    void OpenDocument();
    // True when the document was written.
    bool SaveDocument();
    bool SaveDocumentAs();
    // Print jobs made (one per copy); 0 when cancelled or failed.
    int PrintDocument();

    // The print dialog; false when cancelled. A test sets its own.
    static inline std::function<bool(QPrinter& printer, bool hasSelection, QWidget* parent)>
        printDialog;

    // Event handlers
    void CommandDateTime_Click();
    void ListDateTime_Click();
    void ComboFontName_Click();
    void ComboFontSize_Click();
    void CommandColor_Click();
    void ListFontColor_Click();
    void CommandBold_Click();
    void CommandItalics_Click();
    void CommandUnderLine_Click();
    void CommandLeft_Click();
    void CommandCenter_Click();
    void CommandRight_Click();
    void CommandBullet_Click();
    void rtfData_SelChange();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuSelectAll_Click();
    void CommandCut_Click();
    void CommandCopy_Click();
    void CommandPaste_Click();

    // Whether a toggle button (bold ... bullet, alignment) shows "on".
    static bool isOn(const QWidget* button);

    RichTextBox* rtfData = nullptr;
    ui::CommandButton* CommandNew = nullptr;
    ui::CommandButton* CommandOpen = nullptr;
    ui::CommandButton* CommandSave = nullptr;
    ui::CommandButton* CommandPrint = nullptr;
    ui::CommandButton* CommandCut = nullptr;
    ui::CommandButton* CommandCopy = nullptr;
    ui::CommandButton* CommandPaste = nullptr;
    ui::CommandButton* CommandDateTime = nullptr;
    ui::ListBox* ListDateTime = nullptr;
    ui::ComboBox* ComboFontName = nullptr;
    ui::ComboBox* ComboFontSize = nullptr;
    ui::CommandButton* CommandBold = nullptr;
    ui::CommandButton* CommandItalics = nullptr;
    ui::CommandButton* CommandUnderLine = nullptr;
    ui::CommandButton* CommandColor = nullptr;
    ui::ListBox* ListFontColor = nullptr;
    ui::CommandButton* CommandLeft = nullptr;
    ui::CommandButton* CommandCenter = nullptr;
    ui::CommandButton* CommandRight = nullptr;
    ui::CommandButton* CommandBullet = nullptr;

    QMenuBar* menuBar = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuSelectAll = nullptr;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // Save question; vbYes, vbNo or vbCancel.
    int askToSave();
    bool writeDocument(const QString& path, bool asText);
    void hideLists();
    void showListUnder(ui::ListBox* list, QWidget* button);
    void setToggle(QWidget* button, bool on);
    void toggleCharFormat(QWidget* button, const std::function<void(QTextCharFormat&, bool)>& set);
    void setAlignmentButtons(Qt::Alignment alignment);
    void setBullets(bool on);

    QString DocumentFile;
    // Holds a printout or plain text: its lines print whole, as on screen.
    // A document the user writes or opens as RTF wraps at the margin.
    bool keepLines_ = false;
    std::unique_ptr<rtf::KeptRtf> kept_;
    bool filling_ = false;
    struct SelectionKey {
        int anchor = -1;
        int position = -1;
        quint64 changes = 0;
        bool operator==(const SelectionKey&) const = default;
    };
    SelectionKey lastSelection_;
    quint64 contentChanges_ = 0;
};

// The families a font name is drawn with: the name first, then look-alikes
// that exist here, so fixed-pitch text stays fixed-pitch.
QStringList fontFamiliesFor(const QString& name);

} // namespace qm::print
