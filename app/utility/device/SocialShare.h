#pragma once

#include <string>

namespace Tamsine {

// The native share sheet. A failing plug-in call is raised to the caller.
class SocialShare {
public:
    static constexpr const char* TextPluginClass = "com.brivel.socialshare.SocialShare";
    static constexpr const char* ImagePluginClass = "com.brivel.AndroidSocialShare";

    static void ShareText(const std::string& title, const std::string& message);
    // textureUrl names the picture file to share.
    static void ShareImage(const std::string& title, const std::string& message, const std::string& textureUrl);
    static void ShareTextUrl(const std::string& titleUrl, const std::string& message) {}
};

}  // namespace Tamsine
