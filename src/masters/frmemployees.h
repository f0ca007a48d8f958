#pragma once
// The employees: personal records, the user accounts they log in with and
// their rights, and the payroll settings paychecks are computed from. A
// card-file window with a fourth page, "Payroll", and eighteen check boxes
// (three rights, fifteen pay items) that stand for text flags of the row.
//
// The password box never shows what is stored: the row holds only a salted
// hash. The box is masked and empty whenever a row is shown; a password
// typed into it replaces the stored one, an empty box keeps it.
#include <QList>
#include <QPair>
#include <optional>

#include "forms/cardfileform.h"
#include "masters/cardconfigs.h"

namespace qm::forms {
class ToldOnce;
}

namespace qm::masters {

class frmEmployees : public forms::CardFileForm {
    Q_OBJECT
public:
    explicit frmEmployees(QWidget* parent = nullptr);

    // Re-reads the list for the entry ComboList shows.
    void ListData() { List(); }

    // ---- Controls of this window ----
    qm::ui::Frame* FramePayroll = nullptr;
    qm::ui::Label* LabelEmployee = nullptr;
    qm::ui::TextBox* TextPassword = nullptr;
    qm::ui::CheckBox* CheckActive = nullptr;
    qm::ui::CheckBox* CheckAdministration = nullptr;
    qm::ui::CheckBox* CheckAccounting = nullptr;

    // The check box of a flag column ("Active", "FICAChk"); nullptr when none.
    qm::ui::CheckBox* flagBox(const QString& column) const;
    int payrollTabIndex() const { return payrollTab_; }

protected:
    QString listFilter() const override { return QString(); }
    QList<QPair<QString, QString>> newRowValues(const QString& number) const override;
    void fillPickLists() override;
    bool fieldChangeMarks(int field) const override;
    void fieldValidate(int field, bool& cancel) override;
    void fieldClick(int field) override;
    bool beforeSave() override;
    std::optional<WriteRefusal> refusedInWrite(qm::data::Connection& connection) override;
    bool saveRefusedEdits() override;
    void saveBesideBatch(qm::data::Connection& connection) override;
    void recordRenumbered(const QString& shown, const QString& stored) override;
    std::optional<QString> valueToSave(int field) const override;
    void rowShown() override;
    void rowReadAgain() override;
    void afterSave(bool saved) override;
    void otherTabSelected(int index) override;
    void LockFields() override;
    void UnlockFields() override;

private:
    void buildFileExtras();
    void buildPayrollPage();
    void fillFixedLists();
    // Takes a field and its label off the File/Edit page.
    QWidget* takeField(const QString& column, QWidget** label = nullptr);

    // The click rule of every check box: the flag into the current row.
    void flagClick(int flag);
    void UserNameValidate(int field);
    // Another employee, or the administrator, holds the name.
    bool userNameTaken(qm::data::Connection& connection, const QString& name, qint64 ownRowid) const;
    void TextPassword_Change();
    void TextPassword_Validate(bool& cancel);
    // The hash of a newly typed password into the current row.
    void applyPassword();
    void showDateTip(int field);
    void leave(int field, const QString& shown, bool refused, const QString& message, const QString& title,
               bool& cancel);

    bool payrollTabSelected() const;
    bool isPayrollField(int field) const;
    bool isPayrollCombo(int field) const;

    QList<qm::ui::CheckBox*> flagBoxes_; // in the order of employeeFlags()
    qm::data::ShownRow flagsShown_;       // the same, as shown of the row
    int payrollTab_ = -1;
    QString appliedPassword_; // the typed text whose hash waits or was saved
    // The record number and the hash the next save writes.
    std::optional<QPair<QString, QString>> pendingPassword_;
    // The record number and its Password column as read when the row was
    // shown (or stored by this window since): the write of a new hash
    // compares it. No value when the number had no row then.
    struct PasswordRead {
        QString number;
        std::optional<QVariant> hash;
    };
    std::optional<PasswordRead> passwordRead_;
    void readPassword();
    bool showingRow_ = false;
    // A name refused as its box is left is not said again by the save the
    // same key or click makes.
    forms::ToldOnce* userNameTold_ = nullptr;
};

} // namespace qm::masters
