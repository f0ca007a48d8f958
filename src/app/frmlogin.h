#pragma once
// The log-in window: the built-in administrator or an active employee is
// admitted, the main window shows the user's menus and buttons, and the
// defaults window takes over.
#include "app/credentials.h"
#include "platform/controls.h"
#include "platform/forms.h"

namespace qm::app {

class frmLogIn : public ui::Form {
    Q_OBJECT
public:
    frmLogIn();

    // The display name of the user of the last successful press.
    QString FullName;
    // Whether the last press succeeded.
    bool succeeded() const { return success_; }

    ui::Label* LabelUserName = nullptr;
    ui::TextBox* TextUserName = nullptr;
    ui::Label* LabelPassword = nullptr;
    ui::TextBox* TextPassword = nullptr;
    ui::CommandButton* CommandEnter = nullptr;

    void CommandEnter_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void TextUserName_Validate(bool& cancel);
    void TextPassword_Validate(bool& cancel);

    AdminCredentials admin_;
    bool success_ = false;
};

} // namespace qm::app
