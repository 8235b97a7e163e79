#pragma once

#include <functional>
#include <string>

namespace Engine {
class Texture2D;
}

namespace Tamsine {

// The native share sheet. A failing plug-in call is raised to the caller.
class SocialShare {
public:
    static constexpr const char* TextPluginClass = "com.brivel.socialshare.SocialShare";
    static constexpr const char* ImagePluginClass = "com.brivel.AndroidSocialShare";

    // What the user did with a file share.
    enum class ShareResult { Undetermined = 0, Shared = 1, NotShared = 2 };
    using ShareCallback = std::function<void(ShareResult)>;

    static void ShareText(const std::string& title, const std::string& message);
    // textureUrl names the picture file to share.
    static void ShareImage(const std::string& title, const std::string& message, const std::string& textureUrl);
    static void ShareTextUrl(const std::string& titleUrl, const std::string& message) {}

    // One file with a text; the sheet's answer reaches the callback in the next frame.
    static void ShareFile(const std::string& text, const std::string& path, const std::string& mimeType,
                          ShareCallback callback);
    // The picture as a PNG named fileName.
    static void ShareTexture(const std::string& text, const Engine::Texture2D& texture, const std::string& fileName,
                             ShareCallback callback);
};

}  // namespace Tamsine
