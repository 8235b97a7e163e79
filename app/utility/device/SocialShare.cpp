#include "app/utility/device/SocialShare.h"

#include "engine/platform/AndroidJavaClass.h"

namespace Tamsine {

namespace {

// One static call; the class handle is released also when the call fails.
template <class... Args>
void CallSharePlugin(const char* className, const char* method, const Args&... args) {
    Engine::Platform::AndroidJavaClass plugin(className);
    try {
        plugin.CallStatic(method, args...);
    } catch (...) {
        plugin.Dispose();
        throw;
    }
    plugin.Dispose();
}

}  // namespace

void SocialShare::ShareText(const std::string& title, const std::string& message) {
    CallSharePlugin(TextPluginClass, "ShareText", title, message);
}

void SocialShare::ShareImage(const std::string& title, const std::string& message, const std::string& textureUrl) {
    CallSharePlugin(ImagePluginClass, "ShareImage", title, message, textureUrl);
}

}  // namespace Tamsine
