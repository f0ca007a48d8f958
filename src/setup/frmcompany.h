#pragma once
// The company record: names, address and numbers on the first tab, the tax
// information on the second; written back at every tab click and on close.
#include <QHash>
#include <QIcon>
#include <QList>
#include <optional>

#include "platform/controls.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "setup/companyrules.h"

namespace qm::setup {

// Said in place of opening the window on a file without a company row.
inline const QString kNoCompanyRecordText =
    QStringLiteral("The company file holds no company record: there is nothing to show or to store here.");

class frmCompany : public ui::Form {
    Q_OBJECT
public:
    frmCompany();
    ~frmCompany() override;

    // Selects the "&Tax Information" tab. The caller shows the window first.
    void OpenTaxTable();

    bool recordChanged() const { return RecordChanged; }
    // A text box by its control name (TextCompanyName ... TextEIN).
    ui::TextBox* textBox(const QString& name) const { return boxes_.value(name); }

    ui::TabStrip* TabStrip1 = nullptr;
    QList<QIcon> ImageList1;
    ui::Frame* FrameCompany = nullptr;
    ui::Frame* FrameTaxInformation = nullptr;
    ui::ComboBox* ComboCoType = nullptr;
    ui::ComboBox* ComboAccntMeth = nullptr;

    void TabStrip1_Click();
    void ComboCoType_Validate(bool& cancel);
    void ComboAccntMeth_Validate(bool& cancel);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // False, said, when the row could not be read or there is none: the
    // window then does not open, taking no typing it could not store.
    bool BindFields();
    // The row was let go (deleted elsewhere, the user said No): the boxes
    // show nothing and take no typing.
    void showNoRow();
    // False when the database refused the row.
    bool SaveCompany();
    bool ADODB_ErrorSave();
    void followSavedName();
    // What the save writes for box `box` of shown_; nullopt: nothing.
    std::optional<QString> savedText(int box) const;
    void fieldChange(int tab);
    void comboValidate(ui::ComboBox* combo, bool (*accepted)(const QString&), const QString& message,
                       const QString& title, bool& cancel);
    void layFrames();
    bool onRow() const;

    QHash<QString, ui::TextBox*> boxes_;
    QList<ui::TextBox*> order_; // tab order, as companyTextFields()
    data::Connection connection_;
    data::Recordset Adodc1;
    data::ShownRow shown_; // the text boxes in order_, then the two combos
    bool RecordChanged = false;
    bool refused_ = false; // the last save failed; its edits are pending
    int shownTab_ = 0;     // the tab of the page in front
};

} // namespace qm::setup
