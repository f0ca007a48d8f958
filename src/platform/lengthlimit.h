#pragma once
// A box's length limit counted as the company file counts a stored text
// (data::storedLength): a character outside the basic plane is one, as in
// the column's width check, and is never split. What is typed, pasted or
// dropped keeps what fits; a text written from code is cut to the limit.
#include <QValidator>

class QLineEdit;

namespace qm::ui {

class LengthLimit : public QValidator {
    Q_OBJECT
public:
    // Sets the limit of `edit` (0: none), making its limit when it has none.
    static void set(QLineEdit* edit, int length);
    static int of(const QLineEdit* edit); // 0: none

    State validate(QString& input, int& pos) const override;

private:
    LengthLimit(QLineEdit* edit, int length);
    QLineEdit* edit_;
    int length_;
    QString before_; // the text before the edit under way
};

} // namespace qm::ui
