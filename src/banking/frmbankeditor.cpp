#include "banking/frmbankeditor.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "app/accountentry.h"
#include "app/filters.h"
#include "banking/bankrules.h"
#include "banking/bankwrite.h"
#include "forms/cardfileconfig.h"
#include "forms/toldonce.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/savefailure.h"
#include "platform/usformat.h"
#include "platform/validate.h"

namespace qm::banking {

const QString BankTransEditor::RowStatement = QStringLiteral("SELECT * FROM BankTrans WHERE strNumber = ?");

BankTransEditor::BankTransEditor(QWidget* parent, const QString& name, const QString& caption, const QString& kind)
    : ui::Form(parent)
    , kind_(kind)
{
    setObjectName(name);
    setCaption(caption);
    setTopLevel(true);
    row_ = new data::Recordset(this);
    told_ = new forms::ToldOnce(this);
    failed_ = new forms::ToldOnce(this);
    // The document's unsaved edits: its row, the boxes shown from it, a
    // date picked and not stored yet, a refused write's mark; each editor
    // adds what it holds besides. Dropped, the editor shows the document
    // as stored (or nothing, for one never stored).
    ui::UnsavedEdits& edits = unsavedEdits();
    edits.addRecordset(row_);
    edits.addShownRow(&shown_);
    edits.addMark(&pickedDatePending_);
    edits.setRefusedMark(&refused_);
    edits.afterDrop([this] {
        newAccount_.clear();
        storedAgainFrom_.clear();
        showAsStored();
    });
}

BankTransEditor::~BankTransEditor() = default;

QString BankTransEditor::textOf(QWidget* box)
{
    if (auto* t = qobject_cast<ui::TextBox*>(box))
        return t->text();
    if (auto* c = qobject_cast<ui::ComboBox*>(box))
        return c->text();
    return {};
}

void BankTransEditor::setTextOf(QWidget* box, const QString& text)
{
    if (auto* t = qobject_cast<ui::TextBox*>(box)) {
        if (t->text() != text)
            t->setText(text);
    } else if (auto* c = qobject_cast<ui::ComboBox*>(box)) {
        if (c->text() != text)
            c->setText(text);
    }
}

void BankTransEditor::fillNewRow(data::Recordset& rs, const QList<QPair<QString, QVariant>>& values)
{
    for (int c = 0; c < rs.fieldCount(); ++c)
        rs.setField(rs.fieldName(c), QStringLiteral(" "));
    for (const auto& [column, value] : values) {
        try {
            rs.setValue(column, value);
        } catch (const data::DataError&) {
            // Too long for its column: the write says so.
        }
    }
}

// ---- The document shown ------------------------------------------------------------

QString BankTransEditor::strNumber() const
{
    if (!showsDocument() || row_->status() == data::RowStatus::New)
        return {};
    return row_->originalValue(QStringLiteral("strNumber")).toString();
}

bool BankTransEditor::showsDocument() const
{
    return row_->isOpen() && row_->currentRow() >= 0;
}

bool BankTransEditor::editsPending() const
{
    if (!showsDocument())
        return false;
    return refused_ || row_->hasPendingChanges() || itemsPending() || unsavedEdits().any();
}

void BankTransEditor::dropDocument()
{
    refused_ = false;
    pickedDatePending_ = false;
    closeDocument();
    showRow();
    hide();
}

void BankTransEditor::showRow()
{
    const bool was = std::exchange(showing_, true);
    shown_.showRow(*row_);
    showing_ = was;
    afterShowRow();
}

void BankTransEditor::showStored()
{
    // A box still holding a text its check has not passed keeps it.
    QList<QPair<QWidget*, QString>> keep;
    for (QWidget* box : boxes())
        if (ui::holdsUncheckedText(box))
            keep.append({box, textOf(box)});
    showRow();
    // Escape in it then shows what is stored now.
    for (const auto& [box, text] : keep) {
        if (auto* t = qobject_cast<ui::TextBox*>(box))
            t->showUnchecked(text);
        else if (auto* c = qobject_cast<ui::ComboBox*>(box))
            c->showUnchecked(text);
    }
}

void BankTransEditor::followStoredRow()
{
    // What another workstation stored shows in every box left alone, the
    // row read again when this write met the change elsewhere than in it.
    try {
        row_->rereadCurrent();
    } catch (const data::DataError&) {
        // Unreadable now: the next save meets the same change.
    }
    const bool was = std::exchange(showing_, true);
    shown_.followRow(*row_);
    showing_ = was;
}

QList<ui::TypedOverTheirs> BankTransEditor::typedOverTheirs(const ui::TypedBoxes& typed) const
{
    const QList<QWidget*> bound = boxes();
    return typed.typedOver(shown_, *row_, [&](int box) {
        const QString name = box < bound.size() ? bound.at(box)->accessibleName().trimmed() : QString();
        return name.isEmpty() ? shown_.column(box) : name;
    });
}

bool BankTransEditor::storedAtOnce()
{
    if (storeDocument() == forms::WriteOutcome::Stored && showsDocument() && !refused_)
        return true;
    if (showsDocument())
        dropDocument();
    return false;
}

BankTransEditor::Opened BankTransEditor::openFailed(const data::DataError& error)
{
    ui::showSaveFailure(error);
    // Whatever was on show before goes with it: nothing typed next may reach it.
    dropDocument();
    return Opened::Failed;
}

// ---- The date ------------------------------------------------------------------------

void BankTransEditor::connectDatePicker()
{
    connect(DTPicker1, &ui::DatePicker::GotFocus, this, [this] {
        if (const auto d = us::parseBoxDate(TextDate->text()))
            DTPicker1->setValue(*d);
    });
    connect(DTPicker1, &ui::DatePicker::Change, this, &BankTransEditor::DTPicker1_Change);
    connect(DTPicker1, &ui::DatePicker::LostFocus, this, &BankTransEditor::DTPicker1_LostFocus);
}

void BankTransEditor::showDateLong()
{
    if (!us::isBoxDate(TextDate->text()))
        return;
    QString longForm = TextDate->text();
    app::FilterDateLong(longForm);
    TextDate->setToolTip(longForm);
    DTPicker1->setToolTip(longForm);
}

void BankTransEditor::DTPicker1_Change()
{
    const std::optional<QDate> d = DTPicker1->value();
    if (!d)
        return;
    TextDate->setText(us::displayDate(*d));
    // A date typed into the picker changes with each part: it is stored once
    // the picker is left, so that no part typed meets a save's message.
    pickedDatePending_ = true;
    if (!DTPicker1->isAncestorOf(QApplication::focusWidget()))
        DTPicker1_LostFocus();
}

void BankTransEditor::DTPicker1_LostFocus()
{
    if (!std::exchange(pickedDatePending_, false))
        return;
    storeDocument();
}

// ---- The one write ---------------------------------------------------------------------

void BankTransEditor::copyBoxes(QWidget* passed)
{
    const QList<QWidget*> bound = boxes();
    for (int i = 0; i < bound.size(); ++i) {
        // Only what the user changed, once its check has passed it: a box
        // left alone never puts an old value back.
        if (!shown_.changed(i) || (bound.at(i) != passed && ui::holdsUncheckedText(bound.at(i))))
            continue;
        for (const ColumnValue& v : boxValues(shown_.column(i), shown_.text(i))) {
            try {
                row_->setField(v.column, v.value);
            } catch (const data::DataError&) {
                // A box holds no more than its column; nothing else refuses.
            }
        }
    }
}

bool BankTransEditor::refusePosting()
{
    const std::optional<forms::PostingRefusal> refusal = postingRefusal();
    if (!refusal)
        return false;
    // A write that comes while the refusal is up, or that the same key or
    // click set going, is refused with it, not told again.
    if (telling_ || told_->told())
        return true;
    told_->setTold();
    if (ui::ValidateFilter::isValidating()) {
        // From a box's check: told once the key or click that left the box
        // has moved the focus, so that the focus ends on the account.
        QTimer::singleShot(0, this, [this, found = *refusal] { tellNoAccount(found); });
        return true;
    }
    tellNoAccount(*refusal);
    return true;
}

void BankTransEditor::tellNoAccount(const forms::PostingRefusal& refusal)
{
    telling_ = true;
    const auto done = qScopeGuard([this] { telling_ = false; });
    ui::msgBox(refusal.message, ui::vbOKOnly + ui::vbExclamation, app::kInvalidAccountTitle);
    if (!isVisible())
        showForm();
    activateWindow();
    focusRefusedAccount(refusal);
}

forms::WriteOutcome BankTransEditor::storeAgain()
{
    forced_ = true;
    const auto done = qScopeGuard([this] { forced_ = false; });
    return storeDocument();
}

bool BankTransEditor::refusedForThisAction() const
{
    return refused_ && failed_->told() && !forced_;
}

forms::WriteOutcome BankTransEditor::nothingToStore()
{
    // A box holding what stores nothing (" ") is as good as stored.
    refused_ = false;
    const QList<QWidget*> bound = boxes();
    if (std::none_of(bound.begin(), bound.end(), [](QWidget* box) { return ui::holdsUncheckedText(box); }))
        shown_.takeShown();
    return forms::WriteOutcome::Stored;
}

QString BankTransEditor::giveNewNumber(data::Connection& c)
{
    // One stored again takes back its own number where that is still free.
    const BankNumber n = storedAgainFrom_.isEmpty() ? drawBankNumber(c) : bankNumberStoredAgain(c, storedAgainFrom_);
    row_->setField(QStringLiteral("strNumber"), n.strNumber);
    row_->setField(QStringLiteral("BankTrans"), n.display);
    if (!newAccount_.isEmpty())
        row_->setField(QStringLiteral("BankAccount"), newAccount_);
    return n.strNumber;
}

void BankTransEditor::forgetRefusal()
{
    refused_ = false;
    newAccount_.clear();
    storedAgainFrom_.clear();
}

void BankTransEditor::keepRefused(forms::WriteOutcome why)
{
    refused_ = true;
    failed_->setTold();
    lastFailure_ = why;
}

forms::WriteOutcome BankTransEditor::deletedElsewhere()
{
    refused_ = true;
    const bool here = row_->isOpen() && row_->currentRow() >= 0 && row_->isRemovedHereAt(row_->currentRow());
    switch (ui::askStoreAgain(QStringLiteral("This ") + kind_, here)) {
    case ui::StoreAgain::Yes:
        return storeAgainAsShown();
    case ui::StoreAgain::Cancel:
        // Kept on show unsaved: every way out asks this again.
        keepRefused(forms::WriteOutcome::DeletedElsewhere);
        return forms::WriteOutcome::DeletedElsewhere;
    case ui::StoreAgain::No:
        break;
    }
    const QString number = strNumber();
    dropDocument();
    emit letGo(number);
    return forms::WriteOutcome::DeletedElsewhere;
}

forms::WriteOutcome BankTransEditor::storeAgainAsShown()
{
    newAccount_ = row_->field(QStringLiteral("BankAccount"));
    storedAgainFrom_ = strNumber();
    try {
        startAgainAsNew();
    } catch (const data::DataError& e) {
        ui::showSaveFailure(e);
        return forms::WriteOutcome::Failed;
    }
    // The boxes hold what goes: the document as it will be stored.
    shown_.takeShown();
    return storeDocument();
}

bool BankTransEditor::saveForExit()
{
    // A box holding a text its check refuses keeps everything on show.
    if (!ui::ValidateFilter::validateWindow(this))
        return false;
    // Not stored: the editor stays, with everything typed.
    return storeDocument() == forms::WriteOutcome::Stored && !refused_;
}

// ---- Closing -----------------------------------------------------------------------

void BankTransEditor::Form_QueryUnload(bool& cancel, ui::UnloadMode mode)
{
    // The close box is the user's own new action: a refusal is told again.
    if (mode == ui::UnloadMode::ControlMenu)
        told_->forget();
    // An amount its write would refuse for want of an account: the close
    // box takes the other ways out's path, said, then asked about.
    const bool rulesRefuse = mode == ui::UnloadMode::ControlMenu && editsPending() && postingRefusal();
    if (refused_) {
        // Closed by its box after a refused save: the question, as the
        // document windows ask it. Closed with the rest: saved once more
        // first, and asked about when that is refused too.
        if (mode != ui::UnloadMode::ControlMenu || rulesRefuse)
            storeOnClosing();
        return;
    }
    if (!editsPending())
        return;
    if (rulesRefuse) {
        storeOnClosing();
        return;
    }
    if (closingWithEdits(cancel, mode))
        return;
    storeOnClosing();
}

forms::WriteOutcome BankTransEditor::storeOnClosing()
{
    // A way out, and the question's Yes, are the user's own new actions: a
    // refusal is told again.
    told_->forget();
    const forms::WriteOutcome outcome = storeAgain();
    // Refused by its rules (said): the edits wait on show, and the close
    // asks about them rather than stopping at the refusal.
    if (outcome == forms::WriteOutcome::Refused && showsDocument())
        refused_ = true;
    return outcome;
}

bool BankTransEditor::saveRefusedEdits()
{
    storeOnClosing();
    return !refused_;
}

} // namespace qm::banking
