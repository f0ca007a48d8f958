#pragma once
// Big buffers about to be filled (a report of millions of lines, a journal
// held in memory) asked to be backed by large pages: on machines where each
// first touch of a small page traps, that is most of the cost of filling them.
#include <cstddef>

namespace qm::platform {

// Advice only: buffers under a few megabytes, or systems without the
// feature, are left as they are.
void adviseLargePages(void* begin, std::size_t bytes);

} // namespace qm::platform
