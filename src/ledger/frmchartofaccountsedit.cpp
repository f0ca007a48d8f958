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
    TextAccountNumber->setLocked(false);
    ui::setBackColor(TextAccountNumber, ui::SysColor::Window);
    TextAccountNumber->setText(QString());
    ComboAccountType->setText(QStringLiteral("Select Account Type"));
    ComboAccountCategory->setText(QString());
    TextAccountDescription->setText(QString());
    LabelCommand->setCaption(newMode());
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
    bool stored = true;
    {
        ui::WaitCursor wait;
        try {
            data::Connection c = data::Connection::open(mainConnectString());
            if (editing)
                updateAccount(c, *row);
            else
                stored = insertAccount(c, *row);
            c.close();
        } catch (const data::DataError& e) {
            // The boxes keep what was typed; the window stays open.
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
    auto& chart = ui::instance<frmChartofAccounts>();
    chart.showForm();
    chart.ListAccounts();
    const QString line = accountLine(row->number, row->description);
    for (int i = 0; i < chart.ListChartofAccounts->listCount(); ++i)
        if (chart.ListChartofAccounts->list(i) == line)
            chart.ListChartofAccounts->setListIndex(i);
    hideForm();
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
    {
        ui::WaitCursor wait;
        try {
            data::Connection c = data::Connection::open(mainConnectString());
            deleteAccount(c, *number);
            c.close();
        } catch (const data::DataError& e) {
            ui::showSaveFailure(e);
            return;
        }
    }
    chart.showForm();
    chart.ListAccounts();
    hideForm();
}

} // namespace qm::ledger
