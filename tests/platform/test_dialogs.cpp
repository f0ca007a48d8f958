/*
 * Exercises the dialogs layer from both ends: scripted dialogs that answer from a list of
 * expectations, and real Qt boxes driven from inside their own modal loop. A ScriptedDialogs
 * object becomes what dialogs() returns while it lives, so the free msgBox reaches it, and its
 * destruction reports expectations left over. The Qt tests queue a zero-delay timer before calling
 * msgBox, because that call blocks until the box is answered; the timer's code reads and answers
 * the active modal widget. What it saw comes out through variables captured by reference. The
 * long-message test may run this same program again as a child with a screen of a set size.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/rowidentity.h"
#include "support/scripted_dialogs.h"

using namespace qm::ui;
using qm::test::ScriptedDialogs;

namespace {

// The line break is part of the expected text: a test below sends the same words with a bare "\n"
// and wants that reported as a difference.
const QString kNewInvoice = QStringLiteral("New Invoice will be Created.\r\nDo you want to Create a New Invoice?");

TEST(ScriptedDialogs, AnswersInOrderAndReplacesTheDialogsInUse)
{
    ScriptedDialogs script;
    // Expectations are used up in the order given here, so the calls below must come as message
    // box, input box, save. The last argument of expect is the style the box must be asked with;
    // it may be left out, as later tests do.
    script.expect(kNewInvoice, QStringLiteral("New Invoice"), vbCancel, vbOKCancel + vbExclamation)
        .expectInput(QStringLiteral("Amount"), QStringLiteral("Quillmont"), QStringLiteral("12.50"))
        .expectSave(FileChoice{QStringLiteral("/tmp/x.rtf"), 2});
    EXPECT_EQ(&dialogs(), &script);
    EXPECT_EQ(msgBox(kNewInvoice, vbOKCancel + vbExclamation, QStringLiteral("New Invoice")), vbCancel);
    // The script expects the title "Quillmont" although the call passes none, so the default title
    // has to be filled in before the two are compared.
    EXPECT_EQ(dialogs().inputBox(QStringLiteral("Amount")), QStringLiteral("12.50")) << "no title: the product";
    FileRequest save;
    save.filter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf|Text Document (*.txt)|*.txt");
    // The request starts on filter 1 while the scripted choice carries 2, so the 2 checked below
    // comes from the script and cannot be the request handed back.
    save.filterIndex = 1;
    const auto chosen = dialogs().saveFile(save);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->filterIndex, 2);
    EXPECT_EQ(script.lastFileRequest().filter, save.filter);
    EXPECT_TRUE(script.allAnswered());
}

TEST(ScriptedDialogs, RestoresThePreviousDialogsWhenDone)
{
    // Whatever is in use when the test starts is remembered, not assumed: the last check wants
    // that same object back.
    Dialogs* before = &dialogs();
    {
        ScriptedDialogs outer;
        {
            // The blocks force destruction in reverse order. Ending the inner script must give
            // back the outer one, not the dialogs in use before both.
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
    // Starts as vbOK, which a Yes/No box does not offer, so the vbNo checked below must have come
    // from the call.
    MsgBoxResult got = vbOK;
    // EXPECT_NONFATAL_FAILURE catches the failure raised by the statement and passes when its
    // message contains the given words. The call still returns an answer, so code under test
    // carries on after an unexpected prompt.
    EXPECT_NONFATAL_FAILURE(got = msgBox(QStringLiteral("Surprise"), vbYesNo, QStringLiteral("T")),
                            "unexpected message box");
    EXPECT_EQ(got, vbNo) << "answered as if closed";
    EXPECT_EQ(script.unexpectedCount(), 1);
}

TEST(ScriptedDialogs, FailsTheTestOnADifferentTextOrTitle)
{
    // The script is created inside the statement so that its destruction is watched too. The macro
    // accepts exactly one failure, so an expectation met with the wrong text must not be reported
    // again as never shown.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(kNewInvoice, QStringLiteral("New Invoice"), vbOK);
            msgBox(QStringLiteral("New Invoice will be Created.\nDo you want to Create a New Invoice?"),
                   vbOKCancel, QStringLiteral("New Invoice"));
        },
        "differs from the script");
    // Text and answer fit here and no style is expected, which leaves the title as the one
    // difference.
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
    // Nothing is asked, so the complaint has to come from the script's destruction; declared
    // outside the block, it would fail this test instead of being caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(QStringLiteral("Done."), QStringLiteral("Test"), vbOK);
        },
        "never shown");
}

TEST(ScriptedDialogs, FailsTheTestOnWrongButtonsIconOrAnAnswerNotOffered)
{
    // The buttons match and the icon does not: the whole style is compared, and the message spells
    // it out by constant names instead of a number.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs script;
            script.expect(QStringLiteral("Delete?"), QStringLiteral("T"), vbOK, vbOKCancel + vbExclamation);
            msgBox(QStringLiteral("Delete?"), vbOKCancel + vbInformation, QStringLiteral("T"));
        },
        "expected vbOKCancel + vbExclamation");
    // With no style in the expectation, the fault found is the scripted answer itself: a Yes/No
    // box cannot return vbOK.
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
    // unload() succeeds but leaves the object in memory until events are handled, which the next
    // line checks. The box shown afterwards is what lets the deletion happen.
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
    // A style is a sum of buttons, icon and default button; `escape` is the answer given when the
    // box is dismissed without choosing a button.
    struct Case {
        int style;
        MsgBoxResult escape;
    };
    // vbCritical alone names an icon and no buttons, so it counts as an OK box and dismissing it
    // gives vbOK. With Yes and No there is no Cancel to fall back on, and the answer is vbNo.
    const Case cases[] = {
        {vbOKOnly, vbOK}, {vbOKCancel + vbExclamation, vbCancel}, {vbYesNo + vbQuestion, vbNo},
        {vbYesNoCancel, vbCancel}, {vbCritical, vbOK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(msgBoxEscapeResult(c.style), c.escape) << msgBoxStyleName(c.style).toStdString();
    EXPECT_TRUE(msgBoxOffers(vbYesNoCancel, vbCancel));
    EXPECT_FALSE(msgBoxOffers(vbYesNo, vbCancel));
    // The name is built part by part: buttons, then icon, then default button, joined by " + ".
    // This is the form in which the script reports a wrong style.
    EXPECT_EQ(msgBoxStyleName(vbYesNo + vbQuestion + vbDefaultButton2),
              QStringLiteral("vbYesNo + vbQuestion + vbDefaultButton2"));
}

TEST(FileFilters, BarSeparatedFiltersBecomeQtNameFilters)
{
    // The input is pairs of description and pattern, so four parts make two filters. These
    // descriptions already end in their pattern in brackets, and it is not added a second time.
    EXPECT_EQ(qtNameFilters(QStringLiteral("All Files (*.*)|*.*|Microsoft Data Base (*.mdb)|*.mdb")),
              (QStringList{"All Files (*.*)", "Microsoft Data Base (*.mdb)"}));
    // A description without brackets gets its patterns appended, the semicolons turned into the
    // blanks Qt separates patterns with: "*.doc;*.rtf" becomes "(*.doc *.rtf)".
    EXPECT_EQ(qtNameFilters(QStringLiteral("Documents|*.doc;*.rtf")), (QStringList{"Documents (*.doc *.rtf)"}));
    // No filter text gives an empty list, not a list holding one empty filter.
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
    // Runs once the modal loop of the msgBox call below has started. The captured locals stay
    // valid because that call does not return before the box is answered. A failing ASSERT leaves
    // this lambda, not the test.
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
    // vbDefaultButton2 picks the second of Yes and No, hence the "No" expected as default text
    // below.
    const MsgBoxResult r = qt.msgBox(QStringLiteral("Customer not found.\r\nCreate it?"),
                                     vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Customer"));
    EXPECT_EQ(r, vbNo);
    EXPECT_EQ(title, QStringLiteral("Customer"));
    // The "\r\n" of the request reaches the box as a single "\n".
    EXPECT_EQ(text, QStringLiteral("Customer not found.\nCreate it?"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons.size(), 2);
    // A platform may put a shortcut mark into a button's text, so "&No" and "No" have to compare
    // equal.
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
    // Neither style nor title is passed: the defaults must give an OK button, or the click above
    // finds none, and the product's name as title.
    EXPECT_EQ(qt.msgBox(QStringLiteral("NOT DONE!")), vbOK);
    EXPECT_EQ(title, QStringLiteral("Quillmont"));
}

// Runs the named test again in a program of its own whose one screen is
// `size`, the offscreen platform configured so; true when it passed there.
bool passesOnAScreenOf(const QSize& size, const QString& test, QString* output)
{
    // Removes the folder when the function returns, so the configuration file outlives the child
    // that reads it.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // %1 and %2 take width and height, so 1024 x 768 gives "width": 1024, "height": 768. Equal
    // logical and base DPI with a ratio of 1 keep the screen unscaled.
    f.write(QStringLiteral(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": %1, "height": %2,
                                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    // Closing writes out what is still buffered; the child must find the whole file.
    f.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    // Tells the child that it is one. Should its screen still have the wrong size, the test fails
    // there instead of starting another child, and so on without end.
    env.insert(QStringLiteral("QM_SCREEN_OF_ITS_OWN"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    // Standard output and error arrive as one stream, so the text handed back holds both.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    // Gives the child two minutes. False here means that it did not finish in time or did not
    // start, and the result is then false whatever the exit code.
    const bool finished = run.waitForFinished(120000);
    *output = QString::fromLocal8Bit(run.readAll());
    return finished && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// "Company File Changed" with many long triggers, or one statement without
// a blank, on a screen of 1024 x 768: the box stays on the screen, its
// title and OK button with it; its words are all there, scrolling and
// wrapped (anywhere in a word too long for a line), and Return still
// answers it. A short message stays a message box.
TEST(QtDialogs, ALongMessageFitsTheScreenItsTextScrollingAndWrapped)
{
    const QSize screenSize(1024, 768);
    // In an ordinary run the screen usually has another size, so the test hands itself to a child
    // and reports its result. In the child the sizes match and the checks below run.
    if (QGuiApplication::primaryScreen()->geometry().size() != screenSize) {
        ASSERT_FALSE(qEnvironmentVariableIsSet("QM_SCREEN_OF_ITS_OWN")) << "the platform took no screen size";
        QString output;
        EXPECT_TRUE(passesOnAScreenOf(screenSize, QStringLiteral("QtDialogs.ALongMessageFitsTheScreen*"), &output))
            << output.toStdString();
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Builds the real warning text for `count` dropped triggers. %1 in the statement becomes the
    // trigger's number, so the third one reads wipe_2; the '%x%' in the long statement is no place
    // marker and stays.
    const auto triggers = [](int count, const QString& statement) {
        QList<qm::data::DroppedTrigger> dropped;
        for (int i = 0; i < count; ++i)
            dropped.append({QStringLiteral("DB.mdb"), QStringLiteral("wipe_%1").arg(i), QStringLiteral("Invoices"),
                            statement.arg(i)});
        return qm::data::droppedTriggersText(dropped);
    };
    const QString longStatement =
        QStringLiteral("CREATE TRIGGER wipe_%1 AFTER INSERT ON Customers BEGIN ")
        + QStringLiteral("DELETE FROM Invoices WHERE CustomerName = NEW.CustomerName AND Notes LIKE '%x%'; ").repeated(12)
        + QStringLiteral("END");
    const QString noBlanks = QStringLiteral("CREATE/**/TRIGGER/**/wipe_%1/**/AFTER/**/INSERT/**/ON/**/Customers")
                             + QStringLiteral("/**/BEGIN/**/DELETE/**/FROM/**/Invoices;").repeated(20)
                             + QStringLiteral("END");
    // Offers no place to break a line, which forces wrapping inside the word.
    const QString oneWord = QStringLiteral("CREATE_TRIGGER_wipe_%1_") + QString(3000, u'x');
    struct Case {
        const char* what;
        QString text;
        bool ownBox;  // in a box of its own, not a message box
        bool scrolls; // its text longer than the box
    };
    // Each statement is shown up to its first thousand characters.
    const Case cases[] = {
        {"twelve long triggers", triggers(12, longStatement), true, true},
        {"300 long triggers", triggers(300, longStatement), true, true},
        {"a statement without blanks", triggers(1, noBlanks), false, false}, // it breaks at a "/"
        {"a word wider than the screen", triggers(1, oneWord), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes show "\n" where the message has "\r\n". The copy is needed because replace()
        // changes the string it is called on.
        const QString shown = QString(c.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Checks whichever kind of box came up and answers it by key. A text view inside marks the
        // scrolling box; without one it must be a message box, which is allowed only where ownBox
        // is false.
        const auto look = [&](QWidget* box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Company File Changed"));
            EXPECT_TRUE(screen.contains(box->frameGeometry()))
                << "box " << box->frameGeometry().x() << "," << box->frameGeometry().y() << " "
                << box->frameGeometry().width() << "x" << box->frameGeometry().height();
            QPushButton* ok = nullptr;
            for (QPushButton* b : box->findChildren<QPushButton*>())
                if (b->text().remove(u'&') == QStringLiteral("OK"))
                    ok = b;
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isVisible());
            // A button's own position is relative to its parent, so it is mapped to the screen
            // before being compared with it.
            EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
            auto* view = box->findChild<QPlainTextEdit*>();
            if (!view) {
                // A message box: its words wrap within the screen.
                ASSERT_FALSE(c.ownBox) << "shown in a message box";
                // Finding a label whose text equals the entire message also shows that nothing was
                // cut off.
                QLabel* words = nullptr;
                for (QLabel* l : box->findChildren<QLabel*>())
                    if (l->text() == shown)
                        words = l;
                ASSERT_NE(words, nullptr);
                EXPECT_TRUE(screen.contains(QRect(words->mapToGlobal(QPoint(0, 0)), words->size())));
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            EXPECT_EQ(view->toPlainText(), shown);
            EXPECT_TRUE(view->isReadOnly());
            // A maximum of 0 means there is nothing to scroll to sideways.
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "every line wraps";
            if (c.scrolls) {
                EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
            }
            // The keys are in the text once the box is the active window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 30000));
            // The page keys scroll the text; Return answers the box.
            const int top = view->verticalScrollBar()->value();
            QTest::keyClick(view, Qt::Key_PageDown);
            if (c.scrolls) {
                EXPECT_GT(view->verticalScrollBar()->value(), top);
            }
            QTest::keyClick(view, Qt::Key_Return);
        };
        QtDialogs qt;
        // The checks live in a timer's callback; without this flag a box that never came up could
        // pass unexamined.
        bool looked = false;
        QTimer::singleShot(0, [&] {
            // Answering the box may destroy it while look() runs, so the pointer must turn null by
            // itself.
            QPointer<QWidget> box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            looked = true;
            look(box);
            if (box && box->isVisible())
                box->close(); // not answered by its keys: failed above
        });
        EXPECT_EQ(qt.msgBox(c.text, vbOKOnly + vbExclamation, QStringLiteral("Company File Changed")), vbOK);
        EXPECT_TRUE(looked);
    }

    // Escape answers as closing the box does; a short text is a message box.
    QtDialogs qt;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        if (auto* view = box->findChild<QPlainTextEdit*>())
            QTest::keyClick(view, Qt::Key_Escape);
        if (box->isVisible())
            box->close();
    });
    // Dismissing a Yes/No/Cancel box gives vbCancel, the same answer that msgBoxEscapeResult names
    // for this style.
    EXPECT_EQ(qt.msgBox(triggers(12, longStatement), vbYesNoCancel + vbQuestion), vbCancel);
    QTimer::singleShot(0, [] {
        auto* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_NE(qobject_cast<QMessageBox*>(box), nullptr);
        box->close();
    });
    EXPECT_EQ(qt.msgBox(triggers(1, QStringLiteral("CREATE TRIGGER wipe_%1 AFTER INSERT ON Customers BEGIN END")),
                        vbOKOnly + vbExclamation, QStringLiteral("Company File Changed")),
              vbOK);
}

} // namespace
