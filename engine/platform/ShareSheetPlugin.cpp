#include "engine/platform/ShareSheetPlugin.h"

#include "engine/core/Settings.h"
#include "engine/platform/AndroidJavaException.h"

namespace Engine::Platform {

namespace {

const std::string& ShareArgument(const std::string& method, std::span<const AndroidValue> args, std::size_t index) {
    const auto* text = std::get_if<std::string>(&args[index]);
    if (!text)
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + method + " argument " +
                                   std::to_string(index) + " is " + std::string(AndroidTypeName(args[index])) +
                                   ", not String");
    return *text;
}

}  // namespace

std::vector<AndroidClassRegistration> ShareSheetPlugin::Register() {
    std::vector<AndroidClassRegistration> registrations;
    registrations.push_back(AndroidBridge::Register(TextClassName, shared_from_this()));
    registrations.push_back(AndroidBridge::Register(ImageClassName, shared_from_this()));
    return registrations;
}

AndroidValue ShareSheetPlugin::CallStatic(const std::string& method, std::span<const AndroidValue> args) {
    const std::size_t expected = method == "ShareText" ? 2 : method == "ShareImage" ? 3 : 0;
    if (expected == 0) throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
    if (args.size() != expected)
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + method + " takes " + std::to_string(expected) +
                                   " arguments");
    Share share{method, ShareArgument(method, args, 0), ShareArgument(method, args, 1), std::nullopt, false};
    if (expected == 3) share.picturePath = ShareArgument(method, args, 2);
    const auto failure = failure_ ? *failure_ : Settings::Get("ShareFailure");
    share.failed = failure.has_value();
    shares_.push_back(std::move(share));
    if (failure) throw AndroidJavaException(*failure);
    return {};
}

}  // namespace Engine::Platform
