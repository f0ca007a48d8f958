// Every box with a check, in every window the program can open: the windows
// of the registry, opened as the administrator, with the windows each loads
// beside it and the details its New command shows. Each box is found by what
// its check refuses when it is left with Tab; the refused text is then taken
// out of the box every other way, and each time the check speaks, the focus
// comes back to the box and the text reaches no table of the company file;
// Escape then puts back what the box held before.
// A window added to the registry is walked without a word here.
#include "every_window_shell.h"
#include "registry_walk.h"

#include "app/openers.h"
#include "platform/datagrid.h"
#include "platform/controls.h"
#include "platform/leave_paths.h"
#include "platform/validate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <iostream>
#include <optional>

using namespace qm;
using namespace qm::app;
using namespace qm::app::test;

namespace {

// Answers every prompt as a careful user does (OK, No, Cancel) and counts
// the messages, while each box still takes the focus as a real one does.
class AnsweringDialogs : public qm::test::ScriptedDialogs {
public:
    int messages = 0;
    QStringList texts;

protected:
    ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        ++messages;
        texts << title + QStringLiteral(": ") + text;
        expect(text, title, answerFor(style));
        return ScriptedDialogs::showMessage(text, style, title);
    }
    std::optional<QString> showInput(const QString& prompt, const QString& title, const QString& text) override
    {
        expectInput(prompt, title, std::nullopt);
        return ScriptedDialogs::showInput(prompt, title, text);
    }
    std::optional<ui::FileChoice> showOpen(const ui::FileRequest& request) override
    {
        expectOpen(std::nullopt);
        return ScriptedDialogs::showOpen(request);
    }
    std::optional<ui::FileChoice> showSave(const ui::FileRequest& request) override
    {
        expectSave(std::nullopt);
        return ScriptedDialogs::showSave(request);
    }

private:
    static ui::MsgBoxResult answerFor(int style)
    {
        switch (style & 7) {
        case ui::vbOKCancel: return ui::vbOK; // "a new document will be created"
        case ui::vbYesNoCancel: return ui::vbCancel;
        case ui::vbYesNo: return ui::vbNo;
        case ui::vbRetryCancel: return ui::vbCancel;
        case ui::vbAbortRetryIgnore: return ui::vbIgnore;
        default: return ui::vbOK;
        }
    }
};

// Texts one check or another refuses: a word, a date that is none, an
// amount past every column.
const QStringList kProbes{QStringLiteral("xq"), QStringLiteral("13/45/07"), QStringLiteral("99999999999999")};

bool editable(QWidget* w)
{
    if (!w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
        return false;
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return !t->isReadOnly();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly();
    return false;
}

using qm::test::lineTextOf;

using qm::test::focusIn;

class EveryCheckedBox : public EveryWindowShellTest {
protected:
    int storedCount(const QString& text) { return storedValueCount(dbPath, text, true); }

    // The boxes of the window that take typing and have a check.
    static QList<QPointer<QWidget>> checkedBoxes(ui::Form* form)
    {
        QList<QPointer<QWidget>> out;
        for (QWidget* w : form->findChildren<QWidget*>()) {
            auto* v = dynamic_cast<ui::Validating*>(w);
            if (v && v->validatingWidget() == w && v->hasValidateHandler() && editable(w)
                && ui::causesValidation(w))
                out << w;
        }
        return out;
    }

    // Types `text` over the box and leaves it with Tab; true when its check
    // spoke and kept the focus.
    bool refusedOnTab(QWidget* box, const QString& text)
    {
        qm::test::typeOver(box, text);
        if (!focusIn(box))
            return false;
        const int before = dialogs_->messages;
        qm::test::keyThroughWindow(Qt::Key_Tab);
        qm::test::flushDeletes();
        return dialogs_->messages > before && box && focusIn(box);
    }

    // Puts the text back that the box held, or clears the box's mark when
    // the check refuses even that (it was written from code).
    void restore(const QPointer<QWidget>& box, const QString& original)
    {
        if (!box || !box->isVisible())
            return;
        if (!focusIn(box))
            qm::test::clickThroughWindow(box);
        // The text it held, or one its check takes when it refuses even that
        // (a box shown with a hint in it), so that the window can be left.
        for (const QString& text : {original, QStringLiteral(" "), QStringLiteral("101 Cash"),
                                    QStringLiteral("1"), QStringLiteral("01/01/26")}) {
            if (!box || !focusIn(box))
                return;
            if (!refusedOnTab(box, text.isEmpty() ? QStringLiteral(" ") : text))
                return;
        }
        if (auto* t = qobject_cast<QLineEdit*>(box))
            t->setText(original);
        else if (auto* c = qobject_cast<QComboBox*>(box))
            c->setEditText(original);
        if (auto* v = dynamic_cast<ui::Validating*>(box.data()))
            v->setUnchecked(false);
        qm::test::flushDeletes();
    }

    // The box holding `probe` refused it; it is left every way but Tab.
    void leaveEveryWay(ui::Form* form, QWidget* box, const QString& probe, bool restores)
    {
        QWidget* otherBox = nullptr;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w != box && !box->isAncestorOf(w) && !w->isAncestorOf(box) && editable(w)
                && qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->parentWidget() != box) {
                otherBox = w;
                break;
            }
        QTabBar* tabs = nullptr;
        for (QTabBar* t : form->findChildren<QTabBar*>())
            if (t->isVisible() && t->count() > 1)
                tabs = t;
        QWidget* save = nullptr;
        for (const char* name : {"CommandEnterSave", "CommandSave", "CommandOK"})
            if (auto* b = form->findChild<QWidget*>(QLatin1String(name)); b && b->isVisible() && b->isEnabled())
                save = b;

        QPointer<qm::test::OtherWindow> other = qm::test::OtherWindow::open(form->isTopLevelForm());
        qm::test::placeBeside(other, form);
        qm::test::showActive(*form->window());
        qm::test::clickThroughWindow(box);
        const int stored = storedCount(probe);

        struct Way {
            const char* name;
            std::function<void()> leave;
        };
        QList<Way> ways{{"Shift+Tab", [] { qm::test::keyThroughWindow(Qt::Key_Backtab, Qt::ShiftModifier); }},
                        {"another window", [&] { qm::test::clickIntoWindow(other->box); }},
                        {"another window's frame", [&] { qm::test::clickFrameOf(other); }},
                        {"close", [form] { qm::test::clickCloseBoxOf(form); }}};
        if (otherBox)
            ways.prepend({"click into another box", [otherBox] { qm::test::clickThroughWindow(otherBox); }});
        if (tabs)
            ways.append({"tab strip", [tabs] {
                             const int to = tabs->currentIndex() == 0 ? 1 : 0;
                             qm::test::clickAt(tabs, tabs->tabRect(to).center());
                         }});
        if (save)
            ways.append({"Save", [save] { qm::test::clickThroughWindow(save); }});
        // Last: it closes the other window on its way.
        ways.append({"log out", [this] { main().menuItem(QStringLiteral("mnuLogOut"))->trigger(); }});
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            if (!box || form->isUnloaded())
                break;
            if (restores || lineTextOf(box) != lineTextOf(box).left(probe.size()) || !focusIn(box)) {
                qm::test::typeOver(box, probe);
            }
            ASSERT_TRUE(focusIn(box));
            const int before = dialogs_->messages;
            way.leave();
            QApplication::processEvents();
            qm::test::flushDeletes();
            EXPECT_GT(dialogs_->messages, before) << "the check did not speak";
            ASSERT_FALSE(form->isUnloaded()) << "the window closed over a refused box";
            EXPECT_TRUE(box && focusIn(box)) << "the focus left the box";
            EXPECT_EQ(storedCount(probe), stored) << "the refused text was stored";
            ASSERT_TRUE(main().isLoggedIn()) << "the session ended over a refused box";
            ++leaves_;
        }
        if (other)
            other->unload();
        qm::test::flushDeletes();
        if (box && !focusIn(box) && box->isVisible())
            qm::test::clickThroughWindow(box);
    }

    // A box may refuse but never hold the user: Escape over the refused
    // text shows what the box held before it, says nothing and keeps the
    // focus there.
    void escapePutsBack(ui::Form* form, const QPointer<QWidget>& box, const QString& probe, const QString& held)
    {
        if (!box || form->isUnloaded() || !box->isVisible())
            return;
        SCOPED_TRACE("Escape");
        if (!refusedOnTab(box, probe))
            qm::test::typeOver(box, probe);
        ASSERT_TRUE(focusIn(box));
        const int before = dialogs_->messages;
        qm::test::keyThroughWindow(Qt::Key_Escape);
        qm::test::flushDeletes();
        EXPECT_EQ(dialogs_->messages, before) << dialogs_->texts.mid(before).join(u'\n').toStdString();
        ASSERT_FALSE(form->isUnloaded());
        EXPECT_TRUE(box && focusIn(box)) << "the focus left the box";
        EXPECT_EQ(lineTextOf(box), held) << "Escape did not put back what the box held";
        ++escapes_;
    }

    static QString nameOf(const ui::Form* form)
    {
        return QString::fromLatin1(form->metaObject()->className()).section(QStringLiteral("::"), -1);
    }

    // Each page of the window in turn (its tab strip's tabs), and on each
    // the boxes shown there.
    void walkWindow(const QPointer<ui::Form>& form)
    {
        SCOPED_TRACE(nameOf(form).toStdString());
        qm::test::showActive(*form->window());
        if (!form->isTopLevelForm())
            qm::test::fitMainWindow(*form);
        QTabBar* tabs = nullptr;
        for (QTabBar* t : form->findChildren<QTabBar*>())
            if (t->isVisible() && t->count() > 1 && !tabs)
                tabs = t;
        QList<QWidget*> done;
        const int pages = tabs ? tabs->count() : 1;
        for (int page = 0; page < pages && form && !form->isUnloaded(); ++page) {
            if (tabs && tabs->currentIndex() != page) {
                qm::test::clickAt(tabs, tabs->tabRect(page).center());
                qm::test::flushDeletes();
            }
            if (!form || form->isUnloaded())
                return;
            walkPage(form, done);
            if (HasFatalFailure())
                return;
        }
    }

    void walkPage(ui::Form* form, QList<QWidget*>& done)
    {
        for (const QPointer<QWidget>& box : checkedBoxes(form)) {
            if (!box || done.contains(box) || !box->isVisible() || form->isUnloaded() || !editable(box))
                continue;
            done << box;
            SCOPED_TRACE(box->objectName().toStdString());
            const QString original = lineTextOf(box);
            for (const QString& probe : kProbes) {
                if (!box)
                    break;
                // What the box held before the probe (an earlier one it took included).
                const QString held = lineTextOf(box);
                if (!refusedOnTab(box, probe))
                    continue;
                ++boxes_;
                checked_ << nameOf(form) + QLatin1Char('.') + box->objectName();
                const bool restores = !lineTextOf(box).contains(probe.left(2));
                leaveEveryWay(form, box, probe, restores);
                if (HasFatalFailure())
                    return;
                escapePutsBack(form, box, probe, held);
                break;
            }
            restore(box, original);
            if (HasFatalFailure())
                return;
        }
    }

    std::optional<AnsweringDialogs> dialogsStore_;
    AnsweringDialogs* dialogs_ = nullptr;
    int boxes_ = 0;
    int leaves_ = 0;
    int escapes_ = 0;
    QStringList checked_;
    QStringList walked_;
};

TEST_F(EveryCheckedBox, ARefusedTextIsCheckedEveryWayItsBoxIsLeftAndNeverStored)
{
    ASSERT_TRUE(qm::test::seedRowsOfEveryWindow(dbPath));
    start();
    logInAndLoad(QStringLiteral("admin"), QStringLiteral("vuzt"));
    ASSERT_TRUE(main().isLoggedIn());
    dialogsStore_.emplace();
    dialogs_ = &*dialogsStore_;
    int windows = 0;
    qm::test::forEachRegistryWindow([&](const QPointer<ui::Form>& f) {
        ++windows;
        walked_ << nameOf(f);
        walkWindow(f);
        return !HasFatalFailure();
    });
    if (HasFatalFailure())
        return;
    RecordProperty("checked boxes", checked_.join(u' ').toStdString());
    std::cout << walked_.join(u' ').toStdString() << "\n";
    std::cout << "windows " << windows << ", checked boxes " << boxes_ << ", ways out " << leaves_
              << ", put back by Escape " << escapes_ << "\n"
              << checked_.join(u' ').toStdString() << std::endl;
    EXPECT_GT(windows, 30);
    EXPECT_GT(boxes_, 10);
    EXPECT_EQ(escapes_, boxes_) << "every refusing box was put back by Escape";
}

} // namespace
