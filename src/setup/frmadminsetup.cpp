#include "setup/frmadminsetup.h"

#include "platform/storedtext.h"

#include <utility>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "app/filters.h"
#include "app/mdimain.h"
#include "platform/dialogs.h"
#include "platform/navigationbuttons.h"
#include "platform/savefailure.h"

namespace qm::setup {

namespace {

constexpr int kValueWidth = 24;

QString cleaned(const QString& text)
{
    QString t = text;
    app::FilterText(t);
    return data::cutToStoredLength(t, kValueWidth);
}

} // namespace

frmAdminSetup::frmAdminSetup()
{
    setObjectName(QStringLiteral("frmAdminSetup"));
    DataGrid1 = new ui::DataGrid(QStringLiteral("DataGrid1"), this);
    LabelstrNumber = new ui::Label(QStringLiteral("LabelstrNumber"), QString(), this);
    LabelstrNumber->hide();
    const ui::NavigationButtons nav = ui::addNavigationButtons(nullptr, this);
    CommandFirst = nav.first;
    CommandPrev = nav.previous;
    CommandNext = nav.next;
    CommandLast = nav.last;
    CommandNew = ui::addPictureButton(nullptr, this, "CommandNew", "Create New File", QStyle::SP_FileIcon);
    CommandDelete = ui::addPictureButton(nullptr, this, "CommandDelete", "Delete Selected File", QStyle::SP_TrashIcon);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DataGrid1, 1);
    auto* row = new QHBoxLayout;
    for (ui::CommandButton* b : {CommandFirst, CommandPrev, CommandNext, CommandLast})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(CommandNew);
    row->addWidget(CommandDelete);
    layout->addLayout(row);
    setClientSizeTwips(5400, 4800);

    connect(CommandFirst, &ui::CommandButton::Click, this, &frmAdminSetup::CommandFirst_Click);
    connect(CommandPrev, &ui::CommandButton::Click, this, &frmAdminSetup::CommandPrev_Click);
    connect(CommandNext, &ui::CommandButton::Click, this, &frmAdminSetup::CommandNext_Click);
    connect(CommandLast, &ui::CommandButton::Click, this, &frmAdminSetup::CommandLast_Click);
    connect(CommandNew, &ui::CommandButton::Click, this, &frmAdminSetup::CommandNew_Click);
    connect(CommandDelete, &ui::CommandButton::Click, this, &frmAdminSetup::CommandDelete_Click);
    connect(DataGrid1, &ui::DataGrid::Change, this, &frmAdminSetup::DataGrid1_Change);
    connect(DataGrid1, &ui::DataGrid::AfterColUpdate, this, &frmAdminSetup::DataGrid1_AfterColUpdate);
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, &frmAdminSetup::DataGrid1_RowColChange);
    connect(DataGrid1, &ui::DataGrid::LostFocus, this, &frmAdminSetup::DataGrid1_LostFocus);
    connect(&Adodc1, &data::Recordset::currentRowChanged, this, &frmAdminSetup::showStrNumber);
    // The list's unsaved edits: a cell being typed and the rows.
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addPart([this] { return DataGrid1->editor() && DataGrid1->isUnchecked(); },
                  [this] { DataGrid1->cancelEdit(); });
    edits.addRecordset(&Adodc1);
    edits.addMark(&edited_);
    edits.setRefusedMark(&refused_);
    edits.afterDrop([this] { UnlockGrid(); });
    // An entry stored again keeps its number where that is still free.
    Adodc1.setStoredAgainNumber(QStringLiteral("strNumber"), [this](data::Connection& c, const QVariant& own) {
        return QVariant(list_ ? numberStoredAgain(c, list_->table, nextLookupNumber, own.toString()) : own.toString());
    });
}

frmAdminSetup::~frmAdminSetup()
{
    DataGrid1->setRecordset(nullptr);
}

void frmAdminSetup::Form_Load()
{
    edited_ = false;
    UnlockGrid();
}

int frmAdminSetup::valueColumn() const
{
    return 1;
}

bool frmAdminSetup::onRow() const
{
    if (!Adodc1.isOpen())
        return false;
    const int pos = Adodc1.absolutePosition();
    return pos >= 1 && pos <= Adodc1.recordCount();
}

void frmAdminSetup::showStrNumber()
{
    LabelstrNumber->setCaption(onRow() ? Adodc1.field(QStringLiteral("strNumber")) : QString());
}

void frmAdminSetup::ADODB_Connect()
{
    list_ = lookupListByCaption(caption());
    if (!list_)
        return;
    ui::WaitCursor wait;
    const QString sql = lookupListSql(*list_);
    // Reading the list again drops what is pending.
    refused_ = false;
    DataGrid1->setRecordset(nullptr);
    try {
        connection_ = data::Connection::open(app::MDIMain::instance().ConnectString);
        Adodc1.open(connection_, sql, {QString()});
        if (Adodc1.recordCount() == 0) {
            // Only one workstation adds the first row, with a number of its own.
            try {
                insertNumberedRow(connection_, list_->table, nextLookupNumber,
                                  {{list_->valueColumn, list_->firstRow}}, true);
            } catch (const data::DataError&) {
                // The read below shows what is stored.
            }
            Adodc1.open(connection_, sql, {QString()});
        }
    } catch (const data::DataError& error) {
        // Nothing read is nothing to type into, and is said so, never an
        // empty list in silence; one a lock kept is read again once free.
        Adodc1.close();
        LockGrid();
        notRead_ = true;
        const bool locked = ui::blamesAnotherWorkstation(error);
        ui::showListFailure(error, locked);
        if (locked)
            readAgain_.start();
        return;
    }
    readAgain_.stop();
    // Read at last: it takes typing again.
    if (std::exchange(notRead_, false))
        UnlockGrid();
    Adodc1.setSort(list_->valueColumn);
    Adodc1.moveFirst();
    DataGrid1->setRecordset(&Adodc1);
    ui::RecordsetModel* m = DataGrid1->gridModel();
    for (int c = 0; c < Adodc1.fieldCount(); ++c)
        m->setColumnHidden(c, c != valueColumn());
    m->setColumnCaption(valueColumn(), list_->singular);
    m->setColumnWidthTwips(valueColumn(), 4450);
    m->setAllowUpdate(!locked_);
    showStrNumber();
}

void frmAdminSetup::LockGrid()
{
    locked_ = true;
    DataGrid1->setLocked(true);
    CommandNew->setEnabled(false);
    CommandDelete->setEnabled(false);
}

void frmAdminSetup::UnlockGrid()
{
    locked_ = false;
    DataGrid1->setLocked(false);
    CommandNew->setEnabled(true);
    CommandDelete->setEnabled(true);
}

bool frmAdminSetup::ADODB_ErrorSave()
{
    // The entries typed here as read: one changed there too is named when
    // refused, since the cell keeps the typing.
    const ui::TypedCells typed(Adodc1, Adodc1.fieldIndex(QStringLiteral("strNumber")),
                               list_ ? Adodc1.fieldIndex(list_->valueColumn) : -1);
    const auto entryOf = [this](int row) {
        return list_ ? QStringLiteral("The %1 \"%2\"").arg(list_->singular, Adodc1.valueAt(row, valueColumn()).toString())
                     : QStringLiteral("Row %1").arg(row + 1);
    };
    try {
        // An entry deleted elsewhere is asked about once, and the answer is
        // stored at once.
        if (!ui::saveMeetingDeleted(Adodc1, entryOf, [this] { Adodc1.updateBatch(); })) {
            // Kept on show unsaved, as a refused save is.
            refused_ = true;
            LockGrid();
            return false;
        }
        // Stored at last: the list is editable again.
        if (std::exchange(refused_, false))
            UnlockGrid();
        showStrNumber();
        return true;
    } catch (const data::DataError& e) {
        // The refused edits stay in the grid (locked), so nothing typed is
        // lost from view, and the next save stores them.
        refused_ = true;
        ui::showSaveFailure(e, typed.typedOver(Adodc1, [](int row) { return QStringLiteral("Row %1").arg(row + 1); }));
        LockGrid();
        return false;
    }
}

bool frmAdminSetup::SaveCurrentRow()
{
    ui::WaitCursor wait;
    if (!list_)
        return true;
    // After a refused save the next one stores what is shown, edited since or not.
    const bool edited = std::exchange(edited_, false) && onRow();
    if (!edited && !refused_)
        return true;
    if (edited) {
        const QString text = DataGrid1->columnText(list_->valueColumn);
        if (text != QLatin1String(" "))
            Adodc1.setField(list_->valueColumn, cleaned(text));
    }
    return ADODB_ErrorSave();
}

void frmAdminSetup::DataGrid1_Change()
{
    edited_ = true;
    QLineEdit* editor = DataGrid1->editor();
    if (editor && DataGrid1->col() == valueColumn() && data::storedLength(editor->text()) > kValueWidth) {
        const QString cut = data::cutToStoredLength(editor->text(), kValueWidth);
        editor->setText(cut);
        editor->setCursorPosition(int(cut.size()));
    }
}

void frmAdminSetup::DataGrid1_AfterColUpdate(int colIndex)
{
    if (colIndex != valueColumn() || !onRow() || !list_)
        return;
    const QString now = Adodc1.field(list_->valueColumn);
    const QString clean = cleaned(now);
    if (clean != now)
        Adodc1.setField(list_->valueColumn, clean);
}

void frmAdminSetup::DataGrid1_RowColChange(int lastRow, int lastCol)
{
    // The row left is the one whose value was typed.
    if (lastCol <= 0 || !edited_ || lastRow < 0 || lastRow >= Adodc1.recordCount())
        return;
    const QString now = Adodc1.valueAt(lastRow, valueColumn()).toString();
    const QString clean = cleaned(now);
    if (clean != now)
        Adodc1.setValueAt(lastRow, valueColumn(), clean);
}

bool frmAdminSetup::Adodc1_WillMove()
{
    if (edited_ && onRow() && DataGrid1->col() == valueColumn()) {
        const QString clean = cleaned(DataGrid1->text());
        if (clean != DataGrid1->text())
            DataGrid1->setText(clean);
    }
    return SaveCurrentRow();
}

void frmAdminSetup::DataGrid1_LostFocus()
{
    // A move button saves the row itself, so that one click saves (and
    // reports a refusal) once.
    const QWidget* to = QApplication::focusWidget();
    for (const QWidget* b : {CommandFirst, CommandPrev, CommandNext, CommandLast})
        if (to == b)
            return;
    // Leaving saves what was typed since; a refused save is tried again by
    // the next click that needs it.
    if (edited_)
        SaveCurrentRow();
}

void frmAdminSetup::CommandFirst_Click()
{
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.moveFirst();
    }
}

void frmAdminSetup::CommandPrev_Click()
{
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1 && Adodc1.absolutePosition() > 1) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.movePrevious();
    }
}

void frmAdminSetup::CommandNext_Click()
{
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1 && Adodc1.absolutePosition() >= 1
        && Adodc1.absolutePosition() < Adodc1.recordCount()) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.moveNext();
    }
}

void frmAdminSetup::CommandLast_Click()
{
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.moveLast();
    }
}

void frmAdminSetup::CommandNew_Click()
{
    if (!list_ || locked_)
        return;
    ui::WaitCursor wait;
    if (!SaveCurrentRow())
        return;
    // Whatever else is pending goes first, so that the reread below can
    // only drop the new row itself.
    if (Adodc1.hasPendingChanges() && !ADODB_ErrorSave())
        return;
    // The number is drawn and the row inserted in one transaction.
    std::optional<QString> number;
    try {
        data::Connection c = data::Connection::open(app::MDIMain::instance().ConnectString);
        number = insertNumberedRow(c, list_->table, nextLookupNumber, {{list_->valueColumn, QStringLiteral(" ")}});
        c.close();
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return;
    }
    if (!number) {
        ui::msgBox(lookupLimitText(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Warning"));
        return;
    }
    ADODB_Connect();
}

void frmAdminSetup::CommandDelete_Click()
{
    if (!list_ || locked_)
        return;
    if (ui::msgBox(lookupDeleteText(*list_), ui::vbOKCancel | ui::vbExclamation, lookupDeleteTitle(*list_))
        != ui::vbOK)
        return;
    if (!Adodc1.isOpen() || Adodc1.recordCount() < 1 || !onRow())
        return;
    Adodc1.deleteCurrent();
    ADODB_ErrorSave();
    edited_ = false;
}

void frmAdminSetup::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)cancel;
    (void)mode;
    // A row refused before is settled by the question the window base
    // asks; only a row typed since is saved here.
    if (edited_)
        SaveCurrentRow();
}

bool frmAdminSetup::saveRefusedEdits()
{
    return SaveCurrentRow();
}


bool frmAdminSetup::openList(const QString& caption)
{
    if (list_) {
        // Reading another list drops what is pending: a row typed since is
        // saved as on closing, and refused edits get the closing question.
        const int stayed = ui::storeAgainCancels();
        if (edited_)
            SaveCurrentRow();
        // An entry deleted elsewhere is asked about by the save, in its own
        // one question; Cancel to it keeps the list.
        if (ui::storeAgainCancels() != stayed
            || (refused_ && unsavedEdits().holdsDeletedElsewhere() && !saveRefusedEdits())) {
            showForm();
            return false;
        }
        if (refused_) {
            switch (ui::msgBox(ui::kRefusedEditsText, ui::vbYesNoCancel | ui::vbExclamation,
                               ui::kRefusedEditsTitle)) {
            case ui::vbYes:
                if (!saveRefusedEdits()) {
                    showForm();
                    return false;
                }
                break;
            case ui::vbNo:
                discardRefusedEdits();
                break;
            default:
                showForm();
                return false;
            }
        }
    }
    setCaption(caption);
    // The list apart from the window it fills.
    DataGrid1->setAccessibleName(caption + QStringLiteral(" List"));
    showForm();
    ADODB_Connect();
    return true;
}

} // namespace qm::setup
