#include "ledger/frmchartofaccountsedit.h"

#include "ledger/accounts.h"
#include "ledger/accountsshell.h"
#include "ledger/frmchartofaccounts.h"
#include "ledger/generaljournal.h"
#include "platform/data.h"
#include "platform/dialogs.h"
#include "platform/editswitch.h"
#include "platform/savefailure.h"
#include "platform/validate.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace qm::ledger {

namespace {

void tell(const AccountMessage& m)
{
    ui::msgBox(m.text, m.style, m.title);
}

ui::MsgBoxResult ask(const AccountMessage& m)
{
    return ui::msgBox(m.text, m.style, m.title);
}

// The box is heard by its label's caption.
QLabel* label(const QString& name, const QString& caption, QWidget* box)
{
    return ui::labelFor(box, name, caption, box->parentWidget());
}

} // namespace

frmChartofAccountsEdit::frmChartofAccountsEdit()
{
    setObjectName(QStringLiteral("frmChartofAccountsEdit"));
    setCaption(QStringLiteral("Account - Edit"));
    TextAccountNumber = new ui::TextBox(QStringLiteral("TextAccountNumber"), this);
    ComboAccountType = new ui::ComboBox(QStringLiteral("ComboAccountType"), ui::ComboBox::DropdownCombo, this);
    ComboAccountCategory =
        new ui::ComboBox(QStringLiteral("ComboAccountCategory"), ui::ComboBox::DropdownCombo, this);
    // Type and category are chosen from their lists: the Edit menu stays off.
    ui::keepEditMenuOff(ComboAccountType);
    ui::keepEditMenuOff(ComboAccountCategory);
    TextAccountDescription = new ui::TextBox(QStringLiteral("TextAccountDescription"), this);
    TextAccountDescription->setMaxLength(64);
    CommandEnterSave = new ui::CommandButton(QStringLiteral("CommandEnterSave"), QStringLiteral("Save"), this);
    CommandDelete = new ui::CommandButton(QStringLiteral("CommandDelete"), QStringLiteral("Delete"), this);
    CommandDelete->setToolTipText(QStringLiteral("Delete Selected File"));
    LabelCommand = new ui::Label(QStringLiteral("LabelCommand"), QStringLiteral("Command"), this);
    ComboAccountType->setText(QStringLiteral("Select Account Type"));

    auto* form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label1"), QStringLiteral("Number"), TextAccountNumber), TextAccountNumber);
    form->addRow(label(QStringLiteral("Label2"), QStringLiteral("Type"), ComboAccountType), ComboAccountType);
    form->addRow(label(QStringLiteral("Label3"), QStringLiteral("Category"), ComboAccountCategory), ComboAccountCategory);
    form->addRow(label(QStringLiteral("Label4"), QStringLiteral("Description"), TextAccountDescription),
                 TextAccountDescription);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LabelCommand, 1);
    buttons->addWidget(CommandEnterSave);
    buttons->addWidget(CommandDelete);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setClientSizeTwips(7200, 2600);

    connect(TextAccountNumber, &ui::TextBox::GotFocus, this, [this] { TextAccountNumber->selectAllText(); });
    connect(TextAccountNumber, &ui::TextBox::Validate, this,
            &frmChartofAccountsEdit::TextAccountNumber_Validate);
    connect(TextAccountDescription, &ui::TextBox::GotFocus, this,
            [this] { TextAccountDescription->selectAllText(); });
    connect(TextAccountDescription, &ui::TextBox::Validate, this,
            &frmChartofAccountsEdit::TextAccountDescription_Validate);
    connect(ComboAccountType, &ui::ComboBox::Click, this, &frmChartofAccountsEdit::ComboAccountType_Click);
    connect(ComboAccountCategory, &ui::ComboBox::Click, this,
            &frmChartofAccountsEdit::ComboAccountCategory_Click);
    connect(CommandEnterSave, &ui::CommandButton::Click, this,
            &frmChartofAccountsEdit::CommandEnterSave_Click);
    connect(CommandDelete, &ui::CommandButton::Click, this, &frmChartofAccountsEdit::CommandDelete_Click);

    // In the order the chart's Edit fills them: a type shown first fills
    // the category list, then the category and the description are shown.
    shown_.add({QStringLiteral("AccountType"), [this] { return ComboAccountType->text(); },
                [this](const QString& stored) {
                    if (const auto type = typeByStored(stored))
                        ComboAccountType->setText(type->shown);
                }});
    shown_.add({QStringLiteral("AccountCategory"), [this] { return ComboAccountCategory->text(); },
                [this](const QString& stored) {
                    if (const auto category = categoryByStored(stored))
                        ComboAccountCategory->setText(category->shown);
                }});
    shown_.add({QStringLiteral("AccountDescription"), [this] { return TextAccountDescription->text(); },
                [this](const QString& stored) { TextAccountDescription->setText(stored); }});

    // The account's unsaved edits: its rows as read, the boxes shown from
    // them (a new account's from blank), the number typed for a new one,
    // the mark of a refused save. Dropped, the boxes show what is stored.
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addPart([this] { return LabelCommand->caption() == newMode() && !TextAccountNumber->text().isEmpty(); },
                  [] {});
    edits.addRecordset(&rows_);
    edits.addShownRow(&shown_);
    edits.setRefusedMark(&refused_);
    edits.afterDrop([this] {
        if (LabelCommand->caption() == newMode()) {
            enterNewMode();
        } else if (rows_.isOpen() && rows_.recordCount() > 0) {
            rows_.moveLast();
            shown_.showRow(rows_);
            enterEditMode();
        }
    });
}

void frmChartofAccountsEdit::Form_Load()
{
    ComboAccountCategory->setText(QStringLiteral("Select Type"));
    for (const AccountType& t : accountTypes())
        ComboAccountType->addItem(t.shown);
    ComboAccountType->setCurrentIndex(-1);
    ComboAccountType->setText(QStringLiteral("Select Account Type"));
}

bool frmChartofAccountsEdit::isShown() const
{
    return subWindow() ? subWindow()->isVisible() : isVisible();
}

void frmChartofAccountsEdit::hideForm()
{
    if (subWindow())
        subWindow()->hide();
    else
        hide();
}

void frmChartofAccountsEdit::enterNewMode()
{
    rows_.close();
    refused_ = false;
    TextAccountNumber->setLocked(false);
    ui::setBackColor(TextAccountNumber, ui::SysColor::Window);
    TextAccountNumber->setText(QString());
    ComboAccountType->setText(QStringLiteral("Select Account Type"));
    ComboAccountCategory->setText(QString());
    TextAccountDescription->setText(QString());
    LabelCommand->setCaption(newMode());
    shown_.takeShown();
}

frmChartofAccountsEdit::Read frmChartofAccountsEdit::readAccount(const QString& number)
{
    rows_.close();
    refused_ = false;
    try {
        conn_ = data::Connection::open(mainConnectString());
        openAccount(conn_, rows_, number);
    } catch (const data::DataError& e) {
        rows_.close();
        ui::showFailure(e, ui::vbOKOnly + ui::vbCritical, ChartTitle);
        shown_.takeShown();
        return Read::Failed;
    }
    if (rows_.recordCount() > 0) {
        rows_.moveLast();
        TextAccountNumber->setText(number);
        shown_.showRow(rows_);
        return Read::Shown;
    }
    // Listed, but no longer stored under its number: nothing to edit.
    rows_.close();
    shown_.takeShown();
    ui::msgBox(QStringLiteral("Account %1 is stored no more under that number: it was deleted or renumbered at "
                              "another workstation.\r\nThe chart is listed again as stored now.")
                   .arg(number),
               ui::vbOKOnly + ui::vbExclamation, ui::kDataEditSaveTitle);
    return Read::Gone;
}

void frmChartofAccountsEdit::enterEditMode()
{
    LabelCommand->setCaption(editMode());
    TextAccountNumber->setLocked(true);
    ui::setBackColor(TextAccountNumber, ui::SysColor::ThreeDLight);
    // The category list of the type shown, so that a new category can be
    // picked without choosing the type again; the texts stay as set.
    const QString category = ComboAccountCategory->text();
    fillCategories(ComboAccountType->text());
    ComboAccountCategory->setText(category);
}

void frmChartofAccountsEdit::fillCategories(const QString& typeShown)
{
    ComboAccountCategory->clear();
    for (const AccountCategory& c : categoriesOfType(typeShown))
        ComboAccountCategory->addItem(c.shown);
    ComboAccountCategory->setCurrentIndex(-1);
}

void frmChartofAccountsEdit::TextAccountNumber_Validate(bool& cancel)
{
    const NumberCheck check = checkNumberBox(TextAccountNumber->text());
    if (check.refusal) {
        cancel = true;
        tell(*check.refusal);
    }
    if (check.cleaned)
        TextAccountNumber->setText(*check.cleaned);
}

void frmChartofAccountsEdit::TextAccountDescription_Validate(bool& cancel)
{
    (void)cancel;
    const QString text = TextAccountDescription->text();
    if (!text.isEmpty())
        TextAccountDescription->setText(cleanDescription(text));
}

void frmChartofAccountsEdit::ComboAccountType_Click()
{
    const QString keep = ComboAccountCategory->text();
    const QString type = ComboAccountType->text();
    fillCategories(type);
    const std::optional<QString> prompt = categoryPromptOfType(type);
    ComboAccountCategory->setText(prompt.value_or(keep));
}

void frmChartofAccountsEdit::ComboAccountCategory_Click()
{
    TextAccountDescription->setText(QStringLiteral("Enter Account Description"));
}

void frmChartofAccountsEdit::CommandEnterSave_Click()
{
    if (!ui::ValidateFilter::validateFocused())
        return;
    const QString mode = LabelCommand->caption();
    if (mode == editMode()) {
        ValidateAccount();
    } else if (mode == newMode()) {
        const QString numbers = ui::hasInstance<frmChartofAccounts>()
            ? ui::instance<frmChartofAccounts>().AccountNumbers
            : QString();
        // Early, from the chart as last listed; the insert checks again in its write.
        if (isDuplicateNumber(TextAccountNumber->text(), numbers)) {
            tell(duplicateMessage());
            return;
        }
        ValidateAccount();
    }
}

void frmChartofAccountsEdit::ValidateAccount()
{
    const AccountInput input{TextAccountNumber->text(), ComboAccountType->text(),
                             ComboAccountCategory->text(), TextAccountDescription->text()};
    if (const auto refusal = checkTypeCategoryRange(input)) {
        tell(*refusal);
        return;
    }
    CheckAccounts();
}

void frmChartofAccountsEdit::CheckAccounts()
{
    if (const auto refusal = checkProtectedForSave(TextAccountNumber->text())) {
        tell(*refusal);
        return;
    }
    SaveAccount();
}

void frmChartofAccountsEdit::SaveAccount()
{
    const bool editing = LabelCommand->caption() == editMode();
    const std::optional<AccountRow> row = storedAccount({TextAccountNumber->text(), ComboAccountType->text(),
                                                         ComboAccountCategory->text(),
                                                         TextAccountDescription->text()});
    if (!row)
        return;
    if (ask(saveConfirmation(*row)) != ui::vbOK)
        return;
    if (editing) {
        refused_ = true;
        if (storeEdits(*row))
            backToChart(accountLine(row->number, row->description));
        return;
    }
    bool stored = true;
    {
        ui::WaitCursor wait;
        try {
            data::Connection c = data::Connection::open(mainConnectString());
            stored = insertAccount(c, *row);
            c.close();
        } catch (const data::DataError& e) {
            // The boxes keep what was typed; the window stays open.
            refused_ = true;
            ui::showSaveFailure(e);
            return;
        }
    }
    // The number was stored meanwhile (the check before the question read
    // the chart's last listing): refused as a duplicate, the boxes kept.
    if (!stored) {
        tell(duplicateMessage());
        return;
    }
    backToChart(accountLine(row->number, row->description));
}

bool frmChartofAccountsEdit::storeEdits(const AccountRow& row)
{
    ui::WaitCursor wait;
    if (!rows_.isOpen() || rows_.recordCount() == 0)
        return storeDeletedAgain(row);
    // Only what the user changed is written, into the rows as read: what
    // another workstation stored since in a box left alone stays theirs.
    const QString values[] = {row.type, row.category, row.description};
    // What the boxes typed into were read as, to tell a change made there too.
    rows_.moveLast();
    const data::Recordset::Bookmark shownRow = rows_.bookmark();
    const QString numberRead = rows_.originalValue(QStringLiteral("AccountNumber")).toString();
    QStringList read;
    for (int box = 0; box < shown_.size(); ++box)
        read << rows_.originalValue(shown_.column(box)).toString();
    for (int box = 0; box < shown_.size(); ++box) {
        if (!shown_.changed(box))
            continue;
        const int column = rows_.fieldIndex(shown_.column(box));
        for (int r = 0; r < rows_.recordCount(); ++r)
            if (rows_.valueAt(r, column).toString() != values[box])
                rows_.setValueAt(r, column, values[box]);
    }
    const QString descriptionRead = rows_.originalValue(QStringLiteral("AccountDescription")).toString();
    try {
        bool stored = false;
        AccountCarry carry;
        {
            data::Transaction t(conn_);
            // The chart as stored under the write's lock, to tell what the
            // update changed.
            const ChartImage before = readChartImage(conn_);
            rows_.updateBatch();
            // With nothing changed, only a look tells a delete made elsewhere.
            for (int r = 0; r < rows_.recordCount() && !stored; ++r) {
                rows_.setCurrentRow(r);
                stored = rows_.currentRowStored();
            }
            // The rows that name the account follow its new text in the
            // same write, or nothing is written.
            if (stored)
                carry = carryAccountTexts(conn_, before);
            if (stored && carry.refused.isEmpty())
                t.commit();
        }
        rows_.moveLast();
        if (!stored)
            return storeDeletedAgain(row);
        // Taken back whole: the boxes keep what was typed.
        if (!carry.refused.isEmpty()) {
            tell(accountNotCarriedMessage(accountText(numberRead, descriptionRead),
                                          accountText(row.number, row.description), carry.refused));
            return false;
        }
    } catch (const data::DataError& e) {
        if (e.kind() == data::ErrorKind::Conflict) {
            const QList<int> removed = rows_.removedRows();
            if (int(removed.size()) == rows_.recordCount())
                return storeDeletedAgain(row);
            // A second row of the number deleted there goes; the boxes left
            // alone show the account as stored now.
            for (qsizetype i = removed.size() - 1; i >= 0; --i)
                rows_.dropRemoved(removed.at(i));
            // The row shown is followed by its identity, whatever its number now.
            if (!rows_.moveToBookmark(shownRow))
                rows_.moveLast();
            shown_.followRow(rows_);
            const QString category = ComboAccountCategory->text();
            fillCategories(ComboAccountType->text());
            ComboAccountCategory->setText(category);
            // The number is never typed here: it shows the account's as stored now.
            const QString numberNow = rows_.originalValue(QStringLiteral("AccountNumber")).toString();
            TextAccountNumber->setText(numberNow);
            // The chart too lists it as stored now.
            if (ui::hasInstance<frmChartofAccounts>()) {
                auto& chart = ui::instance<frmChartofAccounts>();
                chart.ListAccounts();
                chart.selectAccount(numberNow);
            }
            // Said as shown: a new number, and each box typed over theirs.
            QList<ui::TypedOverTheirs> typedOver;
            const QString names[] = {QStringLiteral("Type"), QStringLiteral("Category"),
                                      QStringLiteral("Description")};
            for (int box = 0; box < shown_.size() && box < 3; ++box) {
                const QString now = rows_.originalValue(shown_.column(box)).toString();
                if (!shown_.changed(box) || now == read.at(box))
                    continue;
                QString theirs = now;
                if (box == 0)
                    if (const auto type = typeByStored(now))
                        theirs = type->shown;
                if (box == 1)
                    if (const auto category = categoryByStored(now))
                        theirs = category->shown;
                typedOver.append({names[box], theirs});
            }
            const QString renumbered = numberNow != numberRead
                ? QStringLiteral("\r\nAccount %1 was renumbered %2 there: it is shown under %2 now.")
                      .arg(numberRead, numberNow)
                : QString();
            ui::msgBox(QStringLiteral("The changes could not be saved.\r\n") + e.message() + renumbered
                           + ui::changedElsewhereAdvice(typedOver),
                       ui::vbOKOnly + ui::vbExclamation, ui::kDataEditSaveTitle);
            return false;
        }
        // The boxes keep what was typed, the window stays open: a save
        // again stores what is shown.
        ui::showSaveFailure(e);
        return false;
    }
    shown_.takeShown();
    return true;
}

bool frmChartofAccountsEdit::storeDeletedAgain(const AccountRow& row)
{
    const ui::StoreAgain answer = ui::askStoreAgain(QStringLiteral("Account ") + row.number);
    // Kept on show unsaved: the window stays, and its close asks this
    // question again, not another.
    if (answer == ui::StoreAgain::Cancel) {
        refused_ = false;
        return false;
    }
    if (answer == ui::StoreAgain::No) {
        // Let go: nothing of it is stored, and the chart shows it gone.
        rows_.close();
        backToChart(std::nullopt);
        return false;
    }
    bool stored = false;
    try {
        stored = insertAccount(conn_, row);
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return false;
    }
    // Another account took the number meanwhile: said, nothing stored.
    if (!stored) {
        tell(duplicateMessage());
        return false;
    }
    try {
        openAccount(conn_, rows_, row.number);
        rows_.moveLast();
    } catch (const data::DataError&) {
        rows_.close(); // read again at the next Edit
    }
    shown_.takeShown();
    return true;
}

void frmChartofAccountsEdit::backToChart(const std::optional<QString>& select)
{
    refused_ = false;
    auto& chart = ui::instance<frmChartofAccounts>();
    chart.showForm();
    chart.ListAccounts();
    if (select)
        for (int i = 0; i < chart.ListChartofAccounts->listCount(); ++i)
            if (chart.ListChartofAccounts->list(i) == *select)
                chart.ListChartofAccounts->setListIndex(i);
    hideForm();
}

void frmChartofAccountsEdit::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    (void)mode;
    if (LabelCommand->caption() != editMode() || refused_ || !rows_.isOpen() || rows_.recordCount() == 0)
        return;
    bool typed = false;
    for (int box = 0; box < shown_.size(); ++box)
        typed = typed || shown_.changed(box);
    if (!typed)
        return;
    bool stored = false;
    try {
        for (int r = 0; r < rows_.recordCount() && !stored; ++r) {
            rows_.setCurrentRow(r);
            stored = rows_.currentRowStored();
        }
    } catch (const data::DataError&) {
        stored = true; // unreadable now: nothing is known gone
    }
    rows_.moveLast();
    if (stored)
        return;
    const QString number = TextAccountNumber->text();
    switch (ui::askStoreAgain(QStringLiteral("Account ") + number)) {
    case ui::StoreAgain::Cancel:
        // Kept on show unsaved: the window stays, and its close asks again.
        cancel = true;
        return;
    case ui::StoreAgain::No:
        // Let go: nothing of it is stored, and the chart shows it gone.
        rows_.close();
        refused_ = false;
        if (ui::hasInstance<frmChartofAccounts>())
            ui::instance<frmChartofAccounts>().ListAccounts();
        return;
    case ui::StoreAgain::Yes:
        break;
    }
    // Stored again as shown, by the save's own checks; refused, the window
    // stays with what was typed, and its close asks again.
    const AccountInput input{number, ComboAccountType->text(), ComboAccountCategory->text(),
                             TextAccountDescription->text()};
    const auto keep = [&] {
        refused_ = true;
        cancel = true;
    };
    if (const auto refusal = validateAccount(input)) {
        tell(*refusal);
        keep();
        return;
    }
    const std::optional<AccountRow> row = storedAccount(input);
    if (!row) {
        keep();
        return;
    }
    try {
        if (!insertAccount(conn_, *row)) {
            tell(duplicateMessage());
            keep();
            return;
        }
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        keep();
        return;
    }
    if (ui::hasInstance<frmChartofAccounts>())
        ui::instance<frmChartofAccounts>().ListAccounts();
}

// Yes to the closing question: the save again, its confirmation included.
bool frmChartofAccountsEdit::saveRefusedEdits()
{
    CommandEnterSave_Click();
    return !refused_;
}

void frmChartofAccountsEdit::CommandDelete_Click()
{
    if (!ui::hasInstance<frmChartofAccounts>())
        return;
    auto& chart = ui::instance<frmChartofAccounts>();
    const QString selected = chart.ListChartofAccounts->text();
    const std::optional<QString> number = accountNumberOfLine(selected);
    if (!number) {
        tell(selectValidAccountMessage());
        return;
    }
    if (ask(deleteConfirmation(selected)) != ui::vbOK)
        return;
    if (const auto refusal = checkProtectedForDelete(*number)) {
        tell(*refusal);
        return;
    }
    // The account as the list shows it: changed elsewhere since, it is
    // listed as stored now and asked about again.
    bool gone = false;
    ui::deleteAsSeen(QStringLiteral("account"), [&] {
        ListedDelete outcome = ListedDelete::Deleted;
        QList<AccountUse> uses;
        {
            ui::WaitCursor wait;
            try {
                outcome = chart.deleteListed(*number, &uses);
            } catch (const data::DataError& e) {
                ui::showSaveFailure(e);
                return false;
            }
        }
        if (outcome == ListedDelete::DeletedElsewhere)
            ui::msgBox(ui::deletedAlreadyText(QStringLiteral("account")), ui::vbOKOnly + ui::vbExclamation,
                       ui::kDataEditSaveTitle);
        // Postings name it: it stays, and the window with it.
        if (outcome == ListedDelete::InUse) {
            tell(accountInUseMessage(selected, uses));
            return false;
        }
        gone = outcome != ListedDelete::ChangedElsewhere;
        return outcome == ListedDelete::ChangedElsewhere;
    });
    chart.showForm();
    if (gone)
        hideForm();
}

} // namespace qm::ledger
