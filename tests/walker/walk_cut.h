#pragma once
// A failing walk cut to the fewest of its steps that still fail the same
// way: its steps replayed, in part, each time on a fresh company.
#include <QList>
#include <QStringList>

#include "walk.h"

namespace qm::walk {

struct Cut {
    QList<Step> steps;      // the fewest found
    WalkResult result;      // their replay's
    QStringList transcript; // their replay, in words
    int replays = 0;
    bool reproduced = false; // the whole walk failed again when replayed
};

// `failing` failed with `finding`; replays of parts of it, within `maxReplays`
// and `maxSeconds`, keep what still fails with a finding of the same kind.
Cut cutWalk(const WalkOptions& options, const QList<Step>& failing, const Finding& finding, int maxReplays = 120,
            int maxSeconds = 300);

// A walk, or a replay of `steps`, with its words.
WalkResult walkOnce(const WalkOptions& options, const QList<Step>* steps, QStringList* transcript);

} // namespace qm::walk
