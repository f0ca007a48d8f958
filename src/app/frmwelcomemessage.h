#pragma once
// The log-in message editor: shows the company's log-in message and saves it,
// with today's date, when the window closes after a change.
#include <optional>

#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/savefailure.h"

namespace qm::app {

class frmWelcomeMessage : public ui::Form {
    Q_OBJECT
public:
    frmWelcomeMessage();

    ui::Label* Label1 = nullptr;
    ui::MultiLineTextBox* TextLogInMessage = nullptr;
    ui::Label* Label2 = nullptr;
    ui::Label* LabelDateCreated = nullptr;

    bool changed() const { return changed_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;

private:
    void TextLogInMessage_Change();
    void TextLogInMessage_GotFocus();
    void TextLogInMessage_Validate(bool& cancel);
    void LabelDateCreated_Change();
    // False when the database refused the update.
    bool SaveLogInMessage();
    // The box stored, retried while the user asks; false when the window
    // stays (Cancel to a lock). Any other refusal is said and marked
    // refused, for the close's question.
    bool storeShown();
    // After a save refused by a change elsewhere, the rows read again: the
    // ones deleted there let go (another is stored), the box following what
    // is stored unless the user typed into it; what the typing is kept over
    // is returned, to be said.
    QList<ui::TypedOverTheirs> followStoredMessage();
    // Every row read was deleted elsewhere and none stored since: asked
    // whether the message shown is stored again (Yes, to be saved at once),
    // let go (No) or kept on show unsaved (Cancel).
    ui::StoreAgain storeDeletedAgain();
    std::optional<data::DataError> lastSaveError_; // why the last save failed

    data::Recordset rows_;   // the message's rows, as read
    QString shownMessage_;   // what the box was shown of them
    bool changed_ = false;
    // A save was refused (a lock, a change elsewhere, a failure): the close
    // asks about what is shown.
    bool refused_ = false;
};

} // namespace qm::app
