#pragma once
// The starting numbers typed into the database setup windows.
#include <QString>
#include <optional>

namespace qm::database {

// A numeric text becomes its absolute value rounded to a whole number,
// halves to the even neighbour, in plain digits: "12.5" -> "12",
// "13.5" -> "14", "-7" -> "7", "1,204" -> "1204". nullopt for a text that
// is no number, and for one that rounds outside a 16-bit integer.
std::optional<QString> tidyStartNumber(const QString& text);

} // namespace qm::database
