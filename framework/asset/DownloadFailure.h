#pragma once

#include <cstdint>
#include <string>

namespace Engine::Net {
struct HttpResponse;
}

namespace Brivel::Asset {

// The failure text of a download: the reason phrase of an error status ("HTTP <status>" when the
// response had none), else what went wrong with the transfer.
std::string DescribeDownloadFailure(const Engine::Net::HttpResponse& response, std::uint64_t maxBodyBytes);

}  // namespace Brivel::Asset
