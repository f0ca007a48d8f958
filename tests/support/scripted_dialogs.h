#pragma once
// Answers message boxes, input boxes and file dialogs from a script, in
// order. While "shown" each is a modal window that takes the focus and runs
// the event loop once, as a real box does: posted events are delivered, and a
// window that unloaded itself is deleted, before it answers. Anything the script did not expect fails the running test, and so
// does an expectation left unanswered when the script goes away.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "platform/dialogs.h"

namespace qm::test {

class ScriptedDialogs : public qm::ui::Dialogs {
public:
    // Takes over qm::ui::dialogs() until destroyed.
    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // A message box with this text (CR LF as written) and title, answered
    // with `answer`. With `style` given, buttons and icon must match too.
    ScriptedDialogs& expect(const QString& text, const QString& title, qm::ui::MsgBoxResult answer,
                            std::optional<int> style = std::nullopt);
    // Runs `look` while the message box expected last is up, before it is
    // answered: what a window shows behind a question is what the user
    // answers it on.
    ScriptedDialogs& whileShown(std::function<void()> look);
    // Every message box beyond the script answered so, for a test that looks
    // at what was said afterwards (shown()).
    void answerAnyMessage(qm::ui::MsgBoxResult answer) { anyMessage_ = answer; }
    // Each message box is answered this long after it came up, as a user
    // reads it first.
    void answerAfter(int milliseconds) { answerAfterMs_ = milliseconds; }
    // Each message box is a real one that stays up, a modal window with the
    // focus, until a key answers it (Enter, Space, Escape), as a person
    // answers it: keys typed meanwhile meet the box, not the window below
    // (a Typist gives them). The script still names each box, and the key
    // must give the answer it names; beyond the script answerAnyMessage()
    // lets any key answer.
    void answerByKeys(bool byKeys = true) { byKeys_ = byKeys; }
    // An input box with this prompt; nullopt answers Cancel.
    ScriptedDialogs& expectInput(const QString& prompt, const QString& title,
                                 std::optional<QString> answer);
    // The next open or save dialog; nullopt answers Cancel.
    ScriptedDialogs& expectOpen(std::optional<qm::ui::FileChoice> answer);
    ScriptedDialogs& expectSave(std::optional<qm::ui::FileChoice> answer);

    // Whether a box is a modal window that takes the focus while it is up,
    // as a real one is (the default).
    static bool boxesTakeFocus();
    static void setBoxesTakeFocus(bool take);

    // Every prompt shown so far, "title: text", for diagnostics.
    QStringList shown() const { return shown_; }
    int unexpectedCount() const { return unexpected_; }
    // Keys and clicks that reached a box while it was up, since this script
    // began: a box must be answered by what is given once it is there.
    int inputAtBoxes() const;
    bool allAnswered() const { return script_.empty(); }
    // The last file request seen (filter, index, title).
    qm::ui::FileRequest lastFileRequest() const { return lastRequest_; }

protected:
    qm::ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& defaultText) override;
    std::optional<qm::ui::FileChoice> showOpen(const qm::ui::FileRequest& request) override;
    std::optional<qm::ui::FileChoice> showSave(const qm::ui::FileRequest& request) override;

private:
    enum class Kind { Message, Input, Open, Save };
    struct Step {
        Kind kind = Kind::Message;
        QString text;
        QString title;
        qm::ui::MsgBoxResult answer = qm::ui::vbOK;
        std::optional<int> style;
        std::optional<QString> input;
        std::optional<qm::ui::FileChoice> file;
        std::function<void()> whileShown;
    };
    // Takes the next step when it is of this kind; records a failure
    // otherwise.
    bool take(Kind kind, const QString& what, Step& step);

    std::deque<Step> script_;
    QStringList shown_;
    std::optional<qm::ui::MsgBoxResult> anyMessage_;
    int answerAfterMs_ = 0;
    int unexpected_ = 0;
    qm::ui::FileRequest lastRequest_;
    qm::ui::Dialogs* previous_ = nullptr;
    int inputBefore_ = 0;
    bool byKeys_ = false;
};

// Keys given as a person gives them: one at a time from a timer, each to
// whatever holds the focus when it comes, a message box that came up in
// between included. A box still up once every key is given is answered
// with `answer`, as is every box that comes up while `action` runs; the
// first boxes take `firstAnswers` instead, one key each (a question's "Y").
class Typist : public QObject {
public:
    explicit Typist(Qt::Key answer = Qt::Key_Return, const QList<Qt::Key>& firstAnswers = {});

    // Types `text` a key at a time; returns once every key is given and no
    // box is up.
    void type(const QString& text);
    // The keys one after another (a Tab, Ctrl+A), likewise.
    void press(const QList<QKeyCombination>& keys);
    // Runs `action` (a click on a command, a menu item), answering each box
    // that comes up meanwhile; returns once it is done and no box is up.
    void answering(const std::function<void()>& action);
    // The keys that met a box, its answers included, since this typist began.
    int keysAtBoxes() const { return keysAtBoxes_; }

private:
    struct Keystroke {
        char ascii = 0; // a character typed; else `key`
        QKeyCombination key;
    };
    void run(const QList<Keystroke>& keys, const std::function<void()>& action);
    void step();
    void give(const Keystroke& key);

    Qt::Key answer_;
    QList<Qt::Key> firstAnswers_;
    QPointer<QWidget> answered_; // the box last answered, while it is up
    QElapsedTimer answeredAt_;
    QList<Keystroke> keys_;
    bool running_ = false;
    bool acting_ = false;
    // Keys whose handling is still running (a box of theirs may come yet).
    int giving_ = 0;
    int keysAtBoxes_ = 0;
    std::function<void()> finished_;
};

// The message of a save refused because `records` rows were changed at
// another workstation since they were read, in a window that reads them
// again as stored.
inline QString changedElsewhereCauseText(int records = 1)
{
    return QStringLiteral("The changes could not be saved.\r\n%1 record(s) were changed or deleted at another "
                          "workstation after they were read.")
        .arg(records);
}
// The same in a window that keeps what was typed for the next save.
inline QString changedElsewhereText(int records = 1)
{
    return changedElsewhereCauseText(records)
        + QStringLiteral("\r\nTheir changes are shown now, and what you typed is kept: save again to store what is "
                         "shown.");
}

// The cause of a save refused by a change another window of this
// workstation stored, and the same in a window that keeps what was typed.
inline QString changedHereCauseText(int records = 1)
{
    return QStringLiteral("The changes could not be saved.\r\n%1 record(s) were changed or deleted in another "
                          "window of this workstation after they were read.")
        .arg(records);
}
inline QString changedHereText(int records = 1)
{
    return changedHereCauseText(records)
        + QStringLiteral("\r\nTheir changes are shown now, and what you typed is kept: save again to store what is "
                         "shown.");
}

// Text with CR and LF made visible, for failure messages.
QString visibleLineBreaks(const QString& text);

} // namespace qm::test
