// The Apple sign-in plug-in's answers (engine/platform/AppleSignIn PayloadDeserializer): any
// payload gives either a credential or an error, never both and never an exception.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/AppleSignIn.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Engine::Platform::PayloadDeserializer deserializer;
    const auto response =
        deserializer.DeserializeLoginWithAppleIdResponse(std::string_view(reinterpret_cast<const char*>(data), size));
    Fuzz::Check((response.credential != nullptr) != response.error.has_value(), "a credential or an error, not both");
    return 0;
}
