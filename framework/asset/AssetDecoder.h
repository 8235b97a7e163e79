#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>

#include "engine/core/EnumInfo.h"
#include "framework/asset/PackageFormat.h"

namespace Engine {
class AudioClip;
class Object;
}  // namespace Engine

namespace Brivel::Asset {

// The engine object an entry is loaded as.
enum class AssetType { Texture2D, Sprite, TextAsset, AudioClip, Font, Material, PackageManifest, Template };
ENGINE_ENUM(AssetType, Texture2D, Sprite, TextAsset, AudioClip, Font, Material, PackageManifest, Template)

// The objects one package has made, by entry and type, so that an entry loaded twice (or a
// texture a material uses) is one object.
class AssetObjectCache {
public:
    virtual ~AssetObjectCache() = default;
    virtual std::shared_ptr<Engine::Object> FindObject(const std::string& entry, AssetType type) const = 0;
    virtual void AddObject(const std::string& entry, AssetType type, std::shared_ptr<Engine::Object> object) = 0;
};

// An entry decoded on the worker pool, waiting to become its engine object.
class DecodedAsset {
public:
    virtual ~DecodedAsset() = default;
    // Main thread. Null when the object cannot be made after all (a warning says why).
    virtual std::shared_ptr<Engine::Object> Create(AssetObjectCache& cache) = 0;
};

// The bytes of an entry of the package being decoded, by name; empty span and false when the
// package has no such entry.
using EntryLookup = std::function<bool(const std::string& name, PackageEntryKind& kind, std::span<const std::uint8_t>& bytes)>;

// Decoders by entry kind: texture (PNG) to Texture2D or a Sprite over the whole texture; text and
// raw to TextAsset; audio to AudioClip (through the installed audio decoder); font to FontAsset;
// material ({"shader","floats","colors","textures"}) to Material; manifest to PackageManifest;
// template to the type the installed template decoder makes. Every object is named by its entry.
class AssetDecoder {
public:
    // The most bytes a material's JSON may have.
    static constexpr std::size_t MaxMaterialBytes = std::size_t{16} << 20;

    using AudioDecoder = std::function<std::shared_ptr<Engine::AudioClip>(std::span<const std::uint8_t> bytes,
                                                                         const std::string& name)>;

    // What an entry of `kind` loads as for a request of `requested` (the object type asked for, or
    // a base of it such as Engine::Object); nothing for a type the kind does not give.
    static std::optional<AssetType> Resolve(PackageEntryKind kind, std::type_index requested);

    // Any thread: the work that can be done off the main thread. Null, with a warning, for bytes
    // that do not decode.
    static std::unique_ptr<DecodedAsset> Decode(const std::string& name, PackageEntryKind kind, AssetType type,
                                                std::span<const std::uint8_t> bytes, const EntryLookup& entries);

    // Main thread: the decoder of audio entries (WAV in the app). Without one, audio entries load as
    // nothing.
    static void SetAudioDecoder(AudioDecoder decoder);
    static const AudioDecoder& audioDecoder();

    // Decodes a template entry on the worker pool, reaching the package's other entries through
    // `entries`; null (with a warning) when it is refused.
    using TemplateDecoder = std::function<std::unique_ptr<DecodedAsset>(
        const std::string& name, std::span<const std::uint8_t> bytes, const EntryLookup& entries)>;
    // Main thread, before loads: template entries load as `type` (or as Engine::Object) through
    // `decoder`. Without one, template entries load as nothing.
    static void SetTemplateDecoder(std::type_index type, TemplateDecoder decoder);
};

}  // namespace Brivel::Asset
