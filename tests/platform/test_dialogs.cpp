#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "support/scripted_dialogs.h"

using namespace qm::ui;
using qm::test::ScriptedDialogs;

namespace {

const QString kNewInvoice = QStringLiteral("New Invoice will be Created.\r\nDo you want to Create a New Invoice?");

TEST(ScriptedDialogs, AnswersInOrderAndReplacesTheDialogsInUse)
{
    ScriptedDialogs script;
    script.expect(kNewInvoice, QStringLiteral("New Invoice"), vbCancel, vbOKCancel + vbExclamation)
        .expectInput(QStringLiteral("Amount"), QStringLiteral("Quillmont"), QStringLiteral("12.50"))
        .expectSave(FileChoice{QStringLiteral("/tmp/x.rtf"), 2});
    EXPECT_EQ(&dialogs(), &script);
    EXPECT_EQ(msgBox(kNewInvoice, vbOKCancel + vbExclamation, QStringLiteral("New Invoice")), vbCancel);
    EXPECT_EQ(dialogs().inputBox(QStringLiteral("Amount")), QStringLiteral("12.50")) << "no title: the product";
    FileRequest save;
    save.filter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf|Text Document (*.txt)|*.txt");
    save.filterIndex = 1;
    const auto chosen = dialogs().saveFile(save);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->filterIndex, 2);
    EXPECT_EQ(script.lastFileRequest().filter, save.filter);
    EXPECT_TRUE(script.allAnswered());
}

TEST(ScriptedDialogs, RestoresThePreviousDialogsWhenDone)
{
    Dialogs* before = &dialogs();
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            EXPECT_EQ(&dialogs(), &inner);
        }
        EXPECT_EQ(&dialogs(), &outer);
    }
    EXPECT_EQ(&dialogs(), before);
}

TEST(ScriptedDialogs, FailsTheTestOnAPromptNobodyExpected)
{
    ScriptedDialogs script;
    MsgBoxResult got = vbOK;
    EXPECT_NONFATAL_FAILURE(got = msgBox(QStringLiteral("Surprise"), vbYesNo, QStringLiteral("T")),
                            "unexpected message box");
    EXPECT_EQ(got, vbNo) << "answered as if closed";
    EXPECT_EQ(script.unexpectedCount(), 1);
}

TEST(ScriptedDialogs, FailsTheTestOnADifferentTextOrTitle)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(kNewInvoice, QStringLiteral("New Invoice"), vbOK);
            msgBox(QStringLiteral("New Invoice will be Created.\nDo you want to Create a New Invoice?"),
                   vbOKCancel, QStringLiteral("New Invoice"));
        },
        "differs from the script");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(QStringLiteral("x"), QStringLiteral("Database Locked"), vbOK);
            msgBox(QStringLiteral("x"), vbOKOnly, QStringLiteral("Data Edit/Save"));
        },
        "differs from the script");
}

TEST(ScriptedDialogs, FailsTheTestOnAnExpectationLeftUnanswered)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(QStringLiteral("Done."), QStringLiteral("Test"), vbOK);
        },
        "never shown");
}

TEST(ScriptedDialogs, FailsTheTestOnWrongButtonsIconOrAnAnswerNotOffered)
{
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(QStringLiteral("Delete?"), QStringLiteral("T"), vbOK, vbOKCancel + vbExclamation);
            msgBox(QStringLiteral("Delete?"), vbOKCancel + vbInformation, QStringLiteral("T"));
        },
        "expected vbOKCancel + vbExclamation");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(QStringLiteral("Create it?"), QStringLiteral("T"), vbOK);
            msgBox(QStringLiteral("Create it?"), vbYesNo + vbQuestion, QStringLiteral("T"));
        },
        "has no button vbOK");
}

// While "shown", a scripted box runs the event loop once as a modal box
// does: a window that unloaded itself before the box is gone when it
// answers, and so is anything posted before.
TEST(ScriptedDialogs, RunTheEventLoopOnceWhileShown)
{
    ScriptedDialogs dialogs;
    Form& form = createNew<Form>();
    QPointer<Form> alive(&form);
    bool posted = false;
    QTimer::singleShot(0, [&posted] { posted = true; });
    ASSERT_TRUE(form.unload());
    EXPECT_FALSE(alive.isNull());
    dialogs.expect(QStringLiteral("Done."), QStringLiteral("Test"), vbOK);
    EXPECT_EQ(msgBox(QStringLiteral("Done."), vbOKOnly, QStringLiteral("Test")), vbOK);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(posted);
    EXPECT_FALSE(Dialogs::isShowing());
}

TEST(MsgBoxStyle, EscapeAnswersAndOfferedButtons)
{
    struct Case {
        int style;
        MsgBoxResult escape;
    };
    const Case cases[] = {
        {vbOKOnly, vbOK}, {vbOKCancel + vbExclamation, vbCancel}, {vbYesNo + vbQuestion, vbNo},
        {vbYesNoCancel, vbCancel}, {vbCritical, vbOK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(msgBoxEscapeResult(c.style), c.escape) << msgBoxStyleName(c.style).toStdString();
    EXPECT_TRUE(msgBoxOffers(vbYesNoCancel, vbCancel));
    EXPECT_FALSE(msgBoxOffers(vbYesNo, vbCancel));
    EXPECT_EQ(msgBoxStyleName(vbYesNo + vbQuestion + vbDefaultButton2),
              QStringLiteral("vbYesNo + vbQuestion + vbDefaultButton2"));
}

TEST(FileFilters, BarSeparatedFiltersBecomeQtNameFilters)
{
    EXPECT_EQ(qtNameFilters(QStringLiteral("All Files (*.*)|*.*|Microsoft Data Base (*.mdb)|*.mdb")),
              (QStringList{"All Files (*.*)", "Microsoft Data Base (*.mdb)"}));
    EXPECT_EQ(qtNameFilters(QStringLiteral("Documents|*.doc;*.rtf")), (QStringList{"Documents (*.doc *.rtf)"}));
    EXPECT_TRUE(qtNameFilters(QString()).isEmpty());
}

// The Qt box: icon, buttons, default, title and line breaks as asked.
TEST(QtDialogs, MessageBoxShowsWhatTheWindowAsked)
{
    QtDialogs qt;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        box->button(QMessageBox::No)->click();
    });
    const MsgBoxResult r = qt.msgBox(QStringLiteral("Customer not found.\r\nCreate it?"),
                                     vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Customer"));
    EXPECT_EQ(r, vbNo);
    EXPECT_EQ(title, QStringLiteral("Customer"));
    EXPECT_EQ(text, QStringLiteral("Customer not found.\nCreate it?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(defaultText.remove(QLatin1Char('&')), QStringLiteral("No"));
}

TEST(QtDialogs, MessageBoxWithoutTitleShowsTheProduct)
{
    QtDialogs qt;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(qt.msgBox(QStringLiteral("NOT DONE!")), vbOK);
    EXPECT_EQ(title, QStringLiteral("Quillmont"));
}

} // namespace
