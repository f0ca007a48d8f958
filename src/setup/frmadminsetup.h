#pragma once
// One grid window for the seven lookup lists; its caption says which list.
#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/savefailure.h"
#include "setup/lookuplists.h"

namespace qm::setup {

class frmAdminSetup : public ui::Form {
    Q_OBJECT
public:
    frmAdminSetup();
    ~frmAdminSetup() override;

    // Binds the grid to the list the caption names (set the caption first).
    void ADODB_Connect();
    // Shows the list the caption names. Edits of the list on show that a
    // save refused are settled first by the closing question; Cancel (or a
    // save refused again) keeps that list and its edits: false.
    bool openList(const QString& caption);

    const LookupList* list() const { return list_; }
    bool isGridLocked() const { return locked_; }
    bool isEdited() const { return edited_; }
    data::Recordset& recordset() { return Adodc1; }

    ui::DataGrid* DataGrid1 = nullptr;
    ui::Label* LabelstrNumber = nullptr;
    ui::CommandButton* CommandFirst = nullptr;
    ui::CommandButton* CommandPrev = nullptr;
    ui::CommandButton* CommandNext = nullptr;
    ui::CommandButton* CommandLast = nullptr;
    ui::CommandButton* CommandNew = nullptr;
    ui::CommandButton* CommandDelete = nullptr;

    void CommandFirst_Click();
    void CommandPrev_Click();
    void CommandNext_Click();
    void CommandLast_Click();
    void CommandNew_Click();
    void CommandDelete_Click();
    void DataGrid1_Change();
    void DataGrid1_AfterColUpdate(int colIndex);
    void DataGrid1_RowColChange(int lastRow, int lastCol);
    void DataGrid1_LostFocus();
    // Cleans and saves the row before a move; false: refused, the move
    // does not happen.
    bool Adodc1_WillMove();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;

private:
    bool SaveCurrentRow();
    bool ADODB_ErrorSave();
    void LockGrid();
    void UnlockGrid();
    bool onRow() const;
    int valueColumn() const;
    void showStrNumber();

    const LookupList* list_ = nullptr;
    data::Connection connection_;
    data::Recordset Adodc1;
    bool edited_ = false;
    bool locked_ = false;
    bool refused_ = false; // the last save failed; its rows are pending
    bool notRead_ = false; // the list could not be read: the grid takes nothing
    // A list not read for a lock is read again once the file is free.
    ui::ListReadAgain readAgain_{this, [] { return app::MDIMain::instance().ConnectString; },
                                 [this] { ADODB_Connect(); }};
};

} // namespace qm::setup
