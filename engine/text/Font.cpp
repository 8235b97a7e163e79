/*
 * Assembles fonts as four chains of faces, one per combination of bold and italic. The public
 * creators find or open a regular face and pass it to Build, which adds its family, then the
 * default and fallback families, then a colour emoji face. CreateFromFaces skips Build and uses
 * just the faces it is given. Chain entries are raw pointers, kept valid by the owning lists
 * faces_ and sharedFaces_ of the same font.
 */
#include "engine/text/Font.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLocator.h"

namespace Engine {
namespace {

constexpr std::string_view kFontPathSetting = "FontPath";

// The index counts too, as one collection file can hold several faces.
bool SameFace(const FontFileLocation& location, const FontFace& face) {
    return location.path == face.path() && location.faceIndex == face.faceIndex();
}

// Null means either not installed or not readable; only the second logs a warning. Callers treat
// both as an absent face.
std::unique_ptr<FontFace> OpenInstalled(std::string_view family, bool bold, bool italic) {
    auto location = FontLocator::Find(family, bold, italic);
    if (!location) return nullptr;
    try {
        return std::make_unique<FontFace>(location->path, location->faceIndex);
    } catch (const IOException& e) {
        Debug::LogWarning("[Font] " + e.Message());
        return nullptr;
    }
}

}  // namespace

// Defined here because destroying faces_ needs the complete FontFace, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Default() {
    // If CreateDefault throws, the static stays uninitialised and the next call tries again.
    static const std::shared_ptr<Font> font = CreateDefault();
    return font;
}

std::shared_ptr<Font> Font::CreateDefault() {
    // A configured file that fails to load is an error, not a reason to try the installed
    // families; the rethrow adds the setting's name to the message.
    if (auto path = Settings::Get(kFontPathSetting)) {
        try {
            return CreateFromFile(*path);
        } catch (const IOException& e) {
            throw IOException("The font of the setting " + std::string(kFontPathSetting) + " cannot be loaded: " +
                              e.Message());
        }
    }
    if (auto regular = OpenInstalled(DefaultFamily, false, false)) return Build(std::move(regular), DefaultFamily);
    Debug::LogWarning("[Font] \"" + std::string(DefaultFamily) + "\" is not installed (Debian package fonts-noto-cjk); "
                      "Japanese text falls back to \"" + std::string(FallbackFamily) + "\".");
    if (auto regular = OpenInstalled(FallbackFamily, false, false)) return Build(std::move(regular), FallbackFamily);
    throw IOException("No font found: neither \"" + std::string(DefaultFamily) + "\" nor \"" +
                      std::string(FallbackFamily) +
                      "\" is installed (Debian packages fonts-noto-cjk, fonts-noto-core), and the setting " +
                      std::string(kFontPathSetting) + " names no font file.");
}

std::shared_ptr<Font> Font::CreateFromFile(const std::string& path) {
    const FontFileLocation location = FontLocator::FaceInFile(path, DefaultFamily);
    auto face = std::make_unique<FontFace>(location.path, location.faceIndex);
    // Copied before the face is moved away, and kept in a local because Build takes only a view of
    // it.
    const std::string family = face->familyName();
    return Build(std::move(face), family);
}

std::shared_ptr<Font> Font::CreateFromMemory(std::vector<std::uint8_t> bytes, const std::string& label) {
    // The "memory:" prefix marks a face with no file behind it; FontAsset::TryAddCharacter tests
    // path() for it.
    auto face = std::make_unique<FontFace>(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), 0,
                                           "memory:" + label);
    const std::string family = face->familyName();
    return Build(std::move(face), family);
}

std::shared_ptr<Font> Font::CreateFromOSFont(std::string_view familyName) {
    auto regular = OpenInstalled(familyName, false, false);
    if (!regular) throw IOException("The font family \"" + std::string(familyName) + "\" is not installed.");
    return Build(std::move(regular), familyName);
}

std::shared_ptr<Font> Font::CreateFromFaces(const std::vector<std::shared_ptr<FontFace>>& faces) {
    if (faces.empty()) throw IOException("A font needs at least one face.");
    // The constructor is private, so make_shared cannot be used.
    std::shared_ptr<Font> font(new Font());
    font->familyName_ = faces.front()->familyName();
    font->sharedFaces_ = faces;
    for (const auto& face : faces) {
        // Bit 0 of the slot is bold and bit 1 italic, as in Slot(). A face that is already bold
        // but upright gets no synthesis in slots 0 and 1, and only a slant in slots 2 and 3.
        for (int slot = 0; slot < 4; ++slot) {
            const bool bold = (slot & 1) != 0;
            const bool italic = (slot & 2) != 0;
            font->chains_[slot].push_back(
                Entry{face.get(), bold && !face->isBold(), italic && !face->isItalic()});
        }
    }
    return font;
}

// The order of the steps is the order in which faces are tried: own family, fallbacks, emoji.
// AddFamily puts an entry in each slot, which is what keeps Chain() from being empty and
// primaryFace() valid.
std::shared_ptr<Font> Font::Build(std::unique_ptr<FontFace> regular, std::string_view ownFamily) {
    std::shared_ptr<Font> font(new Font());
    font->familyName_ = regular->familyName();
    FontFace* own = font->Adopt(std::move(regular));
    font->AddFamily(ownFamily, own);
    for (std::string_view fallback : {DefaultFamily, FallbackFamily}) {
        if (fallback == ownFamily) continue;
        if (auto face = OpenInstalled(fallback, false, false)) {
            // A file named by the setting may itself be one of the fallbacks.
            if (SameFace(FontFileLocation(face->path(), face->faceIndex()), *own)) continue;
            font->AddFamily(fallback, font->Adopt(std::move(face)));
        }
    }
    if (auto location = FontLocator::FindColorEmoji()) {
        try {
            // The face is opened before anything is stored, so on failure emoji_ stays null and
            // the chains are unchanged. Emoji entries come last and are never emboldened or
            // slanted.
            font->emoji_ = font->Adopt(std::make_unique<FontFace>(location->path, location->faceIndex));
            for (auto& chain : font->chains_) chain.push_back(Entry{font->emoji_, false, false});
        } catch (const IOException& e) {
            Debug::LogWarning("[Font] " + e.Message());
        }
    }
    return font;
}

// The list may reallocate, but that moves only the owning pointers, so the returned address holds
// for the font's lifetime.
FontFace* Font::Adopt(std::unique_ptr<FontFace> face) {
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

// Adds the family's face of each style to the chains, synthesising the styles it lacks.
void Font::AddFamily(std::string_view family, FontFace* regular) {
    FontFace* styled[4] = {regular, nullptr, nullptr, nullptr};
    for (int slot = 1; slot < 4; ++slot) {
        const bool bold = (slot & 1) != 0;
        const bool italic = (slot & 2) != 0;
        auto location = FontLocator::Find(family, bold, italic);
        // Getting the regular face back for another style means the family has no face of that
        // style; the slot stays null and is synthesised below. A face that fails to open ends the
        // same way.
        if (!location || SameFace(*location, *regular)) continue;
        try {
            styled[slot] = Adopt(std::make_unique<FontFace>(location->path, location->faceIndex));
        } catch (const IOException& e) {
            Debug::LogWarning("[Font] " + e.Message());
        }
    }
    // A second pass, because bold italic may borrow the bold or italic face found in the first.
    // With only regular and bold present, slot 1 uses bold, slot 2 slants regular and slot 3
    // slants bold.
    for (int slot = 0; slot < 4; ++slot) {
        const bool bold = (slot & 1) != 0;
        const bool italic = (slot & 2) != 0;
        if (styled[slot]) {
            chains_[slot].push_back(Entry{styled[slot], false, false});
        } else if (bold && italic && styled[Slot(true, false)]) {
            chains_[slot].push_back(Entry{styled[Slot(true, false)], false, true});
        } else if (bold && italic && styled[Slot(false, true)]) {
            chains_[slot].push_back(Entry{styled[Slot(false, true)], true, false});
        } else {
            // The flags check the face itself, since a family's "regular" face may already be bold
            // or italic.
            chains_[slot].push_back(Entry{regular, bold && !regular->isBold(), italic && !regular->isItalic()});
        }
    }
}

}  // namespace Engine
