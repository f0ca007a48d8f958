#pragma once
// Message boxes, the input box and the file dialogs behind one interface, so
// that tests can answer them from a script.
#include <QString>
#include <optional>

namespace qm::ui {

// Buttons, icon and default button, added together as the windows write
// them: vbOKCancel + vbExclamation.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

constexpr int msgBoxButtons(int style) { return style & 0x0F; }
constexpr int msgBoxIcon(int style) { return style & 0xF0; }
constexpr int msgBoxDefaultButton(int style) { return (style & 0xF00) / 256; } // 0-based
// Whether the box offers this answer.
bool msgBoxOffers(int style, MsgBoxResult answer);
// What closing the box without a button gives (Escape, close box).
MsgBoxResult msgBoxEscapeResult(int style);
// "vbYesNo + vbQuestion + vbDefaultButton2"; for messages.
QString msgBoxStyleName(int style);
QString msgBoxResultName(MsgBoxResult result);

// An open or save dialog as the windows set it up. The filter is in the
// form "Text (*.txt)|*.txt|All Files (*.*)|*.*"; indexes count from 1.
struct FileRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString initialDir;
    QString fileName;              // proposed name or full path
    bool fileMustExist = false;    // open: a name that does not exist may be typed
    bool confirmOverwrite = false; // save: an existing file may be chosen silently
};

struct FileChoice {
    QString path;
    int filterIndex = 1;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An empty title shows the application's title.
    MsgBoxResult msgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
    // nullopt when cancelled.
    std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {});
    std::optional<FileChoice> openFile(const FileRequest& request);
    std::optional<FileChoice> saveFile(const FileRequest& request);

    // The title a box without its own gets.
    static QString applicationTitle();

    // True while a box or dialog is up (whichever service shows it).
    static bool isShowing();
    // How many boxes and dialogs were shown so far: a command that stops
    // compares it to know whether it said why.
    static int shownCount();

protected:
    // The title is already resolved.
    virtual MsgBoxResult showMessage(const QString& text, int style, const QString& title) = 0;
    virtual std::optional<QString> showInput(const QString& prompt, const QString& title,
                                             const QString& defaultText) = 0;
    virtual std::optional<FileChoice> showOpen(const FileRequest& request) = 0;
    virtual std::optional<FileChoice> showSave(const FileRequest& request) = 0;
};

// Qt message boxes and file dialogs.
class QtDialogs : public Dialogs {
protected:
    MsgBoxResult showMessage(const QString& text, int style, const QString& title) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& defaultText) override;
    std::optional<FileChoice> showOpen(const FileRequest& request) override;
    std::optional<FileChoice> showSave(const FileRequest& request) override;
};

// The dialogs in use; the Qt ones unless a test set others.
Dialogs& dialogs();
// nullptr goes back to the Qt ones. Not owned.
void setDialogs(Dialogs* dialogs);

// Shortcut for dialogs().msgBox(...).
inline MsgBoxResult msgBox(const QString& text, int style = vbOKOnly, const QString& title = {})
{
    return dialogs().msgBox(text, style, title);
}

// "Text (*.txt)|*.txt|All (*.*)|*.*" as Qt name filters.
QStringList qtNameFilters(const QString& filter);

} // namespace qm::ui
