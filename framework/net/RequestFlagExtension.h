#pragma once

#include "framework/net/RequestFlag.h"

namespace Brivel::Net {

// Small functions on flag values.
class RequestFlagExtension {
public:
    RequestFlagExtension() = delete;

    // `flag` with the named flags set; nothing is cleared.
    static RequestFlag Add(RequestFlag flag, bool loading, bool retryable, bool allowDuplicate);
    // Adds `add` only when the two share no bit: Add(Loading, Default) stays Loading.
    static RequestFlag Add(RequestFlag flag, RequestFlag add);
    // True when ANY bit of `check` is set in `flag`.
    static bool Has(RequestFlag flag, RequestFlag check);
    static RequestFlag Remove(RequestFlag flag, RequestFlag remove);
};

}  // namespace Brivel::Net
