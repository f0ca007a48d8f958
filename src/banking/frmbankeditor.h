#pragma once
// What the bank register's two editors share: one BankTrans row shown in
// boxes and stored by one write, its date box and picker, the bookkeeping of
// a write refused or failed (told once, its edits kept on show until saved
// again or dropped), the question of a row deleted elsewhere and the closing.
// Each editor builds its own window and its own write; the hooks below are
// where a payment and a deposit differ.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

#include "forms/documenttransaction.h"
#include "forms/postingwrite.h"
#include "platform/data.h"
#include "platform/forms.h"
#include "platform/savefailure.h"

namespace qm::ui {
class CommandButton;
class DatePicker;
class TextBox;
} // namespace qm::ui

namespace qm::forms {
class ToldOnce;
}

namespace qm::banking {

class BankTransEditor : public qm::ui::Form {
    Q_OBJECT
public:
    // What opening a stored row came to.
    enum class Opened {
        Shown,  // the document is on show as stored now
        Gone,   // no row carries its number any more: nothing shown
        Failed, // it could not be read or stored (said once): nothing shown
    };

    // `kind` names the document in the question of one deleted elsewhere.
    BankTransEditor(QWidget* parent, const QString& name, const QString& caption, const QString& kind);
    ~BankTransEditor() override;

    // Made by each editor, where its layout wants them.
    qm::ui::TextBox* TextDate = nullptr;
    qm::ui::DatePicker* DTPicker1 = nullptr;
    qm::ui::TextBox* TextAmount = nullptr;
    qm::ui::TextBox* TextNotes = nullptr;
    qm::ui::CommandButton* CommandEnterSave = nullptr;

    // The one write of the document; see each editor for what it stores.
    virtual forms::WriteOutcome storeDocument(QWidget* passed = nullptr) = 0;
    // The same write asked for again by the user (closing, the question's
    // Yes): tried even when the key or click that refused it is not over.
    forms::WriteOutcome storeAgain();
    // The same write on a way out: refused by the editor's rules, its edits
    // are kept as refused, so that the close asks about them (Yes saves
    // again, No drops them, Cancel stays) instead of stopping there.
    forms::WriteOutcome storeOnClosing();
    // The document shown: its number as stored ("" for one not stored yet).
    QString strNumber() const;
    bool showsDocument() const;
    // The boxes hold what is not stored.
    bool editsPending() const;
    bool hasRefusedEdits() const override { return refused_; }
    bool hasUnsavedEdits() const override { return Form::hasUnsavedEdits() || editsPending(); }
    // Lets the document go: edits dropped, the editor hidden.
    void dropDocument();

signals:
    // A write stored the document: its number now, and before the write ("" for a new one).
    void stored(const QString& strNumber, const QString& before);
    // The document was let go after it was found deleted elsewhere.
    void letGo(const QString& strNumber);

protected:
    static const QString RowStatement;
    static QString textOf(QWidget* box);
    static void setTextOf(QWidget* box, const QString& text);
    // Blanks a new row of `rs` (already added), then gives it `values`;
    // a value too long for its column is left for the write to refuse.
    static void fillNewRow(data::Recordset& rs, const QList<QPair<QString, QVariant>>& values);

    void Form_QueryUnload(bool& cancel, qm::ui::UnloadMode mode) override;
    bool saveRefusedEdits() override;

    // ---- Hooks ----
    // The boxes bound to the row, in the order of `shown_`.
    virtual QList<QWidget*> boxes() const = 0;
    // Edits held apart from the row's boxes (a deposit's items).
    virtual bool itemsPending() const { return false; }
    virtual void afterShowRow() {}
    // After its unsaved edits are dropped: the document as stored now, or
    // nothing for one that was never stored.
    virtual void showAsStored() = 0;
    virtual void closeDocument() { row_->close(); }
    // Closed with edits pending: true when the editor settled it itself.
    virtual bool closingWithEdits(bool& cancel, qm::ui::UnloadMode mode) = 0;
    // What a write would post without its account of the chart.
    virtual std::optional<forms::PostingRefusal> postingRefusal() const = 0;
    virtual void focusRefusedAccount(const forms::PostingRefusal& refusal) = 0;
    // Opens the document shown, unstored, as a new one; may throw DataError.
    virtual void startAgainAsNew() = 0;

    // ---- Shared steps ----
    void connectDatePicker();
    // The long form of the date typed, shown as the date's tip.
    void showDateLong();
    void showRow();
    // After a write: every box shows the row as stored, but one holding a
    // text its check has not passed yet.
    void showStored();
    // The boxes the user changed (once their check passed them; `passed` is
    // one whose check is passing it now) into the row.
    void copyBoxes(QWidget* passed);
    // An amount without its account of the chart: said once, the focus on
    // the account; true when the write may not go on.
    bool refusePosting();
    // Told as it was found, whatever the boxes hold by the time it is told.
    void tellNoAccount(const forms::PostingRefusal& refusal);
    // A write refused already for this key or click is not tried again.
    bool refusedForThisAction() const;
    // A write with nothing to store: nothing waits.
    forms::WriteOutcome nothingToStore();
    // In a new document's write: its number and bank account; returns the number.
    QString giveNewNumber(data::Connection& c);
    void forgetRefusal();
    void keepRefused(forms::WriteOutcome why);
    // The boxes left alone show the row as stored now, read again.
    void followStoredRow();
    // After followStoredRow: each box typed into (`typed`, taken before the
    // write) whose column was changed elsewhere too, named by its caption
    // with the value stored there.
    QList<qm::ui::TypedOverTheirs> typedOverTheirs(const qm::ui::TypedBoxes& typed) const;
    // A new document (or a row given its kind) is stored at once: one whose
    // write did not store is let go, said once, so that the editor shows
    // neither it nor any document shown before. True when it is stored.
    bool storedAtOnce();
    // A row read for showing that failed: said once, nothing shown.
    Opened openFailed(const qm::data::DataError& error);
    // The one question of a document deleted at another workstation; Yes
    // stores it again whole at once (under its own number where that is
    // free), No lets it go, Cancel keeps it on show unsaved.
    forms::WriteOutcome deletedElsewhere();
    forms::WriteOutcome storeAgainAsShown();
    // Save Edits & Exit's write; true when the editor may go.
    bool saveForExit();

    qm::data::Connection conn_;
    qm::data::Recordset* row_ = nullptr; // the BankTrans row
    qm::data::ShownRow shown_;
    qm::forms::ToldOnce* told_ = nullptr;
    // A write that failed is not tried again for the same key or click
    // (a lock is waited out, and told, once per command).
    qm::forms::ToldOnce* failed_ = nullptr;
    forms::WriteOutcome lastFailure_ = forms::WriteOutcome::Failed;
    bool forced_ = false;
    // A new document's bank account, given to its row by the write (a text
    // too long for the column is refused there, every time it is tried).
    QString newAccount_;
    QString storedAgainFrom_; // the number of a document being stored again as new
    bool pickedDatePending_ = false; // a date changed in the picker, stored when it is left
    bool refused_ = false;           // the last write was refused: its edits wait on show
    bool showing_ = false;           // the boxes are being filled from the row
    bool telling_ = false;

private:
    void DTPicker1_Change();
    void DTPicker1_LostFocus();

    QString kind_;
};

} // namespace qm::banking
