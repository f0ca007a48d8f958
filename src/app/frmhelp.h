#pragma once
// The help window: the instruction manual's pages from the Help folder in a
// window of its own beside the main window.
#include "platform/controls.h"
#include "platform/forms.h"

class QTextBrowser;

namespace qm::app {

class frmHelp : public ui::Form {
    Q_OBJECT
public:
    frmHelp();

    ui::Label* LabelBack = nullptr;
    ui::Label* LabelForward = nullptr;
    ui::Label* LabelIndex = nullptr;
    QTextBrowser* WebBrowser = nullptr;

    // Goes to a local file or a web address. Pages of the web are not shown
    // here: the window says where the page is and offers it to the system's
    // browser. Errors are ignored.
    void Navigate(const QString& target);
    // The page the browser shows ("" for none), or the web address asked for.
    QString currentPage() const { return current_; }

    static QString startPage();

    void LabelBack_Click();
    void LabelForward_Click();
    void LabelIndex_Click();

protected:
    void Form_Load() override;

private:
    QString current_;
};

} // namespace qm::app
