// The identity provider's file of users (engine/platform/IdentityUserStore), read back from the
// device: FromJson never throws, and a file it reads writes as text that reads to the same file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/IdentityUserStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Engine::Platform::Detail::IdentityUserFile;
    const auto file = IdentityUserFile::FromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!file) return 0;
    const std::string written = file->ToJson();
    const auto again = IdentityUserFile::FromJson(written);
    Fuzz::Check(again.has_value() && again->ToJson() == written, "a file read writes back as the same file");
    Fuzz::Check(!file->currentUser || file->Find(*file->currentUser), "the current user is one of the users");
    return 0;
}
