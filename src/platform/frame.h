/*
 * Gives a group box its title under the name caption; zOrder() only raises it above its sibling
 * widgets.
 */
#pragma once
#include <QGroupBox>

namespace qm::ui {

class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    Frame(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setTitle(caption); }
    QString caption() const { return title(); }
    void zOrder() { raise(); }
};

} // namespace qm::ui
