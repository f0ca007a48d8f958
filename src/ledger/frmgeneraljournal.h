#pragma once
// The general journal window: entry lines listed by period and sort order on
// one tab; one entry created and edited line by line on the other, every
// change written when its field is left, and the entry held back while it
// does not balance.
#include <optional>

#include "app/accountentry.h"
#include "forms/postingwrite.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/datagrid.h"
#include "platform/forms.h"
#include "platform/money.h"

namespace qm::forms {
class PeriodPicker;
class ToldOnce;
}

namespace qm::ledger {

class frmGeneralJournal : public ui::Form {
    Q_OBJECT
public:
    frmGeneralJournal();
    ~frmGeneralJournal() override;

    // Binds the list grid to the list and sets its columns.
    void DataGrid1_Connect();

    // List tab
    ui::TabStrip* TabStrip1;
    ui::Frame* FrameList;
    ui::DataGrid* DataGrid1;
    ui::ComboBox* ComboSort;
    ui::ComboBox* ComboTime;
    ui::DatePicker* DTPicker1;
    ui::DatePicker* DTPicker2;
    ui::CommandButton *CommandFirst, *CommandPrev, *CommandNext, *CommandLast;
    ui::CommandButton* CommandNew;
    ui::CommandButton* CommandDelete;

    // Entry tab
    ui::Frame* FrameEntry;
    ui::Label* LabelCommand;
    ui::Label* LabelDocRef;
    ui::Label* LabelstrNumber;
    ui::DatePicker* DTPicker3;
    ui::TextBox* TextExplanation;
    ui::ComboBox* ComboChartofAccounts;
    ui::TextBox* TextAmount;
    ui::OptionButton* OptionIncrease;
    ui::OptionButton* OptionDecrease;
    ui::DataGrid* DataGrid2;
    ui::CommandButton *CommandFirst2, *CommandPrev2, *CommandNext2, *CommandLast2;
    ui::CommandButton* CommandNew2;
    ui::CommandButton* CommandDelete2;

    void TabStrip1_Click();
    void ComboTime_Click();
    void ComboSort_Click();
    void CommandNew_Click();
    void CommandDelete_Click();
    void CommandNew2_Click();
    void CommandDelete2_Click();
    void OptionIncrease_Click();
    void OptionDecrease_Click();

    // For the tests and the caller's eye: the list and the open entry's lines.
    data::Recordset& listRecordset() { return list_; }
    data::Recordset& linesRecordset() { return lines_; }
    QString accountLines() const { return accountLines_; }
    // The accounts of AccountLines, to say which one a line's text names.
    app::AccountChart accountChart() const { return app::AccountChart(accountLines_.split(u'|', Qt::SkipEmptyParts)); }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    void closeEvent(QCloseEvent* event) override;
    bool saveRefusedEdits() override;
    void discardRefusedEdits() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildListTab();
    void buildEntryTab();
    void connectHandlers();
    void layFrames();
    // `focusTo`: a box of the page that takes the focus, wherever it was.
    void showPage(ui::Frame* page, QWidget* focusTo = nullptr);

    void RefreshJournalList();
    void EditJournalEntry();
    void ShowJournalLines();
    void LoadJournalLines();
    bool SaveJournalLines();
    // After a write refused by a change elsewhere: the lines read again as
    // stored now (lines added since among them), what was typed on top; the
    // entry's boxes left alone show it as stored.
    void followStoredEntry();
    // The entry's date or explanation as stored, from its first line.
    QString entryValue(const QString& column) const;
    // The entry's unsaved edits, held in the window's one unit: the lines
    // (changed, added), the boxes typed into, what a refused save keeps
    // aside. Dropped, the entry shows as stored, the current line kept.
    void registerUnsavedEdits();
    // The account or amount box shows other than the current line holds.
    bool lineBoxesEdited() const;
    // The lines the save adds to the entry.
    int newLines() const;
    // The entry's date or explanation typed and its box not left yet: marked
    // pending, so that the save in hand writes them.
    void takeTypedEntryBoxes();
    // The entry was deleted at another workstation before what was typed
    // into it was stored: asked once, Yes stores it again as shown (true),
    // No lets it go (true: nothing waits), Cancel keeps it on show unsaved.
    bool entryDeletedElsewhere(const QString& docRef);
    // No line of the entry is stored any more.
    bool entryGoneElsewhere(const QString& docRef);
    // Let go: nothing stored, nothing of it shown to edit.
    void letDeletedEntryGo();
    // The entry picked from the list has no line stored any more: said,
    // and the list shown as stored now, never an empty entry to type on.
    void letListedEntryGo(const QString& docRef);
    // A close from the entry tab checks the entry shown, unless it goes as
    // stored (dropped by the closing question).
    bool closeChecksBalance() const;
    // The balance check, the line shown kept.
    bool balancesKeepingLine();
    void editReverted(QWidget* focus);
    void selectListedEntry(const QString& docRef);
    // Deletes the line shown; true when it was found changed elsewhere since
    // it was read, and is shown as stored now.
    bool deleteShownLine();
    // A line with an amount and no account of the chart: told, shown with
    // the focus in its account box, and true.
    bool refuseLineWithoutAccount();
    void UnlockJournalEntry();
    // Lines that could not be read: the entry's boxes take no typing that
    // could not be stored, until an entry is read again.
    void lockUnreadEntry();
    // An entry with no line left: its boxes take nothing until a line is
    // added, as there is no line to store it in; New stays on.
    void lockLineBoxes(bool locked);
    void SetAmountSort();
    // Returns the imbalance after showing any warning.
    Money CheckJournalBalance();
    // Refused lines the next save may store.
    bool retryableRefusal() const { return refused_; }
    // Runs the balance check of the open entry; false: it stays open.
    bool entryMayBeLeft();
    void fillAccountList();
    void connectLinesGrid();

    // Bound fields of the current line.
    void showCurrentLine();
    void writeBoundFields();
    void selectTabFromCode(int index);
    QString currentListDocRef() const;
    void showLocked(const data::DataError& error);
    // A line with an amount and no account is pending: the lines stay on it.
    bool holdLineWithoutAccount();
    // The first line with an amount and no account of the chart.
    std::optional<forms::PostingRefusal> lineRefusal() const;
    // The account box shows what the current line holds, unedited.
    bool showsLinesAccount() const;

    void DTPicker3_LostFocus();
    void TextExplanation_Validate(bool& cancel);
    void TextExplanation_LostFocus();
    void ComboChartofAccounts_Click();
    void ComboChartofAccounts_Validate(bool& cancel);
    void TextAmount_Change();
    void TextAmount_Validate(bool& cancel);
    void TextAmount_LostFocus();

    data::Connection conn_;
    data::Recordset list_;  // Adodc1
    data::Recordset lines_; // Adodc2
    forms::PeriodPicker* period_ = nullptr;
    QString accountLines_;
    QString rememberedAccount_;
    bool fieldChanged_ = false;
    bool balanceCheckDue_ = false;
    bool refused_ = false; // the last save of the lines failed; they are pending
    // The entry was deleted elsewhere and its question answered Cancel: it
    // waits on show, and the next save asks that question again.
    bool entryDeleted_ = false;
    // What waits is a record deleted elsewhere, asked about by the save.
    bool deletedPending() const;
    // Lines deleted elsewhere the user chose to store again, the entry with
    // them: no added line is refused for the entry's being gone.
    bool storedAgain_ = false;
    // This window deleted the entry's last line: a line added to it is no
    // entry brought back from another workstation's delete.
    bool emptiedHere_ = false;
    // The closing question dropped the entry's edits: it goes as stored.
    bool goesAsStored_ = false;
    // The entry's explanation or date typed and not stored yet (a save
    // refused them); every save stores them with the lines.
    bool explanationPending_ = false;
    bool datePending_ = false;
    bool tabFromCode_ = false;
    bool showingLine_ = false;
    // Lines a change made elsewhere refused: shown as stored now with the
    // typed values on top, and stored when the next box is left.
    bool storeAtNextLeave_ = false;
    // A close under way: the account box left by it stores nothing before
    // the entry as shown is checked and the user asked.
    bool closing_ = false;
    forms::ToldOnce* toldNoAccount_ = nullptr;
};

} // namespace qm::ledger
