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

// A walk's steps in a file, one a line after the window's name, and back.
void writeSteps(const QString& path, const QString& window, const QList<Step>& steps);
bool readSteps(const QString& path, QString& window, QList<Step>& steps);

// Replays the steps of a file, telling each; 0 when no check failed.
int replayFile(const QString& path);

} // namespace qm::walk
