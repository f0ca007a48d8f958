#pragma once
// How far a long run (backup, restore, import) has come: `done` of `total`
// records, bytes or lines, as the run says. A run tells it once before its
// work (done 0), then as it goes, never going back; a run that reads
// everything ends with done == total. Called often: the receiver decides
// what is worth showing.
#include <QtGlobal>

#include <functional>

namespace qm::backup {

using ProgressFn = std::function<void(qint64 done, qint64 total)>;

} // namespace qm::backup
