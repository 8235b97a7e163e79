#pragma once

#include <string>
#include <string_view>

namespace Brivel::Asset {

// Where a downloader's path leads, and which addresses a download may go to.
class DownloadAddress {
public:
    // The path itself when the base is empty or the path begins with "http"; else the two joined
    // as a path: with "/" unless the base ends with one, and a path beginning with "/" replaces
    // the base.
    static std::string Combine(std::string_view baseUrl, std::string_view path);

    // Addresses come from server data: only https, or http to a loopback host (127.0.0.0/8, ::1,
    // "localhost"), with a plain host part.
    static bool IsAllowed(std::string_view address);

    // The failure text of a download to an address that is not allowed.
    static constexpr std::string_view RefusedMessage = "refused address.";
};

}  // namespace Brivel::Asset
