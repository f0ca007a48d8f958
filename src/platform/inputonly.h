#pragma once
// While work runs aside (runAside) the other windows refuse the user's keys
// and clicks, as beside a modal window: a window opened or closed meanwhile
// would meet the work half done. The window named keeps answering; one not
// yet on show leaves nothing to answer, so every key and click is refused.
#include <QObject>
#include <QPointer>

class QWidget;

namespace qm::ui {

class InputOnlyTo : public QObject {
public:
    explicit InputOnlyTo(QWidget* window);
    ~InputOnlyTo() override;
    InputOnlyTo(const InputOnlyTo&) = delete;
    InputOnlyTo& operator=(const InputOnlyTo&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};

} // namespace qm::ui
