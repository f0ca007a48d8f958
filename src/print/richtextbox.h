#pragma once
#include <QTextEdit>

namespace qm::print {

// The rich-text box: plain text only through the clipboard, its own pop-up.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

signals:
    // Focus came from the user or from code, not back from a menu or a
    // window switch.
    void GotFocus();
    void EditMenuRequested(const QPoint& globalPos);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
};

} // namespace qm::print
