/*
 * Shows the one company record on two tabs and stores it when the user changes tab or closes the
 * window. The constructor builds the boxes from the shared field table and registers them, with
 * the two combos, in shown_, which carries values between the controls and the row in Adodc1.
 * Typing only sets RecordChanged; SaveCompany then cleans each value, writes it into the row and
 * has ADODB_ErrorSave store it. If that is refused, refused_ and RecordChanged stay set, so the
 * next tab click or the close tries again.
 */
#include "setup/frmcompany.h"

#include <QApplication>
#include <QGridLayout>
#include <QStyle>

#include "app/defaultcache.h"
#include "app/filters.h"
#include "app/mdimain.h"
#include "app/shellrules.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"

namespace qm::setup {

namespace {

// The parameter is bound in BindFields. A row whose DateCreated is null is left out as well, since
// the comparison is then unknown and Not leaves it so.
const QString kCompanySource = QStringLiteral("SELECT * FROM Company WHERE Not(DateCreated = ?) ");

// The input needs its object name and parent before this call, because the label takes both from
// it: an input named TextCity gets a label named LabelTextCity.
void addRow(QGridLayout* grid, int row, const QString& label, QWidget* input)
{
    grid->addWidget(ui::labelFor(input, QStringLiteral("Label") + input->objectName(), label, input->parentWidget()),
                    row, 0);
    grid->addWidget(input, row, 1);
}

} // namespace

frmCompany::frmCompany()
{
    setObjectName(QStringLiteral("frmCompany"));
    setCaption(QStringLiteral("Company Information"));

    ImageList1 << style()->standardIcon(QStyle::SP_DirHomeIcon)
               << style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    TabStrip1 = new ui::TabStrip(QStringLiteral("TabStrip1"), this);
    TabStrip1->addTab(QStringLiteral("&Company"));
    TabStrip1->addTab(QStringLiteral("&Tax Information"));

    FrameCompany = new ui::Frame(QStringLiteral("FrameCompany"), QString(), this);
    FrameTaxInformation = new ui::Frame(QStringLiteral("FrameTaxInformation"), QStringLiteral("Federal"), this);
    auto* gridCompany = new QGridLayout(FrameCompany);
    auto* gridTax = new QGridLayout(FrameTaxInformation);

    // Both grids are filled from one pass over the table, so each counts its own rows.
    int rowCompany = 0;
    int rowTax = 0;
    for (const CompanyField& f : companyTextFields()) {
        ui::Frame* frame = f.tab == 0 ? FrameCompany : FrameTaxInformation;
        auto* box = new ui::TextBox(f.control, frame);
        box->setMaxLength(f.limit);
        boxes_.insert(f.control, box);
        order_ << box;
        if (f.tab == 0)
            addRow(gridCompany, rowCompany++, f.label, box);
        else
            addRow(gridTax, rowTax++, f.label, box);
        const int tab = f.tab;
        // Selects the whole text on entry, so typing replaces the old value.
        connect(box, &ui::TextBox::GotFocus, this, [box] {
            box->setSelStart(0);
            box->setSelLength(box->text().size());
        });
        connect(box, &ui::TextBox::Change, this, [this, tab] { fieldChange(tab); });
        const CompanyCleaner cleaner = f.cleaner;
        // A lone space is left as it is, and savedText later skips it. Anything else is cleaned
        // when the box is left, so the user sees the cleaned form before it is saved.
        connect(box, &ui::TextBox::Validate, this, [box, cleaner](bool&) {
            if (box->text() != QLatin1String(" "))
                box->setText(cleanCompanyValue(box->text(), cleaner));
        });
    }
    ComboCoType = new ui::ComboBox(QStringLiteral("ComboCoType"), ui::ComboBox::DropdownCombo, FrameTaxInformation);
    ComboAccntMeth =
        new ui::ComboBox(QStringLiteral("ComboAccntMeth"), ui::ComboBox::DropdownCombo, FrameTaxInformation);
    addRow(gridTax, rowTax++, QStringLiteral("Type of Company"), ComboCoType);
    addRow(gridTax, rowTax++, QStringLiteral("Accounting Method"), ComboAccntMeth);
    gridTax->setRowStretch(rowTax, 1);
    gridCompany->setRowStretch(rowCompany, 1);
    for (ui::ComboBox* combo : {ComboCoType, ComboAccntMeth}) {
        connect(combo, &ui::ComboBox::Click, this, [this] { fieldChange(1); });
    }
    // The order of adding fixes the indexes that savedText and ADODB_ErrorSave count on: 0 to 13
    // are the text boxes, 14 is CoType and 15 is AccntMeth. Keep the boxes first and the combos in
    // this order.
    for (int i = 0; i < order_.size(); ++i)
        shown_.add({companyTextFields().at(i).column, [box = order_.at(i)] { return box->text(); },
                    [box = order_.at(i)](const QString& value) { box->setText(value); }});
    for (auto [combo, column] : {std::pair{ComboCoType, QStringLiteral("CoType")},
                                 std::pair{ComboAccntMeth, QStringLiteral("AccntMeth")}})
        shown_.add({column, [combo] { return combo->text(); },
                    [combo](const QString& value) { combo->setText(value); }});
    connect(ComboCoType, &ui::ComboBox::Validate, this, &frmCompany::ComboCoType_Validate);
    connect(ComboAccntMeth, &ui::ComboBox::Validate, this, &frmCompany::ComboAccntMeth_Validate);
    connect(TabStrip1, &ui::TabStrip::Click, this, &frmCompany::TabStrip1_Click);
    // The company's unsaved edits: the boxes, written into the row by the
    // save alone, and the row. Dropped, the boxes show it as stored.
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addRecordset(&Adodc1);
    edits.addShownRow(&shown_);
    edits.addMark(&RecordChanged);
    edits.setRefusedMark(&refused_);
    edits.afterDrop([this] {
        if (onRow())
            shown_.showRow(Adodc1);
    });

    setClientSizeTwips(7200, 6600);
}

frmCompany::~frmCompany() = default;

// Both frames get the same rectangle, since only one of them is shown at a time.
void frmCompany::layFrames()
{
    TabStrip1->setGeometry(0, 0, width(), height());
    // A margin inside the pages, so that a group's title stands clear of the edge.
    const int margin = ui::twipsToPixels(120);
    const QRect client = TabStrip1->clientRect().adjusted(margin, 0, -margin, -margin);
    FrameCompany->setGeometry(client);
    FrameTaxInformation->setGeometry(client);
}

void frmCompany::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    layFrames();
}

// The combos get their lists before BindFields puts the stored values in, so the prompts set here
// give way to the record's own text. Without a record to show, the window unloads itself at once.
void frmCompany::Form_Load()
{
    RecordChanged = false;
    ComboCoType->setText(QStringLiteral("Select Company Type"));
    ComboCoType->addItems(companyTypes());
    // Set again after the items are added, so that filling the list cannot leave another text in
    // the combo.
    ComboCoType->setText(QStringLiteral("Select Company Type"));
    ComboAccntMeth->setText(QStringLiteral("Select Accounting Method"));
    ComboAccntMeth->addItems(accountingMethods());
    ComboAccntMeth->setText(QStringLiteral("Select Accounting Method"));
    TabStrip1->setTabIcon(0, ImageList1.value(0));
    TabStrip1->setTabIcon(1, ImageList1.value(1));
    layFrames();
    if (!BindFields()) {
        unload();
        return;
    }
    FrameCompany->zOrder();
    FrameTaxInformation->hide();
}

// True only when a record is on show. With an empty connect string nothing is opened, so onRow
// fails and the user gets the message for a missing record.
bool frmCompany::BindFields()
{
    ui::WaitCursor wait;
    const QString connect = app::MDIMain::instance().ConnectString;
    if (!connect.isEmpty()) {
        try {
            connection_ = data::Connection::open(connect);
            Adodc1.open(connection_, kCompanySource, {QString()});
        } catch (const data::DataError& error) {
            Adodc1.close();
            // A lock is passed on to the caller instead of being reported here; the recordset is
            // already closed by then. Other errors are shown and end in false.
            if (error.kind() == data::ErrorKind::Locked)
                throw;
            ui::showFailure(QStringLiteral("The company record could not be read.\r\n") + ui::failureText(error),
                            false, ui::vbOKOnly + ui::vbExclamation, caption());
            return false;
        }
    }
    if (!onRow()) {
        ui::msgBox(kNoCompanyRecordText, ui::vbOKOnly + ui::vbExclamation, caption());
        return false;
    }
    shown_.showRow(Adodc1);
    // Filling the controls can set the mark through fieldChange, so it is cleared after showRow,
    // not before.
    RecordChanged = false;
    return true;
}

// Reached when a save ends with the record gone. The controls are locked so that nothing can be
// typed without a row to hold it, and both marks are cleared so that closing does not try to save.
void frmCompany::showNoRow()
{
    shown_.showRow(Adodc1);
    for (ui::TextBox* box : order_)
        box->setLocked(true);
    for (ui::ComboBox* combo : {ComboCoType, ComboAccntMeth})
        combo->setLocked(true);
    RecordChanged = refused_ = false;
}

// Positions count from 1, so with one record only position 1 is on a row. A closed recordset
// answers false before its position is asked for.
bool frmCompany::onRow() const
{
    if (!Adodc1.isOpen())
        return false;
    const int pos = Adodc1.absolutePosition();
    return pos >= 1 && pos <= Adodc1.recordCount();
}

void frmCompany::OpenTaxTable()
{
    TabStrip1->selectTab(1);
}

// A change counts only on the tab being shown. While the first tab is up, text put into the EIN
// box by code calls this with 1 and marks nothing.
void frmCompany::fieldChange(int tab)
{
    if (TabStrip1->selectedIndex() == tab)
        RecordChanged = true;
}

// The cleaned text goes back into the combo whether it is accepted or not, so a refused entry
// stays there to be corrected. Setting cancel reports the refusal to the Validate signal.
void frmCompany::comboValidate(ui::ComboBox* combo, bool (*accepted)(const QString&), const QString& message,
                               const QString& title, bool& cancel)
{
    QString text = combo->text();
    if (text != QLatin1String(" "))
        app::FilterText(text);
    if (!accepted(text)) {
        cancel = true;
        ui::msgBox(message, ui::vbOKOnly | ui::vbExclamation, title);
    }
    combo->setText(text);
}

void frmCompany::ComboCoType_Validate(bool& cancel)
{
    comboValidate(ComboCoType, &isCompanyTypeAccepted, QStringLiteral("Please select a valid Company Type"),
                  QStringLiteral("Company Type"), cancel);
}

void frmCompany::ComboAccntMeth_Validate(bool& cancel)
{
    comboValidate(ComboAccntMeth, &isAccountingMethodAccepted,
                  QStringLiteral("Please select a valid Accounting Method"), QStringLiteral("Accounting Method"),
                  cancel);
}

// Returns true when there is nothing to store, so callers may go on. Otherwise every control with
// a value to save is written into the row, not just the one edited, unless mayWrite holds it back.
// False means the edits are still pending.
bool frmCompany::SaveCompany()
{
    ui::WaitCursor wait;
    if (!onRow() || !RecordChanged) {
        RecordChanged = false;
        return true;
    }
    RecordChanged = false;
    for (int i = 0; i < shown_.size(); ++i) {
        const std::optional<QString> value = savedText(i);
        if (value && shown_.mayWrite(i, Adodc1))
            Adodc1.setField(shown_.column(i), *value);
    }
    // A refused write keeps the edits pending and marked, so the next tab
    // click or the close tries again; the typed values stay on screen.
    refused_ = !ADODB_ErrorSave();
    RecordChanged = refused_;
    // The row is checked again because a successful save can still end without one, when the
    // record was deleted elsewhere. Only a row that remains is taken as the new shown state and
    // passes its name on.
    if (!refused_ && onRow()) {
        shown_.takeShown();
        followSavedName();
    }
    return !refused_;
}

// No value means the column is left as it is. That holds for a text box with a lone space and for
// an empty combo; an empty text box still goes through its cleaner and is written.
std::optional<QString> frmCompany::savedText(int box) const
{
    const QString text = shown_.text(box);
    if (box < order_.size()) {
        if (text == QLatin1String(" "))
            return std::nullopt;
        // The typing limit equals the column; the cut only guards pasted text.
        const CompanyField& f = companyTextFields().at(box);
        return cleanCompanyValue(text, f.cleaner).left(f.limit);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Past the text boxes, the first index is the company type, cut to 19, and the next the
    // accounting method, cut to 14.
    return comboStoredValue(text, box == order_.size() ? kCoTypeWidth : kAccntMethWidth);
}

void frmCompany::followSavedName()
{
    // Printouts and default footers take the company from the main caption
    // and the default-data cache: both name the saved company at once, not
    // only after the next log-in.
    app::MDIMain& main = app::MDIMain::instance();
    // The name is read from the row, not the box, so the caption shows it as cleaned and cut for
    // storage.
    main.setCaption(app::captionWithCompany(main.caption(), Adodc1.field(QStringLiteral("CompanyName"))));
    app::refreshDefaultArray(main.ConnectString);
}

// True means the save is settled, which includes the record being gone; the controls are then
// emptied of their row and locked. False leaves the edits pending for SaveCompany to mark. The
// typed values are noted before the save because a conflict reads the row again, and the
// comparison needs what was there before.
bool frmCompany::ADODB_ErrorSave()
{
    // What the boxes typed into were read as: one changed there too is
    // named when refused, since the box keeps the typing.
    const ui::TypedBoxes typed(shown_, Adodc1);
    try {
        // Deleted elsewhere: asked about once, and the answer is stored at
        // once; let go, nothing is left to show or to type into.
        if (!ui::saveMeetingDeleted(Adodc1, [](int) { return QStringLiteral("The company record"); },
                                    [this] { Adodc1.updateBatch(); }))
            return false;
        if (!onRow())
            showNoRow();
        return true;
    } catch (const data::DataError& e) {
        // The row was read again as stored: the boxes left alone show it.
        if (e.kind() == data::ErrorKind::Conflict && onRow())
            shown_.followRow(Adodc1);
        // The names of overwritten fields can only be worked out while there is a row; without one
        // an empty list is passed. Indexes follow the order in shown_, so 14 is named Company
        // Type.
        ui::showSaveFailure(e, onRow() ? typed.typedOver(shown_, Adodc1, [this](int box) {
            if (box < order_.size())
                return companyTextFields().at(box).label;
            return box == order_.size() ? QStringLiteral("Company Type") : QStringLiteral("Accounting Method");
        })
                                       : QList<ui::TypedOverTheirs>{});
        return false;
    }
}

// The strip has already moved when this runs, so shownTab_ still holds the tab being left. It is
// updated only after the save succeeds, which lets a refusal put the strip back on that tab.
void frmCompany::TabStrip1_Click()
{
    if (!SaveCompany()) {
        // Refused: the page stays as it is, with what was typed.
        TabStrip1->restoreTab(shownTab_);
        return;
    }
    RecordChanged = false;
    shownTab_ = TabStrip1->selectedIndex();
    if (TabStrip1->selectedIndex() == 0) {
        FrameTaxInformation->hide();
        FrameCompany->show();
        FrameCompany->zOrder();
    } else {
        FrameCompany->hide();
        FrameTaxInformation->show();
        FrameTaxInformation->zOrder();
    }
}

// The result is not needed here, since SaveCompany leaves a failure in refused_, which the
// constructor registered with the unsaved edits.
void frmCompany::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)cancel;
    (void)mode;
    // A refused save is settled by the question the window base asks.
    SaveCompany();
}

// SaveCompany returns early when the record is unmarked, so the mark is set first to make sure the
// pending edits are tried again.
bool frmCompany::saveRefusedEdits()
{
    RecordChanged = true;
    return SaveCompany();
}


} // namespace qm::setup
