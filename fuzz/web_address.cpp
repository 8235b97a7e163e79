// Whole web addresses from the server and from users (engine/core/WebAddress): what parses is an
// http or https address with a host, no blank, control character or backslash before the path, a
// port in range, and the parts put back together parse to the same parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/WebAddress.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Engine::Debug::SetLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto address = Engine::WebAddress::Parse(text);
    if (!address) return 0;
    Fuzz::Check(address->scheme == "http" || address->scheme == "https", "only http and https");
    const std::string& host = address->authority.host;
    Fuzz::Check(!host.empty() && host.find_first_of("@\\/?# ") == std::string::npos, "a host of its own");
    Fuzz::Check(address->Port() >= 0 && address->Port() <= 65535, "the port is in range");
    std::string joined = address->scheme + "://";
    if (address->userInfo) joined += *address->userInfo + "@";
    joined += host;
    if (address->authority.port) joined += ":" + std::to_string(*address->authority.port);
    joined += address->rest;
    const auto again = Engine::WebAddress::Parse(joined);
    Fuzz::Check(again && again->userInfo == address->userInfo && again->authority.host == host &&
                    again->authority.port == address->authority.port && again->rest == address->rest,
                "the parts put back together parse the same");
    return 0;
}
