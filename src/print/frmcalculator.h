/*
 * Declares the window that joins the keypad buttons to one private Calculator. Each click handler
 * is a public method, so a key can also be worked from code without a mouse click, and state()
 * then shows the result.
 */
#pragma once
// A four-function calculator window, worked with the mouse. A new one opens
// for every use: ui::createNew<frmCalculator>().showForm().
#include "platform/controls.h"
#include "platform/forms.h"
#include "print/calculator.h"

#include <array>

namespace qm::print {

class frmCalculator : public ui::Form {
    Q_OBJECT
public:
    frmCalculator();

    void Number_Click(int index);
    void Operator_Click(int index);
    void Decimal_Click();
    void Percent_Click();
    void Invert_Click();
    void PlusMinus_Click();
    void SquareRoot_Click();
    void CancelEntry_Click();
    void Cancel_Click();
    void Backspace_Click();

    // Refers to the form's own member, so it is valid only while the form exists.
    const Calculator& state() const { return calc_; }

    ui::Label* Readout = nullptr;
    std::array<ui::CommandButton*, 10> Number{};
    std::array<ui::CommandButton*, 5> Operator{}; // tags "/", "+", "*", "-", "="
    ui::CommandButton* Decimal = nullptr;
    ui::CommandButton* Percent = nullptr;
    ui::CommandButton* Invert = nullptr;
    ui::CommandButton* PlusMinus = nullptr;
    ui::CommandButton* SquareRoot = nullptr;
    ui::CommandButton* CancelEntry = nullptr;
    ui::CommandButton* Cancel = nullptr;
    ui::CommandButton* Backspace = nullptr;

protected:
    void Form_Load() override;

private:
    // Hides QWidget's show() by name, so callers holding a frmCalculator open it with showForm().
    void show(Calculator::Notice notice);
    Calculator calc_;
};

} // namespace qm::print
