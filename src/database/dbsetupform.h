#pragma once
// The database setup windows: both create a new company database with its
// default rows and its data-source definition, then end the program.
// frmDBSetupSingle always creates DB.mdb in the program folder; frmDBSetup
// lets the user choose the place.
#include "database/createdb.h"
#include "platform/controls.h"
#include "platform/forms.h"

class QVBoxLayout;

namespace qm::database {

// The start-number boxes and the Create button both windows share.
class DBSetupForm : public ui::Form {
    Q_OBJECT
public:
    // The database this window creates.
    virtual QString databasePath() const = 0;
    virtual ChartVariant chartVariant() const = 0;

    // Refuses a path where a file is; otherwise creates the database with
    // its default rows and definition, all or nothing, shows the completion
    // message and closes every window. A failure is shown with its cause,
    // nothing is left half made and the window stays open.
    void CommandCreateDB_Click();

    // The data-source name of the definition written by a creation.
    QString dsnName() const { return dsnName_; }

    void TextInvoiceNumber_GotFocus();
    void TextReceiptNumber_GotFocus();
    void TextInvoiceNumber_Validate(bool& cancel);
    void TextReceiptNumber_Validate(bool& cancel);

    ui::Label* Label1_1 = nullptr; // Label1(1)
    ui::Label* Label2 = nullptr;
    ui::TextBox* TextInvoiceNumber = nullptr;
    ui::Label* Label1_2 = nullptr; // Label1(2)
    ui::Label* Label3 = nullptr;
    ui::TextBox* TextReceiptNumber = nullptr;
    ui::CommandButton* CommandCreateDB = nullptr;

protected:
    DBSetupForm();
    // Where a window puts its own controls, between the start numbers and
    // the Create button.
    QVBoxLayout* middle() const { return middle_; }
    // A caption in double quotes, as the instructions name buttons.
    static QString quoted(const QString& caption);

private:
    QVBoxLayout* middle_ = nullptr;
    QString dsnName_;
};

} // namespace qm::database
