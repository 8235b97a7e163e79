#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextGenerationSettings.h"

namespace Engine {

class FontFace;

// A font family with its fallbacks. Each character of a text is drawn with the first face of the
// chain that has it: the family's face of the asked style, then "Noto Sans", then a colour emoji
// font when one is installed. A style the family lacks is synthesised (emboldened or slanted).
// Thread-safe; shared by every text that uses it.
class Font {
public:
    // One face of the chain, with the style it still has to synthesise.
    struct Entry {
        FontFace* face = nullptr;
        bool syntheticBold = false;
        bool syntheticItalic = false;
    };

    static constexpr std::string_view DefaultFamily = "Noto Sans CJK JP";
    static constexpr std::string_view FallbackFamily = "Noto Sans";

    // The app's font, made on first use: the file of the setting "FontPath" when it is set, else
    // DefaultFamily. IOException when neither the setting's file nor any face of the chain can
    // be found.
    static std::shared_ptr<Font> Default();
    // The same font made afresh each call (Default() makes it once).
    static std::shared_ptr<Font> CreateDefault();
    // A font whose own faces come from a file; a .ttc gives the face of the default family when
    // it holds one, else its first face. IOException when the file cannot be read as a font.
    static std::shared_ptr<Font> CreateFromFile(const std::string& path);
    // A font whose own face is a font file held in memory (face 0 of a collection); `label` names it
    // in messages. IOException when the bytes are not a font.
    static std::shared_ptr<Font> CreateFromMemory(std::vector<std::uint8_t> bytes, const std::string& label);
    // An installed family. IOException when it is not installed.
    static std::shared_ptr<Font> CreateFromOSFont(std::string_view familyName);
    // A font whose chain is exactly these faces, in order, for every style (bold and italic
    // synthesised where a face lacks them); no installed fallbacks are added. The faces stay
    // shared with their other owners. IOException when `faces` is empty.
    static std::shared_ptr<Font> CreateFromFaces(const std::vector<std::shared_ptr<FontFace>>& faces);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The family name of the font's own regular face.
    const std::string& familyName() const { return familyName_; }
    // The faces tried, in order, for a style. Never empty.
    const std::vector<Entry>& Chain(bool bold, bool italic) const { return chains_[Slot(bold, italic)]; }
    // The face whose metrics set line heights.
    FontFace& primaryFace() const { return *chains_[0].front().face; }
    bool hasColorEmoji() const { return emoji_ != nullptr; }
    FontFace* emojiFace() const { return emoji_; }

private:
    Font() = default;
    static std::shared_ptr<Font> Build(std::unique_ptr<FontFace> regular, std::string_view ownFamily);
    static int Slot(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }
    FontFace* Adopt(std::unique_ptr<FontFace> face);
    void AddFamily(std::string_view family, FontFace* regular);

    std::string familyName_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<std::shared_ptr<FontFace>> sharedFaces_;
    std::array<std::vector<Entry>, 4> chains_;
    FontFace* emoji_ = nullptr;
};

}  // namespace Engine
