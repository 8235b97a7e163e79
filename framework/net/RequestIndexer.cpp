/*
 * Steps one shared counter on the main thread and returns the value it has just stored.
 */
#include "framework/net/RequestIndexer.h"

#include <limits>

#include "engine/core/MainThread.h"

namespace Brivel::Net {

std::uint64_t RequestIndexer::Next() {
    ENGINE_ASSERT_MAIN_THREAD("RequestIndexer");
    const std::uint64_t next = index + 1;
    index = next == std::numeric_limits<std::uint64_t>::max() ? 0 : next;
    return index;
}

}  // namespace Brivel::Net
