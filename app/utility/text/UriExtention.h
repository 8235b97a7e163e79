#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Tamsine {

class UriExtention {
public:
    using QueryPair = std::pair<std::optional<std::string>, std::optional<std::string>>;

    // The first piece of the address's query (after "?", before "#", leading "?" dropped, split at
    // "&") that splits at "=" into exactly the key and a value: (key, value) as written, not
    // decoded. The empty pair (both nothing) when none does.
    static QueryPair GetQuery(std::string_view uri, std::string_view key);
};

}  // namespace Tamsine
