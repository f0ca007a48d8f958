#pragma once
// What the walker's command line asks for.
#include <QString>

namespace qm::walk {

struct WalkerOptions {
    quint64 firstSeed = 1;
    int seeds = 2;   // seeds per window: firstSeed, firstSeed + 1, ...
    int steps = 25;  // steps per walk
    QString window;  // one window only ("Invoices" or "frmInvoices"); "" every window
    QString replay;  // a file of steps replayed instead of the tests
    bool cut = true; // a failing walk is cut to its fewest steps
    int cutSeconds = 30; // within this long: CTest gives a group of six windows ten minutes
    bool verbose = false;
};

inline WalkerOptions& walkerOptions()
{
    static WalkerOptions options;
    return options;
}

} // namespace qm::walk
