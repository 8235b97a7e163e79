#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A face inside a font file (a .ttc collection holds several faces).
struct FontFileLocation {
    FontFileLocation() = default;
    FontFileLocation(std::string path, int faceIndex) : path(std::move(path)), faceIndex(faceIndex) {}

    std::string path;
    int faceIndex = 0;
};

// Finds installed fonts by family name: through fontconfig, and when fontconfig cannot start or
// does not know the family, by reading the faces of the font files under the system font
// folders. Only a face of that very family and of the asked weight and slant counts, so a caller
// can synthesise a missing bold or italic.
// Thread-safe; folder scans are made once per folder and remembered.
class FontLocator {
public:
    static std::optional<FontFileLocation> Find(std::string_view family, bool bold, bool italic);
    static std::optional<FontFileLocation> FindWithFontconfig(std::string_view family, bool bold, bool italic);
    static std::optional<FontFileLocation> FindInFolder(const std::filesystem::path& folder, std::string_view family,
                                                        bool bold, bool italic);
    // A font with colour glyphs for emoji, when one is installed (the folders are read only
    // without fontconfig).
    static std::optional<FontFileLocation> FindColorEmoji();

    // The face of a font file whose family is `family` (regular, when there is one), else face 0.
    // IOException when the file cannot be read as a font.
    static FontFileLocation FaceInFile(const std::string& path, std::string_view family);

    // The built-in font resource "Fonts/<name>": <resources root>/Fonts/<name>.ttf, .otf or .ttc
    // (the face of that family in a collection), else the installed family of that name. Nothing
    // for a name that is empty or holds a path separator, "..", or NUL.
    static std::optional<FontFileLocation> FindResourceFont(std::string_view name);
    // Every .ttf, .otf and .ttc file below SystemFontFolders(), folder by folder in that order,
    // each folder's files sorted by path.
    static std::vector<std::string> ListSystemFontFiles();

    // Where the folder scan looks: /usr/share/fonts, /usr/local/share/fonts, ~/.local/share/fonts.
    static std::vector<std::filesystem::path> SystemFontFolders();
};

}  // namespace Engine
