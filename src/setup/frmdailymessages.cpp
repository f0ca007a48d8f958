#include "setup/frmdailymessages.h"

#include "platform/storedtext.h"

#include <utility>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

#include "app/filters.h"
#include "app/mdimain.h"
#include "platform/dialogs.h"
#include "platform/navigationbuttons.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "print/frmrtf.h"
#include "setup/dailymessages.h"

namespace qm::setup {

namespace {

// The count's place, while the list could not be read.
const QString kNotRead = QStringLiteral("Not read");
const QString kMessagesSource = QStringLiteral("Select * From DailyMessages Where Not(strNumber = ?) ");
constexpr int kColNumber = 0;
constexpr int kColDateSort = 1;
constexpr int kColDate = 2;
constexpr int kColMessage = 3;
constexpr int kMessageWidth = 254;

} // namespace

frmDailyMessages::frmDailyMessages()
{
    setObjectName(QStringLiteral("frmDailyMessages"));
    setCaption(QStringLiteral("Daily Messages"));
    DataGrid1 = new ui::DataGrid(QStringLiteral("DataGrid1"), this);
    ComboTime = new ui::ComboBox(QStringLiteral("ComboTime"), ui::ComboBox::DropdownCombo, this);
    // A period is chosen, not edited: the Edit menu stays off.
    ui::keepEditMenuOff(ComboTime);
    ComboTime->setAccessibleName(QStringLiteral("Period"));
    DTPicker1 = new ui::DatePicker(QStringLiteral("DTPicker1"), this);
    DTPicker2 = new ui::DatePicker(QStringLiteral("DTPicker2"), this);
    LabelRecordCount = new ui::Label(QStringLiteral("LabelRecordCount"), QString(), this);
    LabelstrNumber = new ui::Label(QStringLiteral("LabelstrNumber"), QString(), this);
    LabelstrNumber->hide();
    const ui::NavigationButtons nav = ui::addNavigationButtons(nullptr, this);
    CommandFirst = nav.first;
    CommandPrev = nav.previous;
    CommandNext = nav.next;
    CommandLast = nav.last;
    CommandNew = ui::addPictureButton(nullptr, this, "CommandNew", "Create New File", QStyle::SP_FileIcon);
    CommandDelete = ui::addPictureButton(nullptr, this, "CommandDelete", "Delete Selected File", QStyle::SP_TrashIcon);
    CommandPrint = ui::addPictureButton(nullptr, this, "CommandPrint", "View Print Document", QStyle::SP_FileDialogContentsView);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(ComboTime);
    auto* from = ui::labelFor(DTPicker1, QStringLiteral("LabelFrom"), QStringLiteral("From "), this);
    auto* to = ui::labelFor(DTPicker2, QStringLiteral("LabelTo"), QStringLiteral("To "), this);
    top->addWidget(from);
    top->addWidget(DTPicker1);
    top->addWidget(to);
    top->addWidget(DTPicker2);
    top->addStretch(1);
    layout->addLayout(top);
    layout->addWidget(DataGrid1, 1);
    auto* bottom = new QHBoxLayout;
    for (ui::CommandButton* b : {CommandFirst, CommandPrev, CommandNext, CommandLast})
        bottom->addWidget(b);
    bottom->addWidget(LabelRecordCount);
    bottom->addStretch(1);
    for (ui::CommandButton* b : {CommandNew, CommandDelete, CommandPrint})
        bottom->addWidget(b);
    layout->addLayout(bottom);
    // Opened at the date's cell, outside the layout.
    MonthViewDateCreated = new ui::MonthView(QStringLiteral("MonthViewDateCreated"), this);
    MonthViewDateCreated->setSpokenName(QStringLiteral("Date Calendar"));
    MonthViewDateCreated->hide();
    DataGrid1->installEventFilter(this);
    DataGrid1->viewport()->installEventFilter(this);
    setClientSizeTwips(7200, 5400);

    connect(ComboTime, &ui::ComboBox::Click, this, &frmDailyMessages::ComboTime_Click);
    connect(ComboTime, &ui::ComboBox::GotFocus, this, &frmDailyMessages::hideCalendar);
    connect(DTPicker1, &ui::DatePicker::GotFocus, this, &frmDailyMessages::hideCalendar);
    connect(DTPicker2, &ui::DatePicker::GotFocus, this, &frmDailyMessages::hideCalendar);
    connect(DTPicker1, &ui::DatePicker::Change, this, &frmDailyMessages::DTPicker1_Change);
    connect(DTPicker2, &ui::DatePicker::Change, this, &frmDailyMessages::DTPicker2_Change);
    connect(CommandFirst, &ui::CommandButton::Click, this, &frmDailyMessages::CommandFirst_Click);
    connect(CommandPrev, &ui::CommandButton::Click, this, &frmDailyMessages::CommandPrev_Click);
    connect(CommandNext, &ui::CommandButton::Click, this, &frmDailyMessages::CommandNext_Click);
    connect(CommandLast, &ui::CommandButton::Click, this, &frmDailyMessages::CommandLast_Click);
    connect(CommandNew, &ui::CommandButton::Click, this, &frmDailyMessages::CommandNew_Click);
    connect(CommandDelete, &ui::CommandButton::Click, this, &frmDailyMessages::CommandDelete_Click);
    connect(CommandPrint, &ui::CommandButton::Click, this, &frmDailyMessages::CommandPrint_Click);
    connect(DataGrid1, &ui::DataGrid::Change, this, &frmDailyMessages::DataGrid1_Change);
    connect(DataGrid1, &ui::DataGrid::RowColChange, this, &frmDailyMessages::DataGrid1_RowColChange);
    connect(DataGrid1, &ui::DataGrid::GotFocus, this, &frmDailyMessages::DataGrid1_GotFocus);
    connect(DataGrid1, &ui::DataGrid::LostFocus, this, &frmDailyMessages::DataGrid1_LostFocus);
    connect(MonthViewDateCreated, &ui::MonthView::DateClick, this,
            &frmDailyMessages::MonthViewDateCreated_DateClick);
    connect(&Adodc1, &data::Recordset::currentRowChanged, this, &frmDailyMessages::LabelstrNumber_Change);
    // The messages' unsaved edits: a cell being typed and the rows.
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addPart([this] { return DataGrid1->editor() && DataGrid1->isUnchecked(); },
                  [this] { DataGrid1->cancelEdit(); });
    edits.addRecordset(&Adodc1);
    edits.addMark(&edited_);
    // A message stored again keeps its number where that is still free.
    Adodc1.setStoredAgainNumber(QStringLiteral("strNumber"), [](data::Connection& c, const QVariant& own) {
        return QVariant(numberStoredAgain(c, QStringLiteral("DailyMessages"), nextDailyNumber, own.toString()));
    });
    edits.setRefusedMark(&refused_);
}

frmDailyMessages::~frmDailyMessages()
{
    DataGrid1->setRecordset(nullptr);
}

void frmDailyMessages::Form_Load()
{
    ui::WaitCursor wait;
    MonthViewDateCreated->hide();
    ComboTime->addItems(dailyPresets());
    setPreset(QStringLiteral("Today"));
    try {
        purgeOldNotes();
    } catch (const data::DataError&) {
        // Old notes stay until the next opening; the list still shows.
    }
    setPickers(us::today(), us::today());
    ListMessages();
    edited_ = false;
}

void frmDailyMessages::purgeOldNotes()
{
    const QString connect = app::MDIMain::instance().ConnectString;
    if (connect.isEmpty())
        return;
    data::Connection c = data::Connection::open(connect);
    // The notes old by the rule as stored when it is applied: read again
    // inside the delete's own write, so a date changed elsewhere meanwhile
    // is judged as it is now.
    const QDate today = us::today();
    const auto expired = [&c, &today] {
        const data::QueryResult r = c.query(
            QStringLiteral("SELECT rowid, DateMessage FROM DailyMessages WHERE Not(strNumber = ?) "), {QString()});
        QList<qint64> rows;
        for (int i = 0; i < r.rows.size(); ++i)
            if (dailyNoteExpired(r.text(i, QStringLiteral("DateMessage")), today))
                rows << r.rows.at(i).value(0).toLongLong();
        return rows;
    };
    if (!expired().isEmpty()) {
        data::Transaction t(c);
        for (const qint64 rowid : expired())
            c.execute(QStringLiteral("DELETE FROM DailyMessages WHERE rowid = ?"), {rowid});
        t.commit();
    }
    c.close();
}

void frmDailyMessages::setPickers(const QDate& from, const QDate& to)
{
    // Dates from code: the pickers report no Change for them.
    DTPicker1->setValue(from);
    DTPicker2->setValue(to);
}

void frmDailyMessages::setPreset(const QString& text)
{
    ComboTime->setText(text);
    listedPreset_ = text;
}

bool frmDailyMessages::listMayChange()
{
    if (SaveCurrentRow())
        return true;
    // Refused: the list, its period and its pending rows stay as they are.
    if (listedFrom_ && listedTo_)
        setPickers(*listedFrom_, *listedTo_);
    ComboTime->setText(listedPreset_);
    return false;
}

void frmDailyMessages::filterByPeriod()
{
    const std::optional<QDate> from = DTPicker1->value();
    const std::optional<QDate> to = DTPicker2->value();
    Adodc1.setFilter(from && to ? QStringLiteral("DateSort >= '%1' AND DateSort <= '%2'")
                                      .arg(us::dateSort(*from), us::dateSort(*to))
                                : QString());
}

void frmDailyMessages::ListMessages()
{
    ui::WaitCursor wait;
    // Reading the list again drops what is pending.
    refused_ = false;
    DataGrid1->setRecordset(nullptr);
    const QString connect = app::MDIMain::instance().ConnectString;
    try {
        connection_ = data::Connection::open(connect);
        Adodc1.open(connection_, kMessagesSource, {QString()});
    } catch (const data::DataError& e) {
        Adodc1.close();
        LockGrid();
        LabelRecordCount->setCaption(kNotRead);
        // Said, never an empty list in silence; the grid takes no typing,
        // and a list a lock kept from being read is read again once free.
        const bool locked = ui::blamesAnotherWorkstation(e);
        ui::showListFailure(e, locked);
        if (locked)
            readAgain_.start();
        return;
    }
    readAgain_.stop();
    listedFrom_ = DTPicker1->value();
    listedTo_ = DTPicker2->value();
    Adodc1.setSort(QStringLiteral("DateSort"));
    filterByPeriod();
    DataGrid1->setRecordset(&Adodc1);
    ui::RecordsetModel* m = DataGrid1->gridModel();
    for (int c = 0; c < Adodc1.fieldCount(); ++c)
        m->setColumnHidden(c, c != kColDate && c != kColMessage);
    m->setColumnCaption(kColDate, QStringLiteral("Date"));
    m->setColumnWidthTwips(kColDate, 800);
    m->setColumnCaption(kColMessage, QStringLiteral("Message"));
    m->setColumnWidthTwips(kColMessage, 5660);
    // The date is picked from the calendar, never typed.
    m->setColumnLocked(kColDate, true);
    if (Adodc1.recordCount() >= 1) {
        UnlockGrid();
        Adodc1.moveLast();
    } else {
        LockGrid();
    }
    LabelstrNumber_Change();
}

void frmDailyMessages::LabelstrNumber_Change()
{
    const int pos = Adodc1.isOpen() ? Adodc1.absolutePosition() : 0;
    Adodc1Caption = QString::number(pos > 0 ? pos : 0);
    LabelstrNumber->setCaption(onRow() ? Adodc1.field(QStringLiteral("strNumber")) : QString());
    LabelRecordCount->setCaption(Adodc1Caption + QStringLiteral(" of ")
                                 + QString::number(Adodc1.isOpen() ? Adodc1.recordCount() : 0));
}

bool frmDailyMessages::onRow() const
{
    if (!Adodc1.isOpen())
        return false;
    const int pos = Adodc1.absolutePosition();
    return pos >= 1 && pos <= Adodc1.recordCount();
}

void frmDailyMessages::hideCalendar()
{
    MonthViewDateCreated->hide();
}

void frmDailyMessages::LockGrid()
{
    locked_ = true;
    DataGrid1->setLocked(true);
    CommandDelete->setEnabled(false);
}

void frmDailyMessages::UnlockGrid()
{
    locked_ = false;
    DataGrid1->setLocked(false);
    CommandNew->setEnabled(true);
    CommandDelete->setEnabled(true);
}

bool frmDailyMessages::ADODB_ErrorSave()
{
    // The messages typed here as read: one changed there too is named when
    // refused, since the cell keeps the typing.
    const ui::TypedCells typed(Adodc1, kColNumber, kColMessage);
    const auto messageOf = [this](int row) {
        return QStringLiteral("The message of %1").arg(Adodc1.valueAt(row, kColDate).toString());
    };
    try {
        // A message deleted elsewhere is asked about once, and the answer
        // is stored at once.
        if (!ui::saveMeetingDeleted(Adodc1, messageOf, [this] { Adodc1.updateBatch(); })) {
            // Kept on show unsaved, as a refused save is.
            refused_ = true;
            LockGrid();
            return false;
        }
        if (std::exchange(refused_, false)) {
            // Stored at last: the period's rows again, editable.
            filterByPeriod();
            if (Adodc1.recordCount() >= 1)
                UnlockGrid();
        }
        LabelstrNumber_Change();
        return true;
    } catch (const data::DataError& e) {
        refused_ = true;
        // The refused rows stay on show with what was typed into them.
        if (e.kind() == data::ErrorKind::Conflict)
            Adodc1.setFilterConflicting();
        ui::showSaveFailure(e, typed.typedOver(Adodc1, messageOf));
        LockGrid();
        return false;
    }
}

void frmDailyMessages::cleanRow(int row)
{
    const bool current = row == Adodc1.currentRow();
    const QString date = current ? DataGrid1->columnText(QStringLiteral("Date"))
                                 : Adodc1.valueAt(row, kColDate).toString();
    const QString message = current ? DataGrid1->columnText(QStringLiteral("Message"))
                                    : Adodc1.valueAt(row, kColMessage).toString();
    if (date != QLatin1String(" ")) {
        QString sort = date;
        app::FilterDateSort(sort);
        Adodc1.setValueAt(row, kColDateSort, sort);
        Adodc1.setValueAt(row, kColDate, date);
    }
    if (message != QLatin1String(" ")) {
        QString m = message;
        app::FilterText(m);
        Adodc1.setValueAt(row, kColMessage, data::cutToStoredLength(m, kMessageWidth));
    }
}

bool frmDailyMessages::SaveCurrentRow()
{
    ui::WaitCursor wait;
    // After a refused save the next one stores what is shown, edited since or not.
    if (!edited_ && !refused_)
        return true;
    const bool edited = std::exchange(edited_, false);
    if (edited && onRow())
        cleanRow(Adodc1.currentRow());
    else if (!refused_)
        return true;
    return ADODB_ErrorSave();
}

bool frmDailyMessages::Adodc1_WillMove()
{
    return SaveCurrentRow();
}

void frmDailyMessages::ComboTime_Click()
{
    const std::optional<Period> p = dailyPresetPeriod(ComboTime->text(), us::today());
    if (!p || !listMayChange())
        return;
    setPickers(p->from, p->to);
    ListMessages();
    listedPreset_ = ComboTime->text();
}

void frmDailyMessages::DTPicker1_Change()
{
    if (!listMayChange())
        return;
    ListMessages();
    setPreset(QString());
}

void frmDailyMessages::DTPicker2_Change()
{
    if (!listMayChange())
        return;
    ListMessages();
    setPreset(QString());
}

void frmDailyMessages::CommandFirst_Click()
{
    hideCalendar();
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.moveFirst();
    }
}

void frmDailyMessages::CommandPrev_Click()
{
    hideCalendar();
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1 && Adodc1.absolutePosition() > 1) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.movePrevious();
    }
}

void frmDailyMessages::CommandNext_Click()
{
    hideCalendar();
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1 && Adodc1.absolutePosition() >= 1
        && Adodc1.absolutePosition() < Adodc1.recordCount()) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.moveNext();
    }
}

void frmDailyMessages::CommandLast_Click()
{
    hideCalendar();
    if (Adodc1.isOpen() && Adodc1.recordCount() >= 1) {
        if (!Adodc1_WillMove())
            return;
        Adodc1.moveLast();
    }
}

void frmDailyMessages::CommandNew_Click()
{
    hideCalendar();
    ui::WaitCursor wait;
    if (!Adodc1.isOpen())
        return;
    // Edits still pending go first: the reread below must drop nothing typed.
    if (!SaveCurrentRow())
        return;
    if (Adodc1.hasPendingChanges() && !ADODB_ErrorSave())
        return;
    // The number is drawn and the row inserted in one transaction.
    const QDate today = us::today();
    std::optional<QString> number;
    try {
        data::Connection c = data::Connection::open(app::MDIMain::instance().ConnectString);
        number = insertNumberedRow(c, QStringLiteral("DailyMessages"), nextDailyNumber,
                                   {{QStringLiteral("DateSort"), us::dateSort(today)},
                                    {QStringLiteral("DateMessage"), us::displayDate(today)},
                                    {QStringLiteral("Message"), QStringLiteral(" ")}});
        c.close();
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return;
    }
    if (!number) {
        ui::msgBox(dailyLimitText(), ui::vbOKOnly | ui::vbCritical, QStringLiteral("Warning"));
        return;
    }
    ListMessages();
    setPickers(today, today);
    listedFrom_ = listedTo_ = today;
    setPreset(QStringLiteral("New"));
    edited_ = false;
}

void frmDailyMessages::CommandDelete_Click()
{
    hideCalendar();
    if (ui::msgBox(QStringLiteral("WARNING: Message will be Deleted.\r\nDo you want to Delete Message?"),
                   ui::vbOKCancel | ui::vbExclamation, QStringLiteral("Delete Daily Message"))
        != ui::vbOK)
        return;
    if (!Adodc1.isOpen() || Adodc1.recordCount() < 1 || !onRow())
        return;
    // What waits unsaved goes first, so that a refused delete is taken
    // back alone.
    if (!SaveCurrentRow() || (Adodc1.hasPendingChanges() && !ADODB_ErrorSave()))
        return;
    // The note as shown: changed elsewhere since, it is shown as stored now
    // and asked about again.
    ui::deleteAsSeen(QStringLiteral("message"), [this] { return onRow() && deleteShownNote(); });
    edited_ = false;
    LabelRecordCount->setCaption(Adodc1Caption + QStringLiteral(" of ") + QString::number(Adodc1.recordCount()));
    if (ComboTime->text() == QLatin1String("New"))
        setPreset(QStringLiteral("Today"));
    if (Adodc1.recordCount() == 0)
        LockGrid();
}

bool frmDailyMessages::deleteShownNote()
{
    const data::Recordset::Bookmark deleted = Adodc1.bookmark();
    Adodc1.deleteCurrent();
    try {
        Adodc1.updateBatch();
        return false;
    } catch (const data::DataError& e) {
        // Taken back alone, as stored now after a change elsewhere: it
        // never goes through with a later save made for another edit.
        const bool shown = Adodc1.undelete(deleted);
        if (e.kind() != data::ErrorKind::Conflict) {
            ui::showSaveFailure(e);
            return false;
        }
        if (!shown)
            ui::msgBox(ui::deletedAlreadyText(QStringLiteral("message")), ui::vbOKOnly | ui::vbExclamation,
                       ui::kDataEditSaveTitle);
        LabelstrNumber_Change();
        return shown;
    }
}

void frmDailyMessages::CommandPrint_Click()
{
    hideCalendar();
    SaveCurrentRow();
    QList<ListedNote> notes;
    if (Adodc1.isOpen())
        for (int r = 0; r < Adodc1.recordCount(); ++r)
            notes.append({Adodc1.valueAt(r, kColDate).toString(), Adodc1.valueAt(r, kColMessage).toString()});
    const QDate from = DTPicker1->value().value_or(us::today());
    const QDate to = DTPicker2->value().value_or(us::today());
    print::frmRTF::showPlainText(QStringLiteral("Daily Messages"), dailyListing(from, to, notes),
                                 QStringLiteral("Times New Roman"), 10);
}

void frmDailyMessages::DataGrid1_Change()
{
    edited_ = true;
    QLineEdit* editor = DataGrid1->editor();
    if (editor && DataGrid1->col() == kColMessage && editor->text().size() > kDailyMessageTypingLimit) {
        editor->setText(editor->text().left(kDailyMessageTypingLimit));
        editor->setCursorPosition(kDailyMessageTypingLimit);
    }
}

void frmDailyMessages::DataGrid1_RowColChange(int lastRow, int lastCol)
{
    (void)lastCol;
    // Leaving a typed row: clean and write it before anything else.
    if (edited_ && lastRow >= 0 && lastRow != Adodc1.currentRow() && lastRow < Adodc1.recordCount()) {
        edited_ = false;
        cleanRow(lastRow);
        if (!ADODB_ErrorSave())
            return;
    }
    // The month belongs to the cell it was opened on.
    hideCalendar();
}

void frmDailyMessages::openCalendar()
{
    if (DataGrid1->col() != kColDate || !onRow() || locked_)
        return;
    const std::optional<QDate> d = us::parseDate(Adodc1.field(QStringLiteral("DateMessage")));
    if (d) {
        MonthViewDateCreated->setValue(*d);
    } else {
        const QDate today = us::today();
        MonthViewDateCreated->setValue(today);
        Adodc1.setField(QStringLiteral("DateMessage"), us::displayDate(today));
        Adodc1.setField(QStringLiteral("DateSort"), us::dateSort(today));
    }
    // Below the date's cell, or above it where there is no room below.
    MonthViewDateCreated->popUp(DataGrid1->viewport(), DataGrid1->visualRect(DataGrid1->currentIndex()));
}

void frmDailyMessages::MonthViewDateCreated_DateClick(const QDate& date)
{
    edited_ = true;
    if (onRow()) {
        Adodc1.setField(QStringLiteral("DateMessage"), us::displayDate(date));
        Adodc1.setField(QStringLiteral("DateSort"), us::dateSort(date));
    }
    SaveCurrentRow();
    // The focus before the month closes, so that the grid alone is told.
    DataGrid1->setFocus();
    hideCalendar();
}

bool frmDailyMessages::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DataGrid1 && event->type() == QEvent::KeyPress && !DataGrid1->editor()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool asked = key->key() == Qt::Key_F4
                           || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (asked && DataGrid1->col() == kColDate) {
            openCalendar();
            return true;
        }
    }
    // Released on the date cell the press made current (or that was).
    if (watched == DataGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton
            && DataGrid1->indexAt(mouse->position().toPoint()) == DataGrid1->currentIndex())
            openCalendar();
    }
    return ui::Form::eventFilter(watched, event);
}

void frmDailyMessages::DataGrid1_GotFocus()
{
    hideCalendar();
}

void frmDailyMessages::DataGrid1_LostFocus()
{
    // A button whose click saves the row first does it itself, so that
    // one click saves (and reports a refusal) once.
    const QWidget* to = QApplication::focusWidget();
    for (const QWidget* b : {CommandFirst, CommandPrev, CommandNext, CommandLast, CommandNew, CommandPrint})
        if (to == b)
            return;
    // Leaving saves what was typed since; a refused save is tried again by
    // the next click that needs it.
    if (edited_)
        SaveCurrentRow();
}

void frmDailyMessages::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)cancel;
    (void)mode;
    // A row refused before is settled by the question the window base
    // asks; only a row typed since is saved here.
    if (edited_)
        SaveCurrentRow();
}

bool frmDailyMessages::saveRefusedEdits()
{
    return SaveCurrentRow();
}


} // namespace qm::setup
