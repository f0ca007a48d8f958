#pragma once
// The database chooser: lists the data-source definitions in the program
// folder and connects to the one chosen; offers to create a database or a
// definition when one is missing.
#include "platform/controls.h"
#include "platform/forms.h"

#include <functional>

namespace qm::database {

class frmDSNList : public ui::Form {
    Q_OBJECT
public:
    frmDSNList();

    // Set by the main window, which lives in a library above this one.
    // Called with "FILEDSN=" + the definition's path as soon as the chosen
    // definition is found, before its database is looked for: the main
    // window keeps it as ConnectString.
    static inline std::function<void(const QString& connectString)> onConnectString;
    // Called once the chooser has closed on a definition whose database
    // exists: the main window keeps the connect string and opens the log-in
    // window.
    static inline std::function<void(const QString& connectString)> onConnected;

    // Fills the list from the program folder; with no definition it warns
    // and offers the setup windows, with exactly one it connects at once.
    void ListDSNFiles();

    // The number of definitions found by the last listing.
    int dsnCount() const { return dsnCount_; }
    // The definition path last connected to or tried.
    QString dsnPath() const { return dsnPath_; }

    void ListDSN_DblClick();
    void ListDSN_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    ui::ListBox* ListDSN = nullptr;

private:
    void ConnectDSN(const QString& dsnPath);
    // The missing-file warning has been shown: the two offers.
    void offerSetup();
    QString pathOf(const QString& entry) const;

    int dsnCount_ = 0;
    QString dsnPath_;
};

} // namespace qm::database
