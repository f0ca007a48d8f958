#pragma once
// The statements that waited for another workstation's lock while one
// lives: a wait starts whenever the time waited so far falls back.
#include "support/wait_watch.h"

namespace qm::test {

struct WaitCounter {
    static inline int waits = 0;
    static inline qint64 last = -1;
    WaitCounter()
    {
        waits = 0;
        last = -1;
    }
    WaitCounter(const WaitCounter&) = delete;
    WaitCounter& operator=(const WaitCounter&) = delete;

private:
    OnWait counting_{[](qint64 waited) {
        if (last < 0 || waited < last)
            ++waits;
        last = waited;
    }};
};

} // namespace qm::test
