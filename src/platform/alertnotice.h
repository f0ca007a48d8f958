#pragma once
// A notice a window puts up to say why what was typed or clicked was not
// taken. Assistive programs hear it as a notification, spoken as it comes
// on show: a plain label coming on show is not spoken, and a user who
// cannot see it would type on and hear nothing.
#include <QLabel>

namespace qm::ui {

class AlertNotice : public QLabel {
    Q_OBJECT
public:
    explicit AlertNotice(QWidget* parent);

protected:
    // Puts it on show and has it heard; one on show already (another text,
    // another box) comes anew, so that it is heard again.
    void announce();
};

} // namespace qm::ui
