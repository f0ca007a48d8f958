#pragma once
// The card-file form: one window per master table that lists its rows,
// shows one row at a time for editing on the "File/Edit" page, searches the
// table by any of its fields, numbers and adds a new row and deletes the
// shown one. Each window gives its table, fields, captions and list columns
// (CardFileConfig) and overrides the few steps in which it differs.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "forms/cardrules.h"
#include "forms/cardfileconfig.h"
#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/savefailure.h"

class QStackedWidget;

namespace qm::ui {
class DataGrid;
}

namespace qm::forms {

class CardFileForm : public qm::ui::Form {
    Q_OBJECT
public:
    explicit CardFileForm(CardFileConfig config, QWidget* parent = nullptr);
    ~CardFileForm() override;

    const CardFileConfig& config() const { return config_; }

    // The New command after its question: draws the next number, adds the
    // row, re-lists and opens the new row on the "File/Edit" page.
    void CreateNewRecord();

    // ---- Controls ----
    qm::ui::TabStrip* TabStrip1 = nullptr;
    qm::ui::Frame* FrameList = nullptr;
    qm::ui::Frame* FrameFile = nullptr;
    qm::ui::Frame* FrameSearch = nullptr;
    qm::ui::DataGrid* DataGrid1 = nullptr;
    qm::ui::ComboBox* ComboList = nullptr;
    qm::ui::Label* LabelRecordCount = nullptr;
    qm::ui::Label* LabelstrNumber = nullptr;
    qm::ui::CommandButton* CommandFirst = nullptr;
    qm::ui::CommandButton* CommandPrev = nullptr;
    qm::ui::CommandButton* CommandNext = nullptr;
    qm::ui::CommandButton* CommandLast = nullptr;
    qm::ui::CommandButton* CommandNew = nullptr;
    qm::ui::CommandButton* CommandDelete = nullptr;
    qm::ui::CommandButton* CommandSearch = nullptr;

    // The edit field and search box of a column; nullptr when none.
    QWidget* editField(const QString& column) const;
    QWidget* searchField(const QString& column) const;
    // Text of any edit field or search box (CR LF between lines).
    static QString boxText(const QWidget* box);
    static int boxMaxLength(const QWidget* box); // 0: no limit
    static bool boxLocked(const QWidget* box);

    bool recordChanged() const { return RecordChanged; }
    // The list as read, with its pending changes.
    const qm::data::Recordset& listRecordset() const { return *rs_; }
    QString listStatementText() const { return listStatement_; }
    // The page in front.
    QWidget* framePage() const;

protected:
    // ---- Where the windows differ ----
    // Client filter of the list entries ("" for none); searches never use it.
    virtual QString listFilter() const { return QStringLiteral("strNumber > '0'"); }
    // What an emptied search box holds.
    virtual QString clearedSearchText() const { return QString(); }
    // Which changes of a field's text mark the record as changed.
    virtual ChangeRule changeRule() const { return ChangeRule::WhileFileTabSelected; }
    // Whether a change of this field's text marks the record now; by
    // default the window's change rule.
    virtual bool fieldChangeMarks(int field) const;
    // Column values of a new row.
    virtual QList<QPair<QString, QString>> newRowValues(const QString& number) const;
    // Pick lists filled at load, once the connection is open.
    virtual void fillPickLists() {}
    // Field events by field index (order of config().fields).
    virtual void fieldGotFocus(int field);
    virtual void fieldValidate(int field, bool& cancel);
    virtual void fieldClick(int field); // an entry chosen from a combo's list
    virtual void searchValidate(int box, bool& cancel);
    // Before the fields are written: false ends the save writing nothing.
    virtual bool beforeSave() { return true; }
    // What the save writes into a field's column: by default its text
    // through the field's save cleaner; nullopt leaves the column as it is.
    virtual std::optional<QString> valueToSave(int field) const;
    // After the batch update of a save; `saved` false when it failed or
    // there was nothing to write into.
    virtual void afterSave(bool saved) { (void)saved; }
    // A save refused by a check inside its write: said (unless `told`: the
    // window said it already for the same key or click), and the box of
    // `field` takes the focus.
    struct WriteRefusal {
        QString text;
        QString title;
        int style = 0;
        int field = -1;
        bool told = false;
    };
    // Inside the save's transaction, once its rows are written (a new card's
    // row has its identity by then: recordset().rowIdentity()) and before
    // what is written beside them: where a value must differ from every
    // other stored row's, it is checked here, against them by their
    // identity, under the write's lock. A refusal undoes the whole save:
    // nothing is stored and every box keeps what it holds.
    virtual std::optional<WriteRefusal> refusedInWrite(qm::data::Connection& connection)
    {
        (void)connection;
        return std::nullopt;
    }
    // Inside the save's transaction, after the rows: what the window writes
    // beside its record set. Throwing DataError undoes the whole save.
    virtual void saveBesideBatch(qm::data::Connection& connection) { (void)connection; }
    // A new card is stored under a number drawn at its save, which may not
    // be the one it was shown with; what the window keeps by number follows.
    virtual void recordRenumbered(const QString& shown, const QString& stored)
    {
        (void)shown;
        (void)stored;
    }
    // A row (or no row) is now shown in the fields.
    virtual void rowShown() {}
    // A save was refused because the row changed elsewhere: the fields the
    // user left alone now show it as stored; a window's own controls follow.
    virtual void rowReadAgain() {}
    // A page a window added with insertPage() was selected.
    virtual void otherTabSelected(int index) { (void)index; }

    // ---- The form's routines ----
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;
    void List();
    void BindFields();
    void DataGrid1_Connect();
    // Windows with controls of their own beyond the fields lock them too.
    virtual void LockFields();
    virtual void UnlockFields();
    void ClearSearchFields();
    void SaveFormData();
    bool ADODB_ErrorSave();

    void TabStrip1_Click();
    void ComboList_Click();
    void DataGrid1_DblClick();
    void CommandFirst_Click();
    void CommandPrev_Click();
    void CommandNext_Click();
    void CommandLast_Click();
    void CommandNew_Click();
    void CommandDelete_Click();
    void CommandSearch_Click();
    void LabelstrNumber_Change();

    // ---- For the windows ----
    bool RecordChanged = false;
    bool fileTabSelected() const;
    bool hasCurrentRow() const;
    qm::data::Connection& connection() { return conn_; }
    qm::data::Recordset& recordset() { return *rs_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(const QString& column) const;
    const FieldConfig& fieldConfig(int field) const { return config_.fields.at(field); }
    QWidget* fieldWidget(int field) const { return fields_.at(field).widget; }
    qm::ui::ComboBox* fieldCombo(int field) const { return fields_.at(field).combo; }
    QWidget* searchWidget(int box) const { return search_.at(box).widget; }
    qm::ui::ComboBox* searchCombo(int box) const { return search_.at(box).combo; }
    QString fieldText(int field) const;
    // Writes the text as the user would: the field's Change runs.
    void setFieldText(int field, const QString& text);
    int fieldWidth(int field) const;
    // The field's text goes into the current row; the change rule applies.
    void fieldChange(int field);
    // Adds entries to a pick list, keeping the text it shows.
    static void addListItems(qm::ui::ComboBox* combo, const QStringList& items);
    // Adds a page before "Search"; returns its tab index.
    int insertPage(const QString& caption, const QString& toolTip, QWidget* page);
    int searchTabIndex() const;
    // The position label from the current row.
    void refreshPosition();

private:
    struct Box {
        QWidget* widget = nullptr;
        qm::ui::TextBox* text = nullptr;
        qm::ui::MultiLineTextBox* multi = nullptr;
        qm::ui::ComboBox* combo = nullptr;
        QString get() const;
        void set(const QString& value) const;
        void lock(bool locked) const;
        void selectAll() const;
    };
    Box makeBox(const QString& name, FieldKind kind, int maxLength, QWidget* parent);
    void buildWindow();
    void buildListPage();
    void layoutBoxes(QWidget* page, const QList<QPair<QString, Place>>& labels, const QList<Box>& boxes);
    void connectField(int field);
    void connectSearch(int box);
    void bringToFront(QWidget* page);
    void showCurrentRow();
    // After a conflict: the boxes the user did not change show the row as stored now.
    void followStoredRow();
    void openList(const Statement& statement, bool withListFilter);
    // `typedOver`: boxes that keep typing over a change made elsewhere.
    void reportSaveFailure(const qm::data::DataError& error, const QList<qm::ui::TypedOverTheirs>& typedOver = {});
    void tellRefusal(const WriteRefusal& refusal);
    void moveToNumber(const QString& number);
    // The refused save once more, with every value shown.
    void saveAgain();
    // The record shown was deleted elsewhere: the one question; Yes stores
    // it again whole at once, No lets it go, Cancel keeps it on show.
    void recordDeletedElsewhere();
    // Stores it again as shown, under its own number where that is free.
    void storeAgain();
    QString drawRecordNumber();
    // Takes back a row New added and did not write.
    void dropNewRow(const QString& number);
    // A new card left untouched goes without a trace.
    void dropUnsavedNew();
    // A box holds other than it was shown with.
    bool boxesEdited() const;
    // The card's name is given; otherwise the refusal is said, naming its box.
    bool nameGiven();
    // Deletes the record shown. A failure is said and the record stays;
    // one changed elsewhere since it was read is shown as stored now, for
    // the user to be asked again; one deleted there already is said gone.
    enum class DeleteOutcome { Deleted, ChangedElsewhere, Failed };
    DeleteOutcome deleteShownRecord();
    // Whether a record of this number is stored.
    bool storedStill(const QString& number);
    void searchGotFocus(int box);

    CardFileConfig config_;
    QList<Box> fields_;
    QList<Box> search_;
    qm::data::ShownRow shown_; // the fields, by field index
    QStackedWidget* pages_ = nullptr;
    qm::data::Connection conn_;
    qm::data::Recordset* rs_ = nullptr;
    QString listStatement_;
    QString positionText_; // the position shown, "0" when none
    bool binding_ = false;
    bool shownOnce_ = false;
    bool saveRefused_ = false; // the last save failed; its edits are pending
    bool deletedElsewhere_ = false; // the record shown is stored no more
    int shownTab_ = 0;         // the tab of the page in front
    // The number a new card is shown with until its first save stores it;
    // empty when no such card is in the list.
    QString unsavedNew_;
    // The number that card showed last (a refused save may have drawn
    // another since); a save that stores it under another says so.
    QString newShownAs_;
    // Said once the save that stored a new card under another number is done.
    std::optional<RenumberedCard> renumbered_;
    // While a save's transaction stands: undoing it puts the rows back to
    // pending as they were, and the boxes keep what they show.
    bool keepShown_ = false;
};

} // namespace qm::forms
