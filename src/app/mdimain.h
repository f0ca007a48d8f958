#pragma once
// The main window: the MDI frame every other window opens in.
#include <QMainWindow>
#include <QString>

class QMdiArea;

namespace qm::app {

class MDIMain : public QMainWindow {
    Q_OBJECT
public:
    // Created on first use; lives until the application ends.
    static MDIMain& instance();
    static bool hasInstance();

    QMdiArea* mdiArea() const { return area_; }

    // "FILEDSN=" and the full path of the data-source definition in use.
    QString ConnectString;

private:
    MDIMain();
    ~MDIMain() override;

    QMdiArea* area_ = nullptr;
};

} // namespace qm::app
