#include "masters/frmemployees.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/credentials.h"
#include "app/defaultcache.h"
#include "app/filters.h"
#include "forms/toldonce.h"
#include "masters/employeeconfig.h"
#include "masters/employeerules.h"
#include "platform/dialogs.h"

namespace qm::masters {

using qm::ui::CheckBox;
using qm::ui::ComboBox;
using qm::ui::TextBox;

namespace {

constexpr int kFileTab = 1;

const QString kUserName = QStringLiteral("UserName");
const QString kPassword = QStringLiteral("Password");

bool isDateColumn(const QString& column)
{
    return column == QLatin1String("DateOfBirth") || column == QLatin1String("DateHired")
        || column == QLatin1String("DateReleased");
}

bool isAmountColumn(const QString& column)
{
    return column == QLatin1String("HourlyRate") || column == QLatin1String("OvertimeRate")
        || column == QLatin1String("BasePay");
}

} // namespace

frmEmployees::frmEmployees(QWidget* parent)
    : CardFileForm(employeesConfig(), parent)
{
    buildFileExtras();
    buildPayrollPage();
    fillFixedLists();

    // The search boxes take any length; their texts only select.
    for (int i = 0; i < config().search.size(); ++i)
        if (auto* box = qobject_cast<TextBox*>(searchWidget(i)))
            box->setMaxLength(0);

    for (int i = 0; i < fieldCount(); ++i)
        if (isDateColumn(fieldConfig(i).column))
            connect(static_cast<TextBox*>(fieldWidget(i)), &TextBox::Change, this, [this, i] { showDateTip(i); });
    // A password typed waits with the card's other edits; dropped, the row
    // shown again empties its box.
    unsavedEdits().addPart([this] { return !TextPassword->text().isEmpty() || pendingPassword_.has_value(); },
                           [] {});
}

// ---------------------------------------------------------------------------
// Building

void frmEmployees::buildFileExtras()
{
    auto* grid = static_cast<QGridLayout*>(FrameFile->layout());

    // The password box is not bound: it never shows what the row holds.
    TextPassword = new TextBox(QStringLiteral("TextPassword"), FrameFile);
    TextPassword->setMaxLength(24);
    TextPassword->setEchoMode(QLineEdit::Password);
    TextPassword->setFixedWidth(editField(kUserName)->maximumWidth());
    auto* passwordLabel = new qm::ui::Label(QStringLiteral("LabelTextPassword"), QStringLiteral("Password"), FrameFile);
    qm::ui::setBuddyLabel(passwordLabel, TextPassword);
    grid->addWidget(passwordLabel, 8, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(TextPassword, 8, 3, Qt::AlignLeft | Qt::AlignTop);
    connect(TextPassword, &TextBox::GotFocus, this, [this] { TextPassword->selectAllText(); });
    connect(TextPassword, &TextBox::Change, this, &frmEmployees::TextPassword_Change);
    connect(TextPassword, &TextBox::Validate, this, &frmEmployees::TextPassword_Validate);

    auto* security = new qm::ui::Label(QStringLiteral("LabelSecurity"), QStringLiteral("Security"), FrameFile);
    grid->addWidget(security, 9, 2, Qt::AlignRight | Qt::AlignTop);

    const QList<EmployeeFlag>& flags = employeeFlags();
    QWidget* previous = TextPassword;
    QWidget::setTabOrder(editField(kUserName), TextPassword);
    int row = 9;
    for (int i = 0; i < flags.size(); ++i) {
        const EmployeeFlag& f = flags.at(i);
        // Pay-item boxes have no caption of their own; the page sets one beside them.
        auto* box = new CheckBox(f.control, f.page == FlagPage::File ? f.caption : QString(), FrameFile);
        flagBoxes_ << box;
        flagsShown_.add({f.column, [box, f] { return flagText(box->isChecked(), f.marker); },
                         [box, f](const QString& value) { box->setChecked(flagChecked(value, f.marker)); }});
        connect(box, &CheckBox::Click, this, [this, i] { flagClick(i); });
        if (f.page != FlagPage::File)
            continue;
        grid->addWidget(box, row++, 3, Qt::AlignLeft | Qt::AlignTop);
        QWidget::setTabOrder(previous, box);
        previous = box;
    }
    CheckActive = flagBox(QStringLiteral("Active"));
    CheckAdministration = flagBox(QStringLiteral("Administration"));
    CheckAccounting = flagBox(QStringLiteral("Accounting"));
    userNameTold_ = new forms::ToldOnce(this);
}

QWidget* frmEmployees::takeField(const QString& column, QWidget** label)
{
    QWidget* box = editField(column);
    QWidget* caption = FrameFile->findChild<QWidget*>(QStringLiteral("Label") + box->objectName());
    FrameFile->layout()->removeWidget(box);
    if (caption)
        FrameFile->layout()->removeWidget(caption);
    if (label)
        *label = caption;
    else
        delete caption;
    return box;
}

void frmEmployees::buildPayrollPage()
{
    FramePayroll = new qm::ui::Frame(QStringLiteral("FramePayroll"), QStringLiteral("&Payroll Details"));
    auto* page = new QVBoxLayout(FramePayroll);
    LabelEmployee = new qm::ui::Label(QStringLiteral("LabelEmployee"), QStringLiteral("Employee"), FramePayroll);
    page->addWidget(LabelEmployee);

    // Type, marital status and allowances above the two sections.
    auto* top = new QGridLayout();
    page->addLayout(top);
    int row = 0;
    for (const QString& column : {QStringLiteral("EmpoyeeType"), QStringLiteral("MarriageStat"),
                                  QStringLiteral("Allowances")}) {
        QWidget* label = nullptr;
        QWidget* box = takeField(column, &label);
        top->addWidget(label, row, 0, Qt::AlignRight);
        top->addWidget(box, row++, 1, Qt::AlignLeft);
    }
    top->setColumnMinimumWidth(0, qm::ui::twipsToPixels(1800));
    top->setColumnStretch(2, 1);

    auto* sections = new QHBoxLayout();
    page->addLayout(sections, 1);
    auto* earnings = new qm::ui::Frame(QStringLiteral("FrameEarnings"), QStringLiteral(" Earnings"), FramePayroll);
    auto* deductions = new qm::ui::Frame(QStringLiteral("FrameDeductions"),
                                         QStringLiteral(" Deductions && Employee Contributions"), FramePayroll);
    sections->addWidget(earnings, 0, Qt::AlignTop);
    sections->addWidget(deductions, 0, Qt::AlignTop);
    sections->addStretch(1);

    auto* left = new QGridLayout(earnings);
    left->addWidget(new qm::ui::Label(QStringLiteral("LabelRate"), QStringLiteral(" Rate"), earnings), 0, 2);
    row = 1;
    for (const QString& column :
         {QStringLiteral("HourlyRate"), QStringLiteral("OvertimeRate"), QStringLiteral("PayPeriod")}) {
        QWidget* label = nullptr;
        QWidget* box = takeField(column, &label);
        left->addWidget(label, row, 0, 1, 2, Qt::AlignLeft);
        left->addWidget(box, row++, 2, Qt::AlignLeft);
    }
    QWidget* basePay = takeField(QStringLiteral("BasePay"));

    auto* right = new QGridLayout(deductions);
    int rightRow = 0;
    const QList<EmployeeFlag>& flags = employeeFlags();
    for (int i = 0; i < flags.size(); ++i) {
        const EmployeeFlag& f = flags.at(i);
        if (f.page != FlagPage::Payroll)
            continue;
        // The four earnings switches stand left, the eleven others right.
        const bool earning = f.column == QLatin1String("BasePayChk") || f.column == QLatin1String("CommissionChk")
            || f.column == QLatin1String("BonusChk") || f.column == QLatin1String("EICAdvanceChk");
        QWidget* section = earning ? static_cast<QWidget*>(earnings) : deductions;
        QGridLayout* grid = earning ? left : right;
        const int at = earning ? row++ : rightRow++;
        auto* text = new qm::ui::Label(QStringLiteral("Label") + f.column, f.caption, section);
        // The box is named by the pay item beside it, not by its section.
        qm::ui::setBuddyLabel(text, flagBoxes_.at(i));
        grid->addWidget(flagBoxes_.at(i), at, 0, Qt::AlignLeft); // reparents the box
        grid->addWidget(text, at, 1, Qt::AlignLeft);
        if (f.column == QLatin1String("BasePayChk"))
            grid->addWidget(basePay, at, 2, Qt::AlignLeft);
    }

    left->setColumnStretch(1, 1);
    right->setColumnStretch(1, 1);

    payrollTab_ = insertPage(QStringLiteral("Payroll"), QString(), FramePayroll);
}

void frmEmployees::fillFixedLists()
{
    auto fill = [this](const QString& column, const QString& prompt, const QStringList& items) {
        ComboBox* combo = fieldCombo(fieldIndex(column));
        // Any length may be typed; leaving or saving cuts it to the column.
        combo->setMaxLength(0);
        if (!prompt.isEmpty())
            combo->setText(prompt);
        addListItems(combo, items);
    };
    fill(QStringLiteral("EmpoyeeType"), kEmployeeTypePrompt, employeeTypes());
    fill(QStringLiteral("MarriageStat"), kMarriageStatPrompt, marriageStatuses());
    fill(QStringLiteral("Allowances"), kAllowancesPrompt, allowanceEntries());
    fill(QStringLiteral("PayPeriod"), kPayPeriodPrompt, payPeriods());
    fill(QStringLiteral("PositionTitle"), QString(), {});
}

void frmEmployees::fillPickLists()
{
    QStringList positions = forms::cacheEntries(app::DefaultArray, app::DefaultArrayCount,
                                         QStringLiteral("EmployeePosition|"), forms::CacheEntry::WholeRest);
    positions.removeAll(QString());
    addListItems(fieldCombo(fieldIndex(QStringLiteral("PositionTitle"))), positions);
}

// ---------------------------------------------------------------------------
// Access

CheckBox* frmEmployees::flagBox(const QString& column) const
{
    const QList<EmployeeFlag>& flags = employeeFlags();
    for (int i = 0; i < flags.size(); ++i)
        if (flags.at(i).column == column)
            return flagBoxes_.value(i);
    return nullptr;
}

bool frmEmployees::payrollTabSelected() const
{
    return TabStrip1->selectedIndex() == payrollTab_;
}

bool frmEmployees::isPayrollField(int field) const
{
    return payrollColumns().contains(fieldConfig(field).column);
}

bool frmEmployees::isPayrollCombo(int field) const
{
    return isPayrollField(field) && fieldConfig(field).kind == FieldKind::Combo;
}

QList<QPair<QString, QString>> frmEmployees::newRowValues(const QString& number) const
{
    QList<QPair<QString, QString>> values = CardFileForm::newRowValues(number);
    for (auto& [column, value] : values)
        if (column == QLatin1String("Active"))
            value = QStringLiteral("Yes");
    return values;
}

// ---------------------------------------------------------------------------
// Showing a row and the check boxes

void frmEmployees::rowShown()
{
    if (hasCurrentRow())
        flagsShown_.showRow(recordset());
    // A new row starts with an empty password box: nothing typed for it yet.
    showingRow_ = true;
    TextPassword->clear();
    showingRow_ = false;
    appliedPassword_.clear();
    // A password typed for a row that was never saved goes with it.
    pendingPassword_.reset();
    readPassword();
}

void frmEmployees::readPassword()
{
    passwordRead_.reset();
    if (!hasCurrentRow())
        return;
    const QString number = recordset().field(QStringLiteral("strNumber"));
    try {
        passwordRead_ = PasswordRead{number, storedPasswordHash(connection(), number)};
    } catch (const data::DataError&) {
        // unread: the save writes the password with nothing to compare
    }
}

void frmEmployees::rowReadAgain()
{
    // The password typed stays pending with the rest of the edits; the
    // next save writes it over the one stored now, which was said.
    flagsShown_.followRow(recordset());
    readPassword();
}

void frmEmployees::afterSave(bool saved)
{
    if (!saved)
        return;
    flagsShown_.takeShown();
    if (pendingPassword_)
        passwordRead_ = PasswordRead{pendingPassword_->first, QVariant(pendingPassword_->second)};
    else if (!passwordRead_ || !passwordRead_->hash
             || (hasCurrentRow() && passwordRead_->number != recordset().field(QStringLiteral("strNumber"))))
        readPassword(); // a new card: its row is this window's own write
    pendingPassword_.reset();
}

void frmEmployees::flagClick(int flag)
{
    const EmployeeFlag& f = employeeFlags().at(flag);
    const int ownTab = f.page == FlagPage::File ? kFileTab : payrollTab_;
    if (TabStrip1->selectedIndex() == ownTab)
        RecordChanged = true;
    if (!hasCurrentRow())
        return;
    try {
        recordset().setField(f.column, flagText(flagBoxes_.at(flag)->isChecked(), f.marker));
    } catch (const data::DataError&) {
        // a deleted row takes no values; the box keeps its state
    }
}

void frmEmployees::otherTabSelected(int index)
{
    if (index != payrollTab_)
        return;
    LabelEmployee->setCaption(payrollEmployeeName(boxText(editField(QStringLiteral("FirstName"))),
                                                  boxText(editField(QStringLiteral("MiddleName"))),
                                                  boxText(editField(QStringLiteral("LastName")))));
}

void frmEmployees::LockFields()
{
    CardFileForm::LockFields();
    TextPassword->setLocked(true);
    qm::ui::setBackColor(TextPassword, qm::ui::SysColor::ThreeDLight);
    const QList<EmployeeFlag>& flags = employeeFlags();
    for (int i = 0; i < flags.size(); ++i) {
        if (flags.at(i).page == FlagPage::Payroll)
            qm::ui::setBackColor(flagBoxes_.at(i), qm::ui::SysColor::ThreeDLight);
        flagBoxes_.at(i)->setEnabled(false);
    }
}

void frmEmployees::UnlockFields()
{
    CardFileForm::UnlockFields();
    TextPassword->setLocked(false);
    qm::ui::setBackColor(TextPassword, qm::ui::SysColor::Window);
    for (CheckBox* box : flagBoxes_)
        box->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Field events

bool frmEmployees::fieldChangeMarks(int field) const
{
    // Payroll pick lists mark only when an entry is chosen.
    if (isPayrollCombo(field))
        return false;
    if (isPayrollField(field))
        return payrollTabSelected();
    return CardFileForm::fieldChangeMarks(field);
}

void frmEmployees::fieldClick(int field)
{
    CardFileForm::fieldClick(field);
    if (isPayrollCombo(field) && payrollTabSelected())
        RecordChanged = true;
}

void frmEmployees::leave(int field, const QString& shown, bool refused, const QString& message,
                         const QString& title, bool& cancel)
{
    if (shown != fieldText(field))
        setFieldText(field, shown);
    if (!refused)
        return;
    qm::ui::msgBox(message, qm::ui::vbOKOnly | qm::ui::vbExclamation, title);
    cancel = true;
}

void frmEmployees::fieldValidate(int field, bool& cancel)
{
    const QString column = fieldConfig(field).column;
    const QString text = fieldText(field);
    if (isDateColumn(column)) {
        const forms::LeaveResult r = employeeDateLeave(text);
        leave(field, r.text, r.refused, r.message, kDateTitle, cancel);
    } else if (isAmountColumn(column)) {
        const forms::LeaveResult r = payAmountLeave(text, fieldWidth(field));
        leave(field, r.text, r.refused, payAmountMessage(column, text, fieldWidth(field)), forms::kCurrencyTitle, cancel);
    } else if (column == QLatin1String("Allowances")) {
        const forms::LeaveResult r = allowancesLeave(text);
        leave(field, r.text, r.refused, kAllowancesMessage, kAllowancesTitle, cancel);
    } else if (column == QLatin1String("PayPeriod")) {
        const forms::LeaveResult r = payPeriodLeave(text);
        leave(field, r.text, r.refused, kPayPeriodMessage, kPayPeriodTitle, cancel);
    } else if (column == kUserName) {
        UserNameValidate(field);
    } else {
        CardFileForm::fieldValidate(field, cancel);
    }
}

std::optional<QString> frmEmployees::valueToSave(int field) const
{
    // A pay amount still being typed when the window closes is stored as
    // leaving its box would have made it; the plain currency cleaner would
    // keep a minus sign that leaving drops.
    if (isAmountColumn(fieldConfig(field).column)) {
        const forms::LeaveResult r = payAmountLeave(fieldText(field), fieldWidth(field));
        if (!r.refused)
            return savedValue(fieldConfig(field).saveCleaner, fieldWidth(field), r.text);
    }
    return CardFileForm::valueToSave(field);
}

void frmEmployees::showDateTip(int field)
{
    QString tip = fieldText(field);
    app::FilterDateLong(tip);
    fieldWidget(field)->setToolTip(tip);
}

bool frmEmployees::userNameTaken(data::Connection& connection, const QString& name, qint64 ownRowid) const
{
    // The administrator's name is checked first at log-in, so an employee
    // holding it could log in as the administrator.
    return app::sameUserName(name, app::LoadAdminCredentials().userName)
        || userNameInUse(connection, name, ownRowid);
}

void frmEmployees::UserNameValidate(int field)
{
    const QString text = fieldText(field);
    if (text == forms::kBlank)
        return;
    const QString name = cleaned(Cleaner::Text, text);
    if (name != text)
        setFieldText(field, name);
    if (name == forms::kBlank)
        return;
    // A courtesy only: the save checks the name again inside its write. The
    // card's own row is left out by its identity; a new card has none.
    qm::ui::WaitCursor wait;
    bool taken = false;
    try {
        taken = userNameTaken(connection(), name, hasCurrentRow() ? recordset().rowIdentity() : -1);
    } catch (const data::DataError&) {
        // the database could not be asked; the save's own check decides
    }
    if (!taken || userNameTold_->told())
        return;
    // The name stays as typed, for the user to mend; a save refuses it.
    qm::ui::msgBox(kUserNameMessage, qm::ui::vbOKOnly | qm::ui::vbCritical, kUserNameTitle);
    userNameTold_->setTold();
}

std::optional<forms::CardFileForm::WriteRefusal> frmEmployees::refusedInWrite(data::Connection& connection)
{
    if (!hasCurrentRow())
        return std::nullopt;
    // The name as this save stored it, against every other row under the
    // write's lock. A name already on two cards is refused too, whichever of
    // them is saved, until each holds a name of its own.
    const qint64 own = recordset().rowIdentity();
    if (own < 0 || !userNameTaken(connection, storedUserName(connection, own), own))
        return std::nullopt;
    WriteRefusal refusal{kUserNameMessage, kUserNameTitle, qm::ui::vbOKOnly | qm::ui::vbCritical,
                         fieldIndex(kUserName), userNameTold_->told()};
    userNameTold_->setTold();
    return refusal;
}

bool frmEmployees::saveRefusedEdits()
{
    // Saving again is asked for anew: a refusal is said again.
    userNameTold_->forget();
    return CardFileForm::saveRefusedEdits();
}

// ---------------------------------------------------------------------------
// The password box

void frmEmployees::TextPassword_Change()
{
    if (!showingRow_ && fileTabSelected())
        RecordChanged = true;
}

void frmEmployees::TextPassword_Validate(bool& cancel)
{
    (void)cancel;
    const QString text = TextPassword->text();
    if (text.isEmpty())
        return;
    const QString typed = cleaned(Cleaner::Text, text);
    // Blanks only: nothing to store, the stored password stays.
    const QString shown = typed == forms::kBlank ? QString() : typed;
    if (shown != text)
        TextPassword->setText(shown);
    applyPassword();
}

void frmEmployees::applyPassword()
{
    const QString typed = cleaned(Cleaner::Text, TextPassword->text());
    if (typed == forms::kBlank || typed == appliedPassword_ || !hasCurrentRow())
        return;
    if (recordset().status() == data::RowStatus::Deleted)
        return; // the stored password stays
    const std::optional<QString> hash = passwordToStore(typed);
    if (!hash)
        return;
    // The list never holds the column: the hash waits for the save.
    pendingPassword_ = {recordset().field(QStringLiteral("strNumber")), *hash};
    appliedPassword_ = typed;
}

void frmEmployees::saveBesideBatch(data::Connection& connection)
{
    if (!pendingPassword_)
        return;
    // Kept until the save is done: undone, it is written again by the next.
    // Over the hash the window read alone: another workstation's is said.
    std::optional<QVariant> read;
    if (passwordRead_ && passwordRead_->number == pendingPassword_->first)
        read = passwordRead_->hash;
    savePasswordHash(connection, pendingPassword_->first, pendingPassword_->second, read);
}

void frmEmployees::recordRenumbered(const QString& shown, const QString& stored)
{
    if (pendingPassword_ && pendingPassword_->first == shown)
        pendingPassword_->first = stored;
}

// ---------------------------------------------------------------------------
// Saving

bool frmEmployees::beforeSave()
{
    if (!hasCurrentRow())
        return true;
    // A password typed and not yet left (the window closing) counts too.
    applyPassword();
    const QList<EmployeeFlag>& flags = employeeFlags();
    for (int i = 0; i < flags.size(); ++i) {
        try {
            recordset().setField(flags.at(i).column, flagText(flagBoxes_.at(i)->isChecked(), flags.at(i).marker));
        } catch (const data::DataError&) {
        }
    }
    return true;
}

} // namespace qm::masters
