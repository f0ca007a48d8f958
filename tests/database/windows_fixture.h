#pragma once
// A program folder of its own, an MDI frame the windows open in, and the
// main window's hooks recorded, for driving the setup and connection windows
// as a user would.
#include "database/createdb.h"
#include "database/dsnfile.h"
#include "database/frmdsnlist.h"
#include "database/probe.h"
#include "database/shellhooks.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/ui_helpers.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

namespace qm::database::test {

inline constexpr int kWarn = qm::ui::vbOKOnly + qm::ui::vbExclamation;
inline constexpr int kStop = qm::ui::vbOKOnly + qm::ui::vbCritical;

inline bool writeBytesTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Scripted dialogs that also take a box whose text is not known in full (a
// cause reported by the system): matched by title, start and end.
class Dialogs : public qm::test::ScriptedDialogs {
public:
    Dialogs& expectLoose(const QString& title, const QString& startsWith, const QString& endsWith,
                         int style)
    {
        loose_.push_back({title, startsWith, endsWith, style});
        return *this;
    }
    QStringList looseShown;
    ~Dialogs() override
    {
        for (const Loose& l : loose_)
            ADD_FAILURE() << "expected box never shown: " << l.title.toStdString() << ": "
                          << l.startsWith.toStdString();
    }

protected:
    qm::ui::MsgBoxResult showMessage(const QString& text, int style, const QString& title) override
    {
        if (!loose_.empty() && loose_.front().title == title && loose_.front().style == style
            && text.startsWith(loose_.front().startsWith) && text.endsWith(loose_.front().endsWith)) {
            loose_.pop_front();
            looseShown << text;
            return qm::ui::vbOK;
        }
        return ScriptedDialogs::showMessage(text, style, title);
    }

private:
    struct Loose {
        QString title, startsWith, endsWith;
        int style;
    };
    std::deque<Loose> loose_;
};

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previousFolder_ = files::programFolder();
        files::setProgramFolder(dir.path());
        frame.resize(1000, 800);
        area->resize(1000, 800);
        ui::Form::setMdiHost(area);
        qm::test::showActive(frame);
        frmDSNList::onConnectString = [this](const QString& s) { connectStrings << s; };
        frmDSNList::onConnected = [this](const QString& s) { connected << s; };
        ShellHooks::closeMainWindow = [this] { ++mainClosed; };
    }

    void TearDown() override
    {
        ui::closeAll();
        qm::test::flushDeletes();
        frmDSNList::onConnectString = nullptr;
        frmDSNList::onConnected = nullptr;
        ShellHooks::closeMainWindow = nullptr;
        ui::Form::setMdiHost(nullptr);
        files::setProgramFolder(previousFolder_);
    }

    QString at(const QString& name) const { return dir.filePath(name); }
    static QString connectStringOf(const QString& dsnPath) { return "FILEDSN=" + dsnPath; }

    // A complete company database and its definition in the program folder.
    void addCompany(const QString& databasePath)
    {
        ASSERT_TRUE(createCompanyDatabase(databasePath).ok());
        ASSERT_TRUE(writeDsnFile(databasePath, dir.path()).ok);
    }

    // The chooser as the main window opens it.
    frmDSNList& openChooser()
    {
        frmDSNList& chooser = ui::instance<frmDSNList>();
        chooser.showForm();
        ui::cascade();
        QApplication::processEvents();
        chooser.ListDSNFiles();
        return chooser;
    }

    void typeKey(Qt::Key key)
    {
        QTest::keyClick(frame.windowHandle(), key);
        QApplication::processEvents();
    }

    // Clicks (or double-clicks) a list entry through the window.
    void clickEntry(QListWidget* list, int row, Qt::MouseButton button, bool twice = false)
    {
        const QRect r = list->visualItemRect(list->item(row));
        const QPoint at = list->viewport()->mapTo(&frame, r.center());
        if (twice)
            QTest::mouseDClick(frame.windowHandle(), button, Qt::NoModifier, at);
        else
            QTest::mouseClick(frame.windowHandle(), button, Qt::NoModifier, at);
        QApplication::processEvents();
    }

    // Any box no test expects fails the test instead of waiting for a user.
    Dialogs strict_;
    QTemporaryDir dir;
    QWidget frame;
    QMdiArea* area = new QMdiArea(&frame);
    QStringList connectStrings;
    QStringList connected;
    int mainClosed = 0;

private:
    QString previousFolder_;
};

} // namespace qm::database::test
