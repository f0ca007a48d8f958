#include "platform/lengthlimit.h"

#include "platform/storedtext.h"

#include <QLineEdit>

#include <algorithm>

namespace qm::ui {

namespace {

// QLineEdit's own limit counts UTF-16 units and cuts texts written from code.
constexpr int kNoLimit = 32767;

} // namespace

LengthLimit::LengthLimit(QLineEdit* edit, int length)
    : QValidator(edit), edit_(edit), length_(length), before_(edit->text())
{
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    // A typed text that had to be cut is still the user's edit.
    connect(edit, &QLineEdit::textEdited, this, [this] { edit_->setModified(true); });
}

void LengthLimit::set(QLineEdit* edit, int length)
{
    length = std::max(length, 0);
    edit->setMaxLength(kNoLimit);
    if (auto* limit = edit->findChild<LengthLimit*>(QString(), Qt::FindDirectChildrenOnly)) {
        limit->length_ = length;
        return;
    }
    if (length > 0)
        edit->setValidator(new LengthLimit(edit, length));
}

int LengthLimit::of(const QLineEdit* edit)
{
    const auto* limit = edit->findChild<const LengthLimit*>(QString(), Qt::FindDirectChildrenOnly);
    return limit ? limit->length_ : 0;
}

QValidator::State LengthLimit::validate(QString& input, int& pos) const
{
    if (length_ <= 0)
        return Acceptable;
    // A write from code leaves the box unmodified while it is checked.
    if (!edit_->isModified()) {
        input = data::cutToStoredLength(input, length_);
        pos = std::min<int>(pos, int(input.size()));
        return Acceptable;
    }
    const int most = std::max(length_, data::storedLength(before_));
    if (data::storedLength(input) <= most)
        return Acceptable;
    // What was put in ends at the cursor: it loses its last characters, as
    // far as needed, as a paste into a full box does. A text already longer
    // (put there before the limit was) may be shortened, not lengthened.
    while (pos > 0 && data::storedLength(input) > most) {
        const int step = pos > 1 && input.at(pos - 1).isLowSurrogate() && input.at(pos - 2).isHighSurrogate() ? 2 : 1;
        input.remove(pos - step, step);
        pos -= step;
    }
    if (data::storedLength(input) > most)
        input = data::cutToStoredLength(input, most);
    pos = std::min<int>(pos, int(input.size()));
    // Nothing of it fits: the edit is refused whole, the box unchanged.
    return input == before_ ? Invalid : Acceptable;
}

} // namespace qm::ui
