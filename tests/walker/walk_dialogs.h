#pragma once
// The boxes of a walk: each message box is the platform's real one, up until
// the walker answers it as a person does, by a key (Y, N, Escape, Enter) or
// a click on its button; the answer comes from the step being replayed or,
// making a walk, from the seed. Every box is kept for the checks.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <random>

#include "platform/dialogs.h"
#include "walk.h"

namespace qm::walk {

struct ShownBox {
    QString title;
    QString text;
    int style = 0;
    ui::MsgBoxResult answer = ui::vbOK;
    int step = -1; // the step it came in
    // The window in front as it came (its class), whose question it is.
    QString window;

    int buttons() const { return ui::msgBoxButtons(style); }
    bool isQuestion() const { return buttons() != ui::vbOKOnly; }
    QString words() const;
};

class WalkDialogs : public ui::QtDialogs {
public:
    WalkDialogs();
    ~WalkDialogs() override;
    WalkDialogs(const WalkDialogs&) = delete;
    WalkDialogs& operator=(const WalkDialogs&) = delete;

    // The answers of the step about to run: replayed from `planned` while
    // they last, and chosen by `rng` after (or, without one, the box's
    // Escape answer). The answers given are kept in `given`.
    void beginStep(int step, const QList<Answer>& planned, std::mt19937_64* rng);
    QList<Answer> given() const { return given_; }
    // Leaving for good: every box answered so that the way out goes on
    // (No, else OK), unless the step plans otherwise.
    bool leaving = false;

    // Every box so far, in order.
    const QList<ShownBox>& shown() const { return shown_; }
    // Boxes since `from`.
    QList<ShownBox> since(qsizetype from) const { return shown_.mid(from); }
    // A box answered otherwise than its key or click should have: a fault of
    // the box itself, kept for the checks.
    QStringList troubles;

    // Where a printout asked to be saved goes.
    QString saveFolder;

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override;
    std::optional<QString> showInput(const QString& prompt, const QString& title,
                                     const QString& defaultText) override;
    std::optional<ui::FileChoice> showOpen(const ui::FileRequest& request) override;
    std::optional<ui::FileChoice> showSave(const ui::FileRequest& request) override;

private:
    Answer choose(int style);

    ui::Dialogs* previous_ = nullptr;
    int step_ = -1;
    QList<Answer> planned_;
    std::mt19937_64* rng_ = nullptr;
    QList<Answer> given_;
    QList<ShownBox> shown_;
    int saved_ = 0;
};

} // namespace qm::walk
