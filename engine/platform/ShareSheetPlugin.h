#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

// The share-sheet plug-ins: "ShareText"(title, message) on TextClassName and
// "ShareImage"(title, message, picture path) on ImageClassName, all strings. Every call is noted;
// a scripted failure (the setting "ShareFailure", or SetFailure) answers each share with an
// AndroidJavaException of that message, and so does a call with the wrong arguments. Main thread.
class ShareSheetPlugin final : public AndroidClassImplementation,
                               public std::enable_shared_from_this<ShareSheetPlugin> {
public:
    static constexpr const char* TextClassName = "com.brivel.socialshare.SocialShare";
    static constexpr const char* ImageClassName = "com.brivel.AndroidSocialShare";

    struct Share {
        std::string method;
        std::string title;
        std::string message;
        // ShareImage only.
        std::optional<std::string> picturePath;
        // The sheet refused it (a scripted failure).
        bool failed = false;
    };

    // Registers this plug-in under both class names.
    std::vector<AndroidClassRegistration> Register();

    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) override;

    const std::vector<Share>& Shares() const { return shares_; }
    void SetFailure(std::optional<std::string> message) { failure_ = std::move(message); }

private:
    std::optional<std::optional<std::string>> failure_;
    std::vector<Share> shares_;
};

}  // namespace Engine::Platform
