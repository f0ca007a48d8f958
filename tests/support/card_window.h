#pragma once
// A card window opened as the program opens it, for tests of a document
// worked in beside one; kept apart so that the test including this header
// does not take in the card windows' own names.
namespace qm::ui {
class Form;
}

namespace qm::test {

// The Customers window, shown in the main window.
qm::ui::Form& openCustomersWindow();

} // namespace qm::test
