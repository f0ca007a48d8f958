#pragma once
// The log-in window: the built-in administrator or an active employee is
// admitted, the main window shows the user's menus and buttons, and the
// defaults window takes over.
#include "app/credentials.h"
#include "platform/controls.h"
#include "platform/dataerror.h"
#include "platform/forms.h"

#include <QPointer>
#include <memory>
#include <optional>

class QThread;

namespace qm::app {

class frmLogIn : public ui::Form {
    Q_OBJECT
public:
    frmLogIn();
    ~frmLogIn() override;

    // The display name of the user of the last successful press.
    QString FullName;
    // Whether the last press succeeded.
    bool succeeded() const { return success_; }
    // While the password check of a press runs beside the interface: the
    // window answers meanwhile, and a second press starts nothing.
    bool checking() const { return check_ != nullptr; }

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
    // The press's outcome, once its check has ended.
    struct Check;
    void checked(const Check& check);

    AdminCredentials admin_;
    bool success_ = false;
    std::shared_ptr<Check> check_;
    QThread* checker_ = nullptr;
};

} // namespace qm::app
