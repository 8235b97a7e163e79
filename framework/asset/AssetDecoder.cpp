/*
 * Turns the bytes of a package entry into an engine object in two steps. Resolve maps the entry's
 * kind and the requested type to an AssetType; Decode then does the work that needs no main thread
 * and returns a DecodedAsset holding pixels, bytes or parsed values. Its Create makes the object
 * later on the main thread, and textures are shared there through the package's cache. Content
 * that is refused gives null and a warning naming the entry. The audio decoder runs in Create and
 * the template decoder in Decode, which is why only the latter's slot has a lock.
 */
#include "framework/asset/AssetDecoder.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/core/OutsideJson.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/Font.h"
#include "framework/asset/FontAsset.h"
#include "framework/asset/LoggedName.h"
#include "framework/asset/PackageManifest.h"
#include "framework/asset/TextAsset.h"

namespace Brivel::Asset {

namespace {

// Empty until SetAudioDecoder runs. It needs no lock because it is set on the main thread and read
// in DecodedAudio::Create, which runs there too.
AssetDecoder::AudioDecoder& InstalledAudioDecoder() {
    static AssetDecoder::AudioDecoder decoder;
    return decoder;
}

// Read on the worker pool while the main thread may install it, hence the lock.
struct InstalledTemplateDecoder {
    std::mutex mutex;
    // Stays empty until a decoder is installed, and Resolve then gives nothing for template
    // entries, even to a request for Engine::Object.
    std::optional<std::type_index> type;
    AssetDecoder::TemplateDecoder decoder;
};

InstalledTemplateDecoder& TemplateDecoderSlot() {
    static InstalledTemplateDecoder slot;
    return slot;
}

void WarnUndecodable(const std::string& name, const std::string& why) {
    Engine::Debug::LogWarning("[ContentPackage] the entry \"" + name + "\" cannot be loaded: " + why);
}

// Shared by textures, sprites and the textures of materials. The type is checked before decoding,
// so an image of another format is refused with a clear reason, whatever the codec could read.
std::optional<Engine::DecodedImage> DecodePngEntry(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (Engine::ImageCodec::DetectType(bytes) != Engine::ImageFileType::Png) {
        WarnUndecodable(name, "it is not a PNG file");
        return std::nullopt;
    }
    Engine::DecodedImage image;
    std::string error;
    Engine::ImageDecodeOptions options;
    // TextureOf passes the pixels on in the order they have here, without flipping them, so this
    // option settles the row order of the texture.
    options.bottomRowFirst = true;
    if (!Engine::ImageCodec::Decode(bytes, image, error, options)) {
        WarnUndecodable(name, error);
        return std::nullopt;
    }
    return image;
}

// The entry's texture: the one the package already made, else a new one from the decoded pixels.
std::shared_ptr<Engine::Texture2D> TextureOf(AssetObjectCache& cache, const std::string& name, const Engine::DecodedImage& image) {
    // The cast gives null for a miss and for an object of another class alike, and both go on to
    // make a texture. On a hit the decoded pixels are not used.
    if (auto existing = std::dynamic_pointer_cast<Engine::Texture2D>(cache.FindObject(name, AssetType::Texture2D)))
        return existing;
    auto texture = Engine::Texture2D::Create(image.width, image.height, Engine::TextureFormat::ARGB32, false);
    texture->SetPixels32(image.rgba.pixels());
    texture->Apply(false);
    texture->SetName(name);
    // Stored as Texture2D even when a sprite or a material asked for it, so that later requests
    // for the same entry find this texture whatever they build from it.
    cache.AddObject(name, AssetType::Texture2D, texture);
    return texture;
}

class DecodedTexture final : public DecodedAsset {
public:
    DecodedTexture(std::string name, Engine::DecodedImage image, bool sprite)
        : name_(std::move(name)), image_(std::move(image)), sprite_(sprite) {}

    std::shared_ptr<Engine::Object> Create(AssetObjectCache& cache) override {
        auto texture = TextureOf(cache, name_, image_);
        if (!sprite_) return texture;
        // The rectangle spans the whole texture with the pivot at its centre: 64 by 32 pixels give
        // Rect(0, 0, 64, 32). The size is read from the texture, not from image_, since the
        // texture may have come from the cache. Only the texture is added to the cache here, not
        // the sprite.
        auto sprite = Engine::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(texture->width()),
                                                                   static_cast<float>(texture->height())),
                                             Engine::Vector2(0.5f, 0.5f));
        sprite->SetName(name_);
        return sprite;
    }

private:
    std::string name_;
    Engine::DecodedImage image_;
    bool sprite_;
};

class DecodedText final : public DecodedAsset {
public:
    DecodedText(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    std::shared_ptr<Engine::Object> Create(AssetObjectCache&) override {
        // The bytes are given up to the asset, so Create counts on being called once.
        return std::make_shared<TextAsset>(name_, std::move(bytes_));
    }

private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

class DecodedAudio final : public DecodedAsset {
public:
    DecodedAudio(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    std::shared_ptr<Engine::Object> Create(AssetObjectCache&) override {
        // Looked up when the clip is made, not when the entry is decoded, so a decoder installed
        // between the two steps still counts.
        const auto& decoder = AssetDecoder::audioDecoder();
        if (!decoder) {
            WarnUndecodable(name_, "no audio decoder is installed");
            return nullptr;
        }
        // The decoder is installed from outside and may throw; its exception becomes a warning and
        // a null, so that one bad clip does not break the caller.
        try {
            auto clip = decoder(bytes_, name_);
            if (clip) clip->SetName(name_);
            return clip;
        } catch (const std::exception& e) {
            WarnUndecodable(name_, Engine::ExceptionMessage(e));
            return nullptr;
        }
    }

private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

// The font is already built when this is constructed, so Create only wraps it in a FontAsset.
class DecodedFont final : public DecodedAsset {
public:
    DecodedFont(std::string name, std::shared_ptr<Engine::Font> font) : name_(std::move(name)), font_(std::move(font)) {}
    std::shared_ptr<Engine::Object> Create(AssetObjectCache&) override { return std::make_shared<FontAsset>(name_, font_); }

private:
    std::string name_;
    std::shared_ptr<Engine::Font> font_;
};

class DecodedManifest final : public DecodedAsset {
public:
    explicit DecodedManifest(std::shared_ptr<PackageManifest> manifest) : manifest_(std::move(manifest)) {}
    std::shared_ptr<Engine::Object> Create(AssetObjectCache&) override { return manifest_; }

private:
    std::shared_ptr<PackageManifest> manifest_;
};

// Keeps plain values and decoded pixels, filled in by DecodeMaterial on the worker pool, because
// the shader lookup and the making of the material and its textures wait for Create.
class DecodedMaterial final : public DecodedAsset {
public:
    struct TextureSlot {
        std::string property;
        // The package entry the pixels came from, used as the cache key. If two properties name
        // the same entry, each slot holds its own pixels, but the first makes the texture and the
        // second finds it in the cache.
        std::string entry;
        Engine::DecodedImage image;
    };

    std::string name;
    std::string shader;
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, Engine::Color>> colors;
    std::vector<TextureSlot> textures;

    std::shared_ptr<Engine::Object> Create(AssetObjectCache& cache) override {
        // Stays null when no shader is named, which is accepted silently, or when the name is
        // unknown, which is warned about. The material is made in both cases.
        std::shared_ptr<Engine::Shader> found;
        if (!shader.empty()) {
            found = Engine::Shader::Find(shader);
            if (!found)
                Engine::Debug::LogWarning("[ContentPackage] the material \"" + name + "\" names the unknown shader \"" +
                                          LoggedName(shader) + "\"; it draws with the default one");
        }
        auto material = Engine::Material::Create(found);
        material->SetName(name);
        for (const auto& [property, value] : floats) material->SetFloat(property, value);
        for (const auto& [property, value] : colors) material->SetColor(property, value);
        for (auto& slot : textures) material->SetTexture(slot.property, TextureOf(cache, slot.entry, slot.image));
        return material;
    }
};

// Integers pass (1 becomes 1.0f), but a number in quotes does not. `what` names the value in the
// message, which DecodeMaterial turns into its warning.
float MaterialNumber(const nlohmann::json& value, const std::string& what) {
    if (!value.is_number()) throw Engine::FormatException(what + " is not a number");
    return value.get<float>();
}

// All or nothing: one wrong member refuses the whole material, while a missing member is fine, so
// {} gives a material with no shader name and no values. The checks throw FormatException to leave
// the nested loops, and the handlers at the end turn it into a warning and null.
std::unique_ptr<DecodedAsset> DecodeMaterial(const std::string& name, std::span<const std::uint8_t> bytes,
                                             const EntryLookup& entries) {
    // Checked before parsing, so that oversized text never reaches the parser. Exactly 16777216
    // bytes still pass.
    if (bytes.size() > AssetDecoder::MaxMaterialBytes) {
        WarnUndecodable(name, "the material is larger than 16 MiB");
        return nullptr;
    }
    auto material = std::make_unique<DecodedMaterial>();
    material->name = name;
    try {
        const auto json =
            Engine::OutsideJson::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (!json.is_object()) throw Engine::FormatException("the material is not a JSON object");
        if (auto it = json.find("shader"); it != json.end()) {
            if (!it->is_string()) throw Engine::FormatException("\"shader\" is not a text");
            material->shader = it->get<std::string>();
        }
        // Tells a missing member (null, skipped by the callers) from one of the wrong type
        // (throws). The pointer leads into `json` and is valid only as long as that lives.
        auto members = [&](const char* key) -> const nlohmann::json* {
            auto it = json.find(key);
            if (it == json.end()) return nullptr;
            if (!it->is_object()) throw Engine::FormatException(std::string("\"") + key + "\" is not an object");
            return &*it;
        };
        if (const auto* floats = members("floats"))
            for (const auto& [property, value] : floats->items())
                material->floats.emplace_back(property, MaterialNumber(value, "the float " + property));
        if (const auto* colors = members("colors")) {
            for (const auto& [property, value] : colors->items()) {
                if (!value.is_array() || (value.size() != 3 && value.size() != 4))
                    throw Engine::FormatException("the colour " + property + " is not 3 or 4 numbers");
                const std::string what = "a channel of " + property;
                // [1, 0.5, 0] becomes Color(1, 0.5, 0, 1): without a fourth number the colour is
                // opaque. Channels are not clamped here.
                Engine::Color color(MaterialNumber(value[0], what), MaterialNumber(value[1], what), MaterialNumber(value[2], what),
                                    value.size() == 4 ? MaterialNumber(value[3], what) : 1.0f);
                material->colors.emplace_back(property, color);
            }
        }
        if (const auto* textures = members("textures")) {
            for (const auto& [property, value] : textures->items()) {
                if (!value.is_string()) throw Engine::FormatException("the texture " + property + " is not an entry name");
                const auto entry = value.get<std::string>();
                PackageEntryKind kind{};
                std::span<const std::uint8_t> textureBytes;
                // The order matters: `kind` is looked at only once the lookup has succeeded. An
                // entry that exists but is not a texture, such as a text, is refused as well.
                if (!entries(entry, kind, textureBytes) || kind != PackageEntryKind::Texture)
                    throw Engine::FormatException("the texture " + property + " names no texture entry \"" + entry + "\"");
                auto image = DecodePngEntry(entry, textureBytes);
                // DecodePngEntry has already warned about the texture entry; this adds a warning
                // that names the material it spoils.
                if (!image) throw Engine::FormatException("the texture entry \"" + entry + "\" does not decode");
                material->textures.push_back({property, entry, std::move(*image)});
            }
        }
    } catch (const nlohmann::json::exception& e) {
        WarnUndecodable(name, std::string("the material is not valid JSON: ") + e.what());
        return nullptr;
    } catch (const Engine::FormatException& e) {
        WarnUndecodable(name, e.Message());
        return nullptr;
    }
    return material;
}

}  // namespace

// Types are compared exactly, so a base class works only where it is listed. A texture entry gives
// Texture2D for Object, Texture or Texture2D, and a Sprite only when that is asked for by name; a
// font entry asked for as AudioClip gives nothing.
std::optional<AssetType> AssetDecoder::Resolve(PackageEntryKind kind, std::type_index requested) {
    const bool anyObject = requested == typeid(Engine::Object);
    switch (kind) {
        case PackageEntryKind::Texture:
            if (anyObject || requested == typeid(Engine::Texture2D) || requested == typeid(Engine::Texture))
                return AssetType::Texture2D;
            if (requested == typeid(Engine::Sprite)) return AssetType::Sprite;
            return std::nullopt;
        case PackageEntryKind::Raw:
        case PackageEntryKind::Text:
            if (anyObject || requested == typeid(TextAsset)) return AssetType::TextAsset;
            return std::nullopt;
        case PackageEntryKind::Audio:
            if (anyObject || requested == typeid(Engine::AudioClip)) return AssetType::AudioClip;
            return std::nullopt;
        case PackageEntryKind::Font:
            if (anyObject || requested == typeid(FontAsset)) return AssetType::Font;
            return std::nullopt;
        case PackageEntryKind::Material:
            if (anyObject || requested == typeid(Engine::Material)) return AssetType::Material;
            return std::nullopt;
        case PackageEntryKind::Manifest:
            if (anyObject || requested == typeid(PackageManifest)) return AssetType::PackageManifest;
            return std::nullopt;
        case PackageEntryKind::Template: {
            auto& slot = TemplateDecoderSlot();
            // Held while `type` is tested and compared, since SetTemplateDecoder may replace it on
            // the main thread meanwhile.
            std::lock_guard lock(slot.mutex);
            if (!slot.type) return std::nullopt;
            if (anyObject || requested == *slot.type) return AssetType::Template;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The choice goes by `type` alone, which is expected to be what Resolve gave for this entry's
// kind.
std::unique_ptr<DecodedAsset> AssetDecoder::Decode(const std::string& name, PackageEntryKind kind, AssetType type,
                                                   std::span<const std::uint8_t> bytes, const EntryLookup& entries) {
    switch (type) {
        case AssetType::Texture2D:
        case AssetType::Sprite: {
            auto image = DecodePngEntry(name, bytes);
            if (!image) return nullptr;
            return std::make_unique<DecodedTexture>(name, std::move(*image), type == AssetType::Sprite);
        }
        case AssetType::TextAsset:
            // The span only borrows the package's bytes, while the result waits for the main
            // thread after this call returns, so it takes its own copy. Audio does the same.
            return std::make_unique<DecodedText>(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        case AssetType::AudioClip:
            return std::make_unique<DecodedAudio>(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        case AssetType::Font:
            try {
                return std::make_unique<DecodedFont>(
                    name, Engine::Font::CreateFromMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), name));
            } catch (const Engine::IOException& e) {
                WarnUndecodable(name, e.Message());
                return nullptr;
            }
        case AssetType::Material:
            return DecodeMaterial(name, bytes, entries);
        case AssetType::PackageManifest:
            try {
                return std::make_unique<DecodedManifest>(PackageManifest::Parse(bytes, name));
            } catch (const Engine::Exception& e) {
                WarnUndecodable(name, e.Message());
                return nullptr;
            }
        case AssetType::Template: {
            // Copied under the lock but called after its release: a long decode then holds up
            // neither other workers nor SetTemplateDecoder, and a decoder replaced meanwhile stays
            // alive in this copy until it returns.
            TemplateDecoder decoder;
            {
                auto& slot = TemplateDecoderSlot();
                std::lock_guard lock(slot.mutex);
                decoder = slot.decoder;
            }
            if (!decoder) {
                WarnUndecodable(name, "no template decoder is installed");
                return nullptr;
            }
            return decoder(name, bytes, entries);
        }
    }
    (void)kind;
    return nullptr;
}

// Replaces any earlier decoder. An empty function uninstalls it, and audio entries then give a
// warning and null.
void AssetDecoder::SetAudioDecoder(AudioDecoder decoder) {
    ENGINE_ASSERT_MAIN_THREAD("AssetDecoder::SetAudioDecoder");
    InstalledAudioDecoder() = std::move(decoder);
}

// Refers to the installed slot itself, so a later SetAudioDecoder changes what a kept reference
// sees.
const AssetDecoder::AudioDecoder& AssetDecoder::audioDecoder() { return InstalledAudioDecoder(); }

void AssetDecoder::SetTemplateDecoder(std::type_index type, TemplateDecoder decoder) {
    ENGINE_ASSERT_MAIN_THREAD("AssetDecoder::SetTemplateDecoder");
    auto& slot = TemplateDecoderSlot();
    // Type and decoder change under one lock, so no reader sees the slot with only one of them
    // replaced.
    std::lock_guard lock(slot.mutex);
    slot.type = type;
    slot.decoder = std::move(decoder);
}

}  // namespace Brivel::Asset
