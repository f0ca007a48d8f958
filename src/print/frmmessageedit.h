#pragma once
// The footer-message editor: three one-line boxes for the footer message of
// the document kind its caption names, saved scrambled into that kind's
// settings file and handed to the kind's transaction window.
//
// An opener (the transaction windows' Message button, monthly billing's
// Settings button) calls
//     frmMessageEdit::openFor(FooterKind::Invoice, *this);          // +3880, +1080 twips
//     frmMessageEdit::openFor(FooterKind::MonthlyBilling, *this, 1600, 1720);
// which sets the caption, places the editor, shows it and calls LoadMessage().
#include "platform/controls.h"
#include "platform/forms.h"
#include "print/footermessages.h"

#include <functional>

namespace qm::print {

class frmMessageEdit : public ui::Form {
    Q_OBJECT
public:
    frmMessageEdit();

    // Where a saved message goes for each transaction kind: the owning
    // window registers a setter that reaches its default instance (and
    // creates it again when it was closed), e.g.
    //     frmMessageEdit::setMessageTarget(FooterKind::Invoice, [](const QString& m) {
    //         ui::instance<frmInvoices>().TextMessage->setText(m); });
    using MessageTarget = std::function<void(const QString& message)>;
    static void setMessageTarget(FooterKind kind, MessageTarget target);

    // The default instance given the kind's caption, placed `top`/`left`
    // twips from the opener's corner, shown, and filled by LoadMessage().
    static frmMessageEdit& openFor(FooterKind kind, const ui::Form& opener, int top = 3880,
                                   int left = 1080);

    // Fills the three boxes for the kind the caption names: the kind's file,
    // or its default lines while there is none.
    void LoadMessage();

    void CommandSaveEdits_Click();

    ui::Label* LabelInstructions = nullptr;
    ui::TextBox* Text1 = nullptr;
    ui::TextBox* Text2 = nullptr;
    ui::TextBox* Text3 = nullptr;
    ui::CommandButton* CommandSaveEdits = nullptr;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
};

} // namespace qm::print
