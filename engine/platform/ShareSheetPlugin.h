#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace Engine::Platform {

// The share-sheet plug-ins: "ShareText"(title, message) on TextClassName and
// "ShareImage"(title, message, picture path) on ImageClassName, all strings. On ImageClassName a
// file share hands the sheet one file with a text: "ShareFile"(text, path, MIME type) or
// "SharePng"(text, PNG bytes, file name); the file is copied into <persistent data>/platform/share/
// (a file of that name there is replaced) and the call answers the user's choice, the setting
// "ShareResult" (ResultShared, ResultNotShared or ResultUndetermined; shared by default, or
// SetResult). Every call is noted; a scripted failure (the setting "ShareFailure", or SetFailure)
// answers each share with an AndroidJavaException of that message, and so does a call with the
// wrong arguments, a file name that is not one plain name, or a file that cannot be copied.
// Main thread.
class ShareSheetPlugin final : public AndroidClassImplementation,
                               public std::enable_shared_from_this<ShareSheetPlugin> {
public:
    static constexpr const char* TextClassName = "com.brivel.socialshare.SocialShare";
    static constexpr const char* ImageClassName = "com.brivel.AndroidSocialShare";
    static constexpr const char* ResultShared = "shared";
    static constexpr const char* ResultNotShared = "not";
    static constexpr const char* ResultUndetermined = "undetermined";

    struct Share {
        std::string method;
        std::string title;
        std::string message;
        // ShareImage only.
        std::optional<std::string> picturePath;
        // File shares only: the copy the sheet received, its MIME type and the answer.
        std::optional<std::string> filePath;
        std::optional<std::string> mimeType;
        std::optional<std::string> result;
        // The sheet refused it (a scripted failure).
        bool failed = false;
    };

    // Registers this plug-in under both class names.
    std::vector<AndroidClassRegistration> Register();

    AndroidValue CallStatic(const std::string& method, std::span<const AndroidValue> args) override;

    const std::vector<Share>& Shares() const { return shares_; }
    void SetFailure(std::optional<std::string> message) { failure_ = std::move(message); }
    void SetResult(std::optional<std::string> result) { result_ = std::move(result); }

    // <persistent data>/platform/share.
    static std::filesystem::path ShareFolder();

private:
    AndroidValue ShareFile(const std::string& method, std::span<const AndroidValue> args);
    std::optional<std::string> Failure() const;
    std::string Result() const;

    std::optional<std::optional<std::string>> failure_;
    std::optional<std::string> result_;
    std::vector<Share> shares_;
};

}  // namespace Engine::Platform
