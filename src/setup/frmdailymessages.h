#pragma once
// Short dated notes: listed by period, edited in a grid with a calendar for
// the date, purged after 60 days, printed as plain text.
#include "app/mdimain.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/savefailure.h"

#include <optional>

namespace qm::setup {

class frmDailyMessages : public ui::Form {
    Q_OBJECT
public:
    frmDailyMessages();
    ~frmDailyMessages() override;

    bool isGridLocked() const { return locked_; }
    bool isEdited() const { return edited_; }
    data::Recordset& recordset() { return Adodc1; }
    // Adodc1's caption: the current position.
    QString positionCaption() const { return Adodc1Caption; }

    ui::DataGrid* DataGrid1 = nullptr;
    ui::MonthView* MonthViewDateCreated = nullptr;
    ui::ComboBox* ComboTime = nullptr;
    ui::DatePicker* DTPicker1 = nullptr;
    ui::DatePicker* DTPicker2 = nullptr;
    ui::Label* LabelRecordCount = nullptr;
    ui::Label* LabelstrNumber = nullptr;
    ui::CommandButton* CommandFirst = nullptr;
    ui::CommandButton* CommandPrev = nullptr;
    ui::CommandButton* CommandNext = nullptr;
    ui::CommandButton* CommandLast = nullptr;
    ui::CommandButton* CommandNew = nullptr;
    ui::CommandButton* CommandDelete = nullptr;
    ui::CommandButton* CommandPrint = nullptr;

    void ComboTime_Click();
    void DTPicker1_Change();
    void DTPicker2_Change();
    void CommandFirst_Click();
    void CommandPrev_Click();
    void CommandNext_Click();
    void CommandLast_Click();
    void CommandNew_Click();
    void CommandDelete_Click();
    void CommandPrint_Click();
    void DataGrid1_Change();
    void DataGrid1_RowColChange(int lastRow, int lastCol);
    void DataGrid1_GotFocus();
    void DataGrid1_LostFocus();
    void MonthViewDateCreated_DateClick(const QDate& date);
    // Saves the row before a move; false: refused, the move does not happen.
    bool Adodc1_WillMove();

protected:
    void Form_Load() override;
    // F4 or Alt+Down on the date cell, and a click on it, open its calendar.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;

private:
    void purgeOldNotes();
    void ListMessages();
    bool SaveCurrentRow();
    void cleanRow(int row);
    bool ADODB_ErrorSave();
    // Deletes the note shown; true when it was found changed elsewhere
    // since it was read, and is shown as stored now.
    bool deleteShownNote();
    void LockGrid();
    void UnlockGrid();
    void LabelstrNumber_Change();
    bool onRow() const;
    void hideCalendar();
    // The current note's date in the calendar over its cell, only when the
    // user asks for it: the keys walk the date column without it.
    void openCalendar();
    void setPickers(const QDate& from, const QDate& to);
    void filterByPeriod();
    // Before the list is read again: a refused save is tried once more, and
    // when it is refused again the period shown is put back.
    bool listMayChange();
    void setPreset(const QString& text);

    data::Connection connection_;
    data::Recordset Adodc1;
    QString Adodc1Caption;
    bool edited_ = false;
    bool locked_ = false;
    bool refused_ = false; // the last save failed; its rows are pending
    // A list not read for a lock is read again once the file is free.
    ui::ListReadAgain readAgain_{this, [] { return app::MDIMain::instance().ConnectString; },
                                 [this] { ListMessages(); }};
    // The period of the list on show, for putting it back.
    std::optional<QDate> listedFrom_, listedTo_;
    QString listedPreset_;
};

} // namespace qm::setup
