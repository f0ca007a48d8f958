#pragma once
// Creates the company database where the user chooses.
#include "database/dbsetupform.h"

namespace qm::database {

class frmDBSetup : public DBSetupForm {
    Q_OBJECT
public:
    frmDBSetup();
    // The text of TextDatabase exactly as it stands.
    QString databasePath() const override;
    ChartVariant chartVariant() const override { return ChartVariant::Setup; }

    void CommandSelect_Click();

    ui::Label* Label4 = nullptr;
    ui::Label* Label5 = nullptr;
    ui::Label* Label6 = nullptr;
    ui::Label* Label7 = nullptr;
    ui::CommandButton* CommandSelect = nullptr;
    ui::Label* Label8 = nullptr;
    ui::TextBox* TextDatabase = nullptr;

protected:
    void Form_Load() override;

private:
    QString fileName_; // the file dialog's name, kept while the window lives
};

} // namespace qm::database
