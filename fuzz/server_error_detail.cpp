// The error detail a failed call's status carries from the server (framework/net
// GrpcClientException::ServerErrorDetail): any text reads as a detail or as none, never throwing,
// and a text that is not a JSON object reads as none.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/net/GrpcClientException.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view detail(reinterpret_cast<const char*>(data), size);
    const auto read = Brivel::Net::GrpcClientException::ServerErrorDetail::Read(detail);
    if (read) {
        if (detail.starts_with("\xEF\xBB\xBF")) detail.remove_prefix(3);  // the parser skips a byte order mark
        const auto first = detail.find_first_not_of(" \t\r\n");
        Fuzz::Check(first != std::string_view::npos && detail[first] == '{', "only a JSON object reads as a detail");
    }
    return 0;
}
