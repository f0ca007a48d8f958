#pragma once
// One walk on a company of its own: the program started on it and the
// administrator logged in, the window opened, then step after step, each
// made from the seed on what the windows show (or replayed), done with real
// keys and clicks, every box answered as the step says, and the file read
// and checked after it. The first check that fails ends the walk.
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <random>

#include "platform/data.h"
#include "walk.h"
#include "walk_dialogs.h"
#include "walk_file.h"

class QWidget;

namespace qm::ui {
class Form;
}
namespace qm::test {
class EveryWindowRegistered;
class WriteLock;
} // namespace qm::test

namespace qm::walk {

// What a window showed before a step, for the checks after it.
struct FormShot {
    QPointer<ui::Form> form;
    QString key;                   // formKey()
    QString kind;                  // "document", "card", "other"
    bool shown = false;            // on screen (the chart's editor hides between uses)
    QMap<QString, QString> texts;  // every box and cell, as normalized
    // The record on show, where the window is a document or a card window;
    // for another window that stores, only the tables it writes.
    QString table;                 // its table
    QString number;                // its strNumber ("" when none)
    QMap<QString, QString> fields; // column -> what its box shows (normalized)
    QString itemTable, itemLink;   // a document's rows
    bool itemsShown = false;       // the rows on show are the document's (its page was in front)
    bool namingItem = false;       // an item's name or number is being typed: its commit fills the row
    bool retotalling = false;      // a money box is being typed: the totals follow it once it is left
    QStringList itemColumns;       // the grid's shown columns
    QList<QMap<QString, QString>> items; // each row shown: column -> cell (normalized)
    bool refused = false;          // hasRefusedEdits()
    // The boxes that show the record (a list's or a search's are not).
    QSet<QString> recordBoxes;
    // A card window's boxes of the record, as they hold their text (not normalized).
    QMap<QString, QString> raw;
    // A column -> what its box shows once left, by its own leave rule.
    QMap<QString, QString> leftAs;
    // A document window's header boxes: those locked now, those taking typing.
    QSet<QString> locked, open;
};

class Session {
public:
    explicit Session(const WalkOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Walks `options.steps` steps made from the seed, or the steps of
    // `replay` in turn. Each step is told in `transcript` as it is done.
    WalkResult run(const QList<Step>* replay = nullptr);

    QStringList transcript;

private:
    // ---- the program ----
    bool begin(QString& error);
    void end();
    bool logIn();
    bool ensureSession(int step);
    bool openTarget();
    QList<ui::Form*> shownForms() const;
    QString formKey(const ui::Form* form) const;
    ui::Form* formByKey(const QString& key) const;
    bool isBeside(const ui::Form* form) const;

    // ---- steps ----
    std::optional<Step> make();
    bool perform(Step& step);
    // Whether the step just run was done (its control shown, its close box
    // not under another window).
    bool stepDone_ = true;
    void settle();
    void releaseLockIfDue(int step);
    bool takeLock(int steps);
    void dropLock();
    bool elsewhere(Step& step);

    // ---- checks ----
    FormShot shoot(ui::Form* form) const;
    QList<FormShot> shootAll() const;
    std::optional<Finding> check(const Step& step, const QList<FormShot>& before, const FileImage& was,
                                 qsizetype boxesBefore, QWidget* focusBefore);
    std::optional<Finding> storedAsShown(const FormShot& shot, const FileImage& now) const;
    void noteTyped(const Step& step, QWidget* focus, const QList<FormShot>& before);
    // The box the step types into or picks from is locked: it takes
    // nothing, so nothing typed there can be lost.
    bool typesIntoLockedBox(const Step& step, QWidget* focus) const;
    std::optional<Finding> leave();
    // The rules that read the file across the step with what the step
    // showed: the whole journal's balance, a posted account kept in the
    // chart, a card kept unless deleted, a deleted card's number never
    // another's.
    std::optional<Finding> acrossSteps(const Step& step, const QList<ShownBox>& boxes, const FileImage& was,
                                       const FileImage& now);
    // The next steps of a plan a person follows through (delete a record
    // that others name, then New), made on what the window shows now.
    bool planDeleteThenNew(ui::Form* form);
    // Each window's last save point moved on after a step.
    void moveSavePoints(const Step& step);

    WalkOptions options_;
    std::mt19937_64 rng_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString dbPath_;
    QString previousFolder_;
    std::unique_ptr<test::EveryWindowRegistered> registered_;
    std::unique_ptr<WalkDialogs> dialogs_;
    data::Connection reader_;
    FileImage start_;
    FileImage image_;
    const Target* target_ = nullptr;
    QSet<QString> besideKeys_;
    QSet<QString> touched_; // tables another workstation changed during the walk
    int stepIndex_ = 0;

    // Another workstation's lock, held until the end of step `lockUntil_`.
    struct OtherLock;
    std::unique_ptr<OtherLock> lock_;
    int lockUntil_ = -1;
    // Why the other workstation could not take its lock, for the checks.
    QString lockRefused_;

    // What the walk typed last and where (a column's name), so that a box
    // refusing it names what was refused.
    QString typedColumn_;
    QString typedText_;
    QString typedControl_; // the box, or the grid's name and "." and its column
    // The boxes shown before this step's typing began (after its click): a
    // box said before it (leaving another box) is not the typing's refusal.
    qsizetype typingFrom_ = -1;
    // Texts refused by a box, by the column they were typed for.
    QList<QPair<QString, QString>> refused_;
    // Values another workstation stored: they stay unless a box said so.
    struct Theirs {
        QString table;
        qint64 rowid = 0;
        QString column;
        QString value;
        qsizetype boxes = 0; // boxes shown when it was stored
        bool seen = false;   // a window showed it since: what is typed over it is the user's choice
    };
    QList<Theirs> theirs_;
    // Records another workstation deleted while a window showed them.
    struct Gone {
        QString table;
        QString keyColumn;
        QString key;
        QString formKey;
        QMap<QString, QString> texts; // the window's texts then
        qsizetype boxes = 0;
        qsizetype typed = 0; // typed_'s size then
        bool done = false;
        // A card's name then: a new card under its number is another card.
        QString nameColumn, name;
        // A New since, and the texts typed after it.
        bool newSince = false;
        QSet<QString> typedSinceNew;
    };
    // Every box typed into or picked from: (window, control).
    QList<QPair<QString, QString>> typed_;
    // Each typing of typed_: what its box showed just before, where seen,
    // and the record its window showed then ("" when none or not known).
    struct TypedOver {
        std::optional<QString> shown;
        QString number;
    };
    QList<TypedOver> typedOver_;
    QList<Gone> gone_;
    // Boxes of the document windows seen taking typing, by window.
    QHash<QString, QSet<QString>> everOpen_;
    // The journal after the last step.
    JournalImage journal_;
    // Cards deleted while rows named their number: "table|number" -> the name it had.
    QHash<QString, QString> namedGone_;
    // Steps planned ahead, done before any new one is made.
    QList<Step> plan_;
    // Each window's last save point: the file as it was when the window last
    // held nothing its saves refused, by formKey().
    QHash<QString, FileImage> savePoint_;
    // What a box showed before each typing into it, by window and box: a
    // refusal may put any of them back.
    QHash<QString, QSet<QString>> shownBeforeTyping_;
};

// Whether a text is one the walk types to be refused (a date of month 13,
// an amount past every limit): a box that refuses it must store it nowhere.
bool isRefusedPoolText(const QString& text);

// Text of a box or cell as the checks compare it: blanks, letter case,
// money and dates each read one way.
QString normalized(const QString& text);

} // namespace qm::walk
