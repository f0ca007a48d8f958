#pragma once
#include <QTextEdit>

namespace qm::print {

// The rich-text box: plain text only through the clipboard, its own pop-up.
// It knows whether the user edited what it holds: text put in by code (a
// printout, a file read, a cleared box) is no edit.
class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Changed by typing, pasting, dropping or the window's formatting and
    // clipboard commands since the text was put in or marked saved.
    bool isEdited() const { return edited_; }
    void setEdited(bool edited) { edited_ = edited; }

    // While one lives, changes of the box are the program's: they count as
    // no edit, and the box is unedited once the outermost one goes.
    class Filling {
    public:
        explicit Filling(RichTextBox& box) : box_(box) { ++box_.filling_; }
        ~Filling()
        {
            if (--box_.filling_ == 0)
                box_.edited_ = false;
        }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        RichTextBox& box_;
    };

signals:
    // Focus came from the user or from code, not back from a menu or a
    // window switch.
    void GotFocus();
    void EditMenuRequested(const QPoint& globalPos);
    // The user changed the content (each change).
    void Edited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    int filling_ = 0;
    bool edited_ = false;
};

} // namespace qm::print
