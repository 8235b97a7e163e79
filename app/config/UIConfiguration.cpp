#include "app/config/UIConfiguration.h"

#include "app/config/ConfigurationReader.h"
#include "engine/core/Rect.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {
namespace {

constexpr std::string_view UIRecordName = "UIConfiguration";

// The picture of the resource that reader's field names; null (logged) when it cannot be loaded.
std::shared_ptr<Engine::Texture2D> LoadTexture(const ConfigurationReader& reader, const char* field) {
    std::string path;
    reader.Read(field, path);
    if (path.empty()) return nullptr;
    auto asset = Engine::Resources::Load(path);
    std::shared_ptr<Engine::Texture2D> texture;
    if (asset) texture = Engine::Texture2D::Create(1, 1);
    if (!texture || !texture->LoadImage(asset->bytes())) {
        Brivel::R7Debug::LogWarning("The configuration " + reader.recordName() + ": the picture \"" + path +
                                    "\" of \"" + field + "\" cannot be loaded; it is left none.");
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Engine::Sprite> LoadSprite(const ConfigurationReader& reader, const char* field) {
    auto texture = LoadTexture(reader, field);
    if (!texture) return nullptr;
    const Engine::Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Engine::Sprite::Create(texture, whole, {0.5f, 0.5f});
}

}  // namespace

UIConfiguration UIConfiguration::FromJson(std::string_view json) {
    UIConfiguration configuration;
    const auto root = ConfigurationReader::Parse(json, UIRecordName);
    if (!root) return configuration;
    const ConfigurationReader reader(*root, UIRecordName);
    reader.Read("referenceResolution", configuration.referenceResolution_);
    reader.Read("renderMode", configuration.renderMode_);
    reader.Read("safeAreaLayers", configuration.safeAreaLayers_);
    reader.Read("fixedSubLayers", configuration.fixedSubLayers_);
    reader.Read("defaultCurtainColo", configuration.defaultCurtainColor_);
    configuration.spriteNoneImage_ = LoadSprite(reader, "spriteNoneImage");
    configuration.spriteLoadingImage_ = LoadSprite(reader, "spriteLoadingImage");
    configuration.rawLoadingImage_ = LoadTexture(reader, "rawLoadingImage");
    return configuration;
}

std::shared_ptr<const UIConfiguration> UIConfiguration::Load(std::string_view path) {
    auto text = ConfigurationReader::LoadText(path, UIRecordName);
    if (!text) return nullptr;
    return std::make_shared<const UIConfiguration>(FromJson(*text));
}

}  // namespace Tamsine
