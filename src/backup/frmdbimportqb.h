#pragma once
// The IIF import window: a QuickBooks export file chosen and confirmed, then
// items, customers, vendors, employees and the three lookup lists replaced
// by its records, all or nothing.
#include "platform/controls.h"
#include "platform/forms.h"

class QFrame;

namespace qm::backup {

// The manual's page on making the export file and importing it, in the
// program folder's help pages.
QString importInstructionsAddress();

class frmDBImportQB : public ui::Form {
    Q_OBJECT
public:
    frmDBImportQB();

    ui::Label* LabelInstructions = nullptr;
    ui::CommandButton* CommandInstructions = nullptr;
    ui::Label* Label2 = nullptr;
    ui::TextBox* TextFile = nullptr;
    ui::CommandButton* CommandSelect = nullptr;
    ui::CommandButton* CommandImportQuickBooks = nullptr;
    // Shown while an import runs: lines of the file taken of all.
    ui::ProgressBar* prgImport = nullptr;
    ui::Label* Label3 = nullptr;
    ui::Label* LabelWarning = nullptr;
    QFrame* Line1 = nullptr;
    QFrame* Line2 = nullptr;
    QFrame* Line3 = nullptr;
    QFrame* Line4 = nullptr;

    void CommandInstructions_Click();
    void CommandSelect_Click();
    void CommandImportQuickBooks_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;

private:
    void ValidateImportFile();
    void ImportIIFFile();

    QString dialogFileName_;
};

} // namespace qm::backup
