/*
 * Turns a template entry of a content package into a TemplateAsset in two stages. The decoder
 * reads and checks the document, collects the textures and sounds its tree names, and decodes them
 * into a DecodedTemplate, leaving out pixels the shared texture cache already holds. Create then
 * makes the engine objects, files them by entry name in a TemplateResources and hands that to the
 * asset with the document. A refused document, texture or sound at either stage logs a warning and
 * yields null for the whole template. Install has to run first, since it registers the component
 * kinds and the decoder.
 */
#include "app/asset/TemplateAsset.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/asset/TemplateKinds.h"
#include "app/asset/TemplateTextureCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/MainThread.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DataTemplateKinds.h"
#include "framework/asset/AssetDecoder.h"

namespace Tamsine {

namespace {

using Brivel::Asset::AssetDecoder;
using Brivel::Asset::AssetObjectCache;
using Brivel::Asset::AssetType;
using Brivel::Asset::DecodedAsset;
using Brivel::Asset::EntryLookup;
using Brivel::Asset::PackageEntryKind;

// Changes only the ASCII capitals, whatever the locale: "Hat_01" becomes "hat_01", and the bytes
// of a UTF-8 letter outside ASCII pass unchanged.
std::string LowerAsciiOfTemplate(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The width and height a PNG's header claims; false when the bytes are no PNG.
bool TemplatePngSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Twenty-four bytes reach just past the height: 8 of signature, 8 for the first chunk's length
    // and type, then 4 each for width and height. The size test comes first, so the comparison and
    // the reads below stay within the span.
    if (bytes.size() < 24 || !std::equal(std::begin(signature), std::end(signature), bytes.begin())) return false;
    // PNG stores its integers big-endian: 00 00 08 00 at offset 16 gives 8 << 8, a width of 2048.
    // Each byte is widened to 32 bits before its shift, as a top byte of 0x80 or more shifted by
    // 24 would not fit a signed int.
    auto big = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
               static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
    };
    width = big(16);
    height = big(20);
    return true;
}

// The package's other entries, as the reader checks references against them.
class TemplatePackageReferences final : public Engine::DataTemplateReferences {
public:
    explicit TemplatePackageReferences(const EntryLookup& entries) : entries_(entries) {}

    // The result is the reason for refusing the reference; an empty string accepts it. A sound is
    // judged by its entry kind alone, while a texture must also show a PNG header whose sides fit,
    // which needs no pixels decoded.
    std::string Check(Engine::DataReferenceKind kind, const std::string& entry) const override {
        PackageEntryKind found{};
        std::span<const std::uint8_t> bytes;
        if (!entries_(entry, found, bytes)) return "the package has no such entry";
        if (kind == Engine::DataReferenceKind::Sound) return found == PackageEntryKind::Audio ? "" : "it is not a sound entry";
        if (found != PackageEntryKind::Texture) return "it is not a texture entry";
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        if (!TemplatePngSize(bytes, width, height)) return "it is not a PNG file";
        const auto side = static_cast<std::uint32_t>(Engine::DataTemplateFormat::MaxTextureSide);
        if (width > side || height > side) return "the texture is larger than 2048 a side";
        return {};
    }

private:
    // Only a reference: the lookup has to outlive this object, which DecodeTemplateEntry keeps
    // just while it reads one document.
    const EntryLookup& entries_;
};

// The objects the asset's instances hand to their components.
class TemplateResources final : public Engine::DataTemplateResources {
public:
    std::map<std::string, std::shared_ptr<Engine::Texture2D>> textures;
    std::map<std::string, std::shared_ptr<Engine::AudioClip>> sounds;

    std::shared_ptr<Engine::Texture2D> Texture(const std::string& entry) const override {
        const auto found = textures.find(entry);
        return found == textures.end() ? nullptr : found->second;
    }
    std::shared_ptr<Engine::AudioClip> Sound(const std::string& entry) const override {
        const auto found = sounds.find(entry);
        return found == sounds.end() ? nullptr : found->second;
    }
};

// The entries a document references, by kind.
void CollectTemplateReferences(const Engine::DataTemplateNode& node, std::set<std::string>& textures, std::set<std::string>& sounds) {
    // The sets drop duplicates, so a texture named by three components is decoded once.
    for (const auto& component : node.components) {
        const auto* kind = Engine::DataTemplateKinds::Find(component.type);
        // A type without a registered kind is passed over, as is an unknown field below: nothing
        // tells what its values hold.
        if (!kind) continue;
        for (const auto& [key, value] : component.fields) {
            const auto* field = kind->FindField(key);
            if (!field) continue;
            // The field's registered type picks which alternative to read, so each value must hold
            // the one its field declares. A sprite carries its texture's entry name inside its
            // value; for the other two the value is the name itself.
            if (field->type == Engine::DataFieldType::Sprite) textures.insert(std::get<Engine::DataSprite>(value).texture);
            if (field->type == Engine::DataFieldType::Texture) textures.insert(std::get<std::string>(value));
            if (field->type == Engine::DataFieldType::Sound) sounds.insert(std::get<std::string>(value));
        }
    }
    for (const auto& child : node.children) CollectTemplateReferences(child, textures, sounds);
}

void WarnRefusedTemplate(const std::string& name, const std::string& why) {
    Engine::Debug::LogWarning("[ContentPackage] the template \"" + name + "\" cannot be loaded: " + why);
}

// A texture a template references: decoded on the worker unless the shared cache held it then.
struct TemplateTextureSlot {
    TemplateTextureKey key;
    std::unique_ptr<DecodedAsset> decoded;
};

// Where a template's new texture is made: outside the package's objects, so that unloading the
// package with its objects never destroys a texture the cache shares with other instances.
class UnownedTemplateObjects final : public AssetObjectCache {
public:
    std::shared_ptr<Engine::Object> FindObject(const std::string&, AssetType) const override { return nullptr; }
    void AddObject(const std::string&, AssetType, std::shared_ptr<Engine::Object>) override {}
};

// The slot's texture: the package's own when it made one already, else the shared cache's, else
// a new one from the decoded pixels (decoded here when the cache let it go since the worker
// looked), then kept in the cache for the next load.
std::shared_ptr<Engine::Texture2D> TextureOfTemplateSlot(AssetObjectCache& cache, TemplateTextureSlot& slot) {
    const std::string& entry = slot.key.entry();
    // The cast gives null both for no object and for one of another type, and either way the
    // search goes on.
    if (auto own = std::dynamic_pointer_cast<Engine::Texture2D>(cache.FindObject(entry, AssetType::Texture2D)))
        return own;
    auto& shared = TemplateTextureCache::Shared();
    if (auto kept = shared.Find(slot.key)) return kept;
    // The worker left the pixels out because the cache held the key then. The key's own copy of
    // the PNG bytes still allows a decode, and the lookup that finds nothing will do, as those
    // bytes are handed over directly.
    if (!slot.decoded) {
        const EntryLookup noEntries = [](const std::string&, PackageEntryKind&, std::span<const std::uint8_t>&) { return false; };
        slot.decoded = AssetDecoder::Decode(entry, PackageEntryKind::Texture, AssetType::Texture2D, slot.key.png(), noEntries);
        if (!slot.decoded) return nullptr;
    }
    UnownedTemplateObjects unowned;
    auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(slot.decoded->Create(unowned));
    // Add may decline, for instance when the texture is above the byte bound; the caller still
    // gets it, and the asset's resources keep it alive.
    if (texture) shared.Add(slot.key, texture);
    return texture;
}

class DecodedTemplate final : public DecodedAsset {
public:
    std::string name;
    std::shared_ptr<const Engine::DataTemplateDocument> document;
    std::vector<TemplateTextureSlot> textures;
    std::vector<std::pair<std::string, std::unique_ptr<DecodedAsset>>> sounds;

    // Gives up at the first texture or sound that fails; textures made before that can stay in the
    // shared cache for a later load. Sounds are created against the package's own object cache,
    // unlike new textures.
    std::shared_ptr<Engine::Object> Create(AssetObjectCache& cache) override {
        auto resources = std::make_shared<TemplateResources>();
        for (auto& slot : textures) {
            auto texture = TextureOfTemplateSlot(cache, slot);
            if (!texture) {
                WarnRefusedTemplate(name, "its texture \"" + slot.key.entry() + "\" cannot be made");
                return nullptr;
            }
            resources->textures.emplace(slot.key.entry(), std::move(texture));
        }
        for (auto& [entry, decoded] : sounds) {
            auto clip = std::dynamic_pointer_cast<Engine::AudioClip>(decoded->Create(cache));
            if (!clip) {
                WarnRefusedTemplate(name, "its sound \"" + entry + "\" cannot be made");
                return nullptr;
            }
            resources->sounds.emplace(entry, std::move(clip));
        }
        return std::make_shared<TemplateAsset>(name, document, std::move(resources));
    }
};

std::unique_ptr<DecodedAsset> DecodeTemplateEntry(const std::string& name, std::span<const std::uint8_t> bytes,
                                                  const EntryLookup& entries) {
    auto decoded = std::make_unique<DecodedTemplate>();
    decoded->name = name;
    try {
        const TemplatePackageReferences references(entries);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        auto document = Engine::DataTemplateReader::Read(text, &references);
        // A wrong name is thrown as a format error so that it ends in the same warning as a
        // malformed document.
        if (const auto why = TemplateAsset::CheckName(document.name, name); !why.empty()) throw Engine::FormatException(why);
        decoded->document = std::make_shared<const Engine::DataTemplateDocument>(std::move(document));
    } catch (const Engine::FormatException& e) {
        WarnRefusedTemplate(name, e.Message());
        return nullptr;
    }
    std::set<std::string> textures;
    std::set<std::string> sounds;
    CollectTemplateReferences(decoded->document->root, textures, sounds);
    // An entry of another kind gives null just like a missing one. Textures take their own path
    // below, because their key needs the bytes before it is known whether to decode at all.
    auto decodeEntry = [&](const std::string& entry, PackageEntryKind kind, AssetType type) -> std::unique_ptr<DecodedAsset> {
        PackageEntryKind found{};
        std::span<const std::uint8_t> entryBytes;
        if (!entries(entry, found, entryBytes) || found != kind) return nullptr;
        return AssetDecoder::Decode(entry, kind, type, entryBytes, entries);
    };
    const auto& shared = TemplateTextureCache::Shared();
    for (const auto& entry : textures) {
        PackageEntryKind found{};
        std::span<const std::uint8_t> entryBytes;
        if (!entries(entry, found, entryBytes) || found != PackageEntryKind::Texture) {
            WarnRefusedTemplate(name, "its texture \"" + entry + "\" does not decode");
            return nullptr;
        }
        // The key copies the bytes, so the slot does not depend on how long the lookup's span
        // stays valid.
        TemplateTextureSlot slot{TemplateTextureKey(entry, entryBytes), nullptr};
        // The answer only saves work and promises nothing: a slot left without pixels is settled
        // by TextureOfTemplateSlot on the main thread.
        if (!shared.Holds(slot.key)) {
            slot.decoded = AssetDecoder::Decode(entry, PackageEntryKind::Texture, AssetType::Texture2D, entryBytes, entries);
            if (!slot.decoded) {
                WarnRefusedTemplate(name, "its texture \"" + entry + "\" does not decode");
                return nullptr;
            }
        }
        decoded->textures.push_back(std::move(slot));
    }
    for (const auto& entry : sounds) {
        auto sound = decodeEntry(entry, PackageEntryKind::Audio, AssetType::AudioClip);
        if (!sound) {
            WarnRefusedTemplate(name, "its sound \"" + entry + "\" does not decode");
            return nullptr;
        }
        decoded->sounds.emplace_back(entry, std::move(sound));
    }
    return decoded;
}

}  // namespace

// Members are initialised in the order the class declares them, so template_ must stay declared
// last. It is made from the members and not the parameters, which have been moved from by then and
// are null.
TemplateAsset::TemplateAsset(std::string name, std::shared_ptr<const Engine::DataTemplateDocument> document,
                             std::shared_ptr<const Engine::DataTemplateResources> resources)
    : Engine::Object(std::move(name)),
      document_(std::move(document)),
      resources_(std::move(resources)),
      template_(Engine::DataTemplate::Make(document_, resources_)) {}

// Only the document's name is lowered. "Hat_01" fits the entry "hat_01", while an entry itself
// spelled "Hat_01" is refused, since "hat_01" differs from it.
std::string TemplateAsset::CheckName(const std::string& documentName, const std::string& entryName) {
    if (LowerAsciiOfTemplate(documentName) == entryName) return {};
    return "the document is named \"" + documentName + "\", not after its entry \"" + entryName + "\"";
}

void TemplateAsset::Install() {
    ENGINE_ASSERT_MAIN_THREAD("TemplateAsset::Install");
    // The kinds come before the decoder: CollectTemplateReferences looks them up, and with a kind
    // unregistered its textures and sounds would be left out.
    TemplateKinds::Register();
    // Made here, on the main thread, before a worker asks it.
    TemplateTextureCache::Shared();
    AssetDecoder::SetTemplateDecoder(typeid(TemplateAsset), DecodeTemplateEntry);
}

}  // namespace Tamsine
