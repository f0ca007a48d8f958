#pragma once
// The log-in message editor: shows the company's log-in message and saves it,
// with today's date, when the window closes after a change.
#include <optional>

#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"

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

private:
    void TextLogInMessage_Change();
    void TextLogInMessage_GotFocus();
    void TextLogInMessage_Validate(bool& cancel);
    void LabelDateCreated_Change();
    // False when the database refused the update.
    bool SaveLogInMessage();
    // After a save refused by a change elsewhere: the rows as stored now
    // (one deleted there let go: this window never inserts one), the box
    // following them unless the user typed into it.
    void followStoredMessage();
    std::optional<data::DataError> lastSaveError_; // why the last save failed

    data::Recordset rows_;   // the message's rows, as read
    QString shownMessage_;   // what the box was shown of them
    bool changed_ = false;
};

} // namespace qm::app
