#pragma once

#include <cstdint>
#include <string>

namespace Brivel::Asset {

// One outcome of a download as the scheduler publishes it: the content (or the default of T), the
// downloader's key, the status and the failure text (empty on success).
template <class T>
struct RequestResult {
    T result{};
    std::string key;
    std::int64_t statusCode = 0;
    std::string error;
    // The failure would repeat as it stands (the downloader was not retryable).
    bool refused = false;
};

}  // namespace Brivel::Asset
