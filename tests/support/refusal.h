#pragma once
// The database refusing a write, on the connections the program opens for
// its commands (a window's, a restore's, an import's): a temporary trigger
// that each connection opened while a Refusal lives makes for itself, and
// that refuses while the Refusal says so. A trigger kept in the company file
// would not do: opening the file drops every trigger not the program's own.
#include <QString>

namespace qm::test {

class Refusal {
public:
    // `when`: the trigger's event, "BEFORE INSERT ON Items [WHEN ...]";
    // `message`: what the refusal says. One Refusal at a time.
    Refusal(const QString& when, const QString& message, bool refusing = true);
    ~Refusal();
    Refusal(const Refusal&) = delete;
    Refusal& operator=(const Refusal&) = delete;

    // Connections opened meanwhile keep the trigger; it refuses only while
    // this is on.
    void refuse(bool on);
};

} // namespace qm::test
