#pragma once
// The data-source setup window: writes the definition for a database file
// that already exists, then ends the program.
#include "platform/controls.h"
#include "platform/forms.h"

namespace qm::database {

class frmDSNSetup : public ui::Form {
    Q_OBJECT
public:
    frmDSNSetup();

    // Writes the definition of databasePath into the program folder, shows
    // the completion message and closes every window. When the definition
    // cannot be written it says why, leaves any existing one as it was and
    // returns false; the window stays open.
    bool CreateDSN(const QString& databasePath);

    // The data-source name of the definition last written.
    QString dsnName() const { return dsnName_; }

    void CommandSelect_Click();
    void CommandCreateDSN_Click();

    ui::Label* Label1 = nullptr;
    ui::CommandButton* CommandSelect = nullptr;
    ui::Label* Label2 = nullptr;
    ui::TextBox* TextDatabase = nullptr;
    ui::CommandButton* CommandCreateDSN = nullptr;

protected:
    void Form_Load() override;

private:
    QString fileName_; // the file dialog's name, kept while the window lives
    QString dsnName_;
};

} // namespace qm::database
