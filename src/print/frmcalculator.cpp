/*
 * Builds the calculator window and passes its key clicks to a Calculator, which holds the
 * arithmetic and entry rules. The constructor creates the buttons, stores digits and operators in
 * their "Tag" property, places them in a five-column grid and connects their clicks. A calculation
 * key's handler calls the matching method on calc_ and then show(), which copies the display text
 * to the readout and reports any notice. The window keeps no number of its own, so the readout is
 * stale until show() has run.
 */
#include "print/frmcalculator.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QGridLayout>

namespace qm::print {

namespace {
// The position is the index into Operator, and the grid placement below relies on it. Reordering
// these tags would move the keys on the keypad.
const char* const kOperatorTags[] = {"/", "+", "*", "-", "="};
}

frmCalculator::frmCalculator()
{
    setObjectName(QStringLiteral("frmCalculator"));
    setCaption(QStringLiteral("Calculator"));
    setClientSizeTwips(3600, 3900);

    auto* grid = new QGridLayout(this);
    Readout = new ui::Label(QStringLiteral("Readout"), QString(), this);
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setFrameShape(QFrame::Panel);
    Readout->setFrameShadow(QFrame::Sunken);
    Readout->setMinimumHeight(28);
    {
        // This is a copy of the label's font; the new size takes effect only through setFont().
        QFont f = Readout->font();
        f.setPointSizeF(12);
        Readout->setFont(f);
    }
    grid->addWidget(Readout, 0, 0, 1, 5);

    // Creates a key as a child of the form, which therefore owns it. With auto-default off, Enter
    // in the window does not press a key as it otherwise could in a dialog.
    const auto key = [this](const QString& name, const QString& caption) {
        auto* b = new ui::CommandButton(name, caption, this);
        b->setFocusPolicy(Qt::NoFocus); // mouse only
        b->setAutoDefault(false);
        return b;
    };
    Backspace = key(QStringLiteral("Backspace"), QStringLiteral("Back"));
    CancelEntry = key(QStringLiteral("CancelEntry"), QStringLiteral("CE"));
    Cancel = key(QStringLiteral("Cancel"), QStringLiteral("C"));
    // The spans 2, 1 and 2 fill the five columns that the readout covers in the row above.
    grid->addWidget(Backspace, 1, 0, 1, 2);
    grid->addWidget(CancelEntry, 1, 2);
    grid->addWidget(Cancel, 1, 3, 1, 2);

    for (int i = 0; i < 10; ++i) {
        Number[i] = key(QStringLiteral("Number_%1").arg(i), QString::number(i));
        // Number_Click reads the digit back from this property, so the tag and not the array index
        // decides what is entered.
        Number[i]->setProperty("Tag", QString::number(i));
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(Number[i], &ui::CommandButton::Click, this, [this, i] { Number_Click(i); });
    }
    for (int i = 0; i < 5; ++i) {
        Operator[i] = key(QStringLiteral("Operator_%1").arg(i), QString::fromLatin1(kOperatorTags[i]));
        Operator[i]->setProperty("Tag", QString::fromLatin1(kOperatorTags[i]));
        connect(Operator[i], &ui::CommandButton::Click, this, [this, i] { Operator_Click(i); });
    }
    Decimal = key(QStringLiteral("Decimal"), QStringLiteral("."));
    Percent = key(QStringLiteral("Percent"), QStringLiteral("%"));
    Invert = key(QStringLiteral("Invert"), QStringLiteral("1/x"));
    PlusMinus = key(QStringLiteral("PlusMinus"), QStringLiteral("+/-"));
    SquareRoot = key(QStringLiteral("SquareRoot"), QStringLiteral("sqrt"));

    // 7 8 9 / sqrt | 4 5 6 * % | 1 2 3 - 1/x | 0 +/- . + =
    const int digitRow[] = {5, 4, 4, 4, 3, 3, 3, 2, 2, 2};
    // Indexed by digit together with digitRow: 7 is at row 2, column 0, and 5 at row 3, column 1.
    // The 0 goes to row 5, column 0.
    const int digitCol[] = {0, 0, 1, 2, 0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 10; ++i)
        grid->addWidget(Number[i], digitRow[i], digitCol[i]);
    // The operators are placed by tag index, not in reading order: 0 is "/", 2 is "*", 3 is "-", 1
    // is "+" and 4 is "=".
    grid->addWidget(Operator[0], 2, 3);
    grid->addWidget(SquareRoot, 2, 4);
    grid->addWidget(Operator[2], 3, 3);
    grid->addWidget(Percent, 3, 4);
    grid->addWidget(Operator[3], 4, 3);
    grid->addWidget(Invert, 4, 4);
    grid->addWidget(PlusMinus, 5, 1);
    grid->addWidget(Decimal, 5, 2);
    grid->addWidget(Operator[1], 5, 3);
    grid->addWidget(Operator[4], 5, 4);

    connect(Decimal, &ui::CommandButton::Click, this, &frmCalculator::Decimal_Click);
    connect(Percent, &ui::CommandButton::Click, this, &frmCalculator::Percent_Click);
    connect(Invert, &ui::CommandButton::Click, this, &frmCalculator::Invert_Click);
    connect(PlusMinus, &ui::CommandButton::Click, this, &frmCalculator::PlusMinus_Click);
    connect(SquareRoot, &ui::CommandButton::Click, this, &frmCalculator::SquareRoot_Click);
    connect(CancelEntry, &ui::CommandButton::Click, this, &frmCalculator::CancelEntry_Click);
    connect(Cancel, &ui::CommandButton::Click, this, &frmCalculator::Cancel_Click);
    connect(Backspace, &ui::CommandButton::Click, this, &frmCalculator::Backspace_Click);
}

void frmCalculator::Form_Load()
{
    // A fresh Calculator drops any earlier operand, pending operator and entry, so loading always
    // starts from the initial state.
    calc_ = Calculator();
    Readout->setCaption(calc_.display());
}

void frmCalculator::show(Calculator::Notice notice)
{
    // The result first: the first operand is shown again under the message.
    Readout->setCaption(calc_.display());
    // Only a division by zero opens a message box. A function key without a result, such as the
    // root of -4, just beeps, and None stays silent.
    if (notice == Calculator::Notice::DivideByZero)
        ui::msgBox(QStringLiteral("Can't divide by zero"), ui::vbOKOnly + ui::vbExclamation,
                   QStringLiteral("Calculator"));
    else if (notice == Calculator::Notice::NoResult)
        QApplication::beep();
}

void frmCalculator::Number_Click(int index)
{
    calc_.number(Number[index]->property("Tag").toString().toInt());
    show(Calculator::Notice::None);
}

void frmCalculator::Operator_Click(int index)
{
    // The tag text itself is the argument, so it must be one of the strings operatorKey accepts.
    show(calc_.operatorKey(Operator[index]->property("Tag").toString()));
}

void frmCalculator::Decimal_Click()
{
    calc_.decimal();
    show(Calculator::Notice::None);
}

void frmCalculator::Percent_Click()
{
    calc_.percent();
    show(Calculator::Notice::None);
}

void frmCalculator::Invert_Click()
{
    show(calc_.invert());
}

void frmCalculator::PlusMinus_Click()
{
    show(calc_.plusMinus());
}

void frmCalculator::SquareRoot_Click()
{
    show(calc_.squareRoot());
}

void frmCalculator::CancelEntry_Click()
{
    calc_.cancelEntry();
    show(Calculator::Notice::None);
}

void frmCalculator::Cancel_Click()
{
    calc_.clear();
    show(Calculator::Notice::None);
}

void frmCalculator::Backspace_Click()
{
    ui::msgBox(QStringLiteral("NOT DONE - Also set the keypad strokes to work"), ui::vbOKOnly);
}

} // namespace qm::print
