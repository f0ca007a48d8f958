// The tests whose company file holds, as they leave it, what the windows
// would never store, by name, with the kinds left out of their check and why.
#include "support/whole_books.h"

namespace qm::test {

namespace {
using K = BooksFault::Kind;
} // namespace

const std::vector<NamedSkip>& namedBooksCheckSkips()
{
    static const std::vector<NamedSkip> skips = {
    };
    return skips;
}

} // namespace qm::test
