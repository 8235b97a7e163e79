/*
 * Maps a family name and style, a resource name or the wish for colour emoji to a font file and
 * face index. Find asks fontconfig first and scans the system folders with FreeType only when
 * fontconfig cannot start or does not know the family; FindResourceFont tries the resource folder
 * before turning to Find. Folder scans are kept for the life of the process. MatchPattern,
 * LocationOf and HasFamily take no lock and count on their caller to hold the fontconfig mutex.
 * Lookups that find nothing return nullopt, while FaceInFile throws.
 */
#include "engine/text/FontLocator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>

#include <fontconfig/fontconfig.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/Exceptions.h"
#include "engine/core/Resources.h"
#include "engine/text/FreeTypeLibrary.h"

namespace Engine {
namespace {

// Ignores case byte by byte; names of different length never match. The casts matter because
// tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// What a scan keeps of a face, so that later lookups can match it without opening the file again.
struct ScannedFace {
    std::string family;
    std::string style;
    bool bold = false;
    bool italic = false;
    bool color = false;
    FontFileLocation location;
};

// A cheap test on the name before FreeType opens anything; "Title.TTF" passes too.
bool IsFontFile(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc" || extension == ".otc";
}

// Every face of a file; nothing for a file FreeType cannot read.
std::vector<ScannedFace> ReadFaces(const std::string& path) {
    std::vector<ScannedFace> faces;
    std::lock_guard lock(FreeTypeLibrary::Mutex());
    FT_Face face = nullptr;
    // Index -1 opens no particular face and only serves to read how many the file holds.
    if (FT_New_Face(FreeTypeLibrary::Get(), path.c_str(), -1, &face)) return faces;
    const FT_Long count = face->num_faces;
    FT_Done_Face(face);
    for (FT_Long index = 0; index < count; ++index) {
        // A face that fails to open is skipped, and the others keep their true index in the file.
        if (FT_New_Face(FreeTypeLibrary::Get(), path.c_str(), index, &face)) continue;
        ScannedFace scanned;
        scanned.family = face->family_name ? face->family_name : "";
        scanned.style = face->style_name ? face->style_name : "";
        scanned.bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
        scanned.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        scanned.color = FT_HAS_COLOR(face);
        scanned.location = FontFileLocation(path, static_cast<int>(index));
        // The names were copied into strings, so they survive closing the face on the next line.
        faces.push_back(std::move(scanned));
        FT_Done_Face(face);
    }
    return faces;
}

// Scans a folder tree once and returns the stored list from then on, so fonts installed later are
// not seen. Entries are never erased and map nodes do not move, so the reference, and pointers
// into the list, stay valid after the lock is gone.
const std::vector<ScannedFace>& ScanFolder(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::vector<ScannedFace>> scans;
    // Held during the scan, so a second caller waits for the result instead of repeating the work.
    // ReadFaces takes the FreeType mutex inside it; code that holds that mutex must not call in
    // here.
    std::lock_guard lock(mutex);
    if (auto found = scans.find(folder); found != scans.end()) return found->second;
    std::vector<ScannedFace> faces;
    std::error_code error;
    // A folder that does not exist sets the error, the loop never starts and an empty list is
    // stored.
    std::filesystem::recursive_directory_iterator walk(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && walk != std::filesystem::recursive_directory_iterator(); walk.increment(error)) {
        // A failed type check skips this entry only: the increment sets the error anew before the
        // loop tests it.
        if (!walk->is_regular_file(error) || !IsFontFile(walk->path())) continue;
        for (auto& face : ReadFaces(walk->path().string())) faces.push_back(std::move(face));
    }
    // Walk order is the file system's; sorting keeps the choice among equal faces stable.
    std::sort(faces.begin(), faces.end(), [](const ScannedFace& a, const ScannedFace& b) {
        return std::tie(a.location.path, a.location.faceIndex) < std::tie(b.location.path, b.location.faceIndex);
    });
    return scans.emplace(folder, std::move(faces)).first->second;
}

// The style names that FindInFolder prefers when several faces share the same bold and italic
// flags.
std::string_view PlainStyleName(bool bold, bool italic) {
    if (bold && italic) return "Bold Italic";
    if (bold) return "Bold";
    if (italic) return "Italic";
    return "Regular";
}

// Guards fontconfig's shared configuration. It is not recursive, so a function that locks it must
// not call another that does.
std::mutex& FontconfigMutex() {
    static std::mutex mutex;
    return mutex;
}

// FcInit runs once, and a failure is remembered too: each later lookup then goes to the folder
// scan without trying again.
bool StartFontconfig() {
    static const bool started = [] {
#ifdef __SANITIZE_ADDRESS__
        // fontconfig loses a block while it parses its configuration; that is not ours to report.
        __lsan_disable();
#endif
        const bool ok = FcInit() == FcTrue;
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
        return ok;
    }();
    return started;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The best match of a pattern, with its file and face index, when fontconfig knows one.
Pattern MatchPattern(FcPattern* pattern) {
    // FcFontMatch needs both substitutions done first: the configuration's rules, then defaults
    // for what the pattern leaves open. The result is a new pattern that the caller owns.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    return Pattern(FcFontMatch(nullptr, pattern, &result));
}

std::optional<FontFileLocation> LocationOf(FcPattern* match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    // Stays 0, the first face, when the pattern carries no index.
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    return FontFileLocation(reinterpret_cast<const char*>(file), index);
}

// A font may list several family names, for instance one for each language, so values are read
// until fontconfig has no more.
bool HasFamily(FcPattern* match, std::string_view family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n)
        if (name && SameName(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

// Whether fontconfig has the family in some style; then a missing style is missing for good and
// the folders need no scan.
bool FontconfigKnows(std::string_view family) {
    std::lock_guard lock(FontconfigMutex());
    if (!StartFontconfig()) return false;
    Pattern pattern(FcPatternCreate());
    // A string_view need not end in a null byte, which fontconfig's C strings require.
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    Pattern match = MatchPattern(pattern.get());
    return match && HasFamily(match.get(), family);
}

}  // namespace

std::optional<FontFileLocation> FontLocator::Find(std::string_view family, bool bold, bool italic) {
    if (auto found = FindWithFontconfig(family, bold, italic)) return found;
    // For a family installed only in regular, a request for bold is turned down by the first
    // lookup and stops here, without a scan.
    if (FontconfigKnows(family)) return std::nullopt;
    // The first folder with a match wins, so the order of SystemFontFolders is the order of
    // preference.
    for (const auto& folder : SystemFontFolders())
        if (auto found = FindInFolder(folder, family, bold, italic)) return found;
    return std::nullopt;
}

std::optional<FontFileLocation> FontLocator::FindWithFontconfig(std::string_view family, bool bold, bool italic) {
    std::lock_guard lock(FontconfigMutex());
    if (!StartFontconfig()) return std::nullopt;
    Pattern pattern(FcPatternCreate());
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    Pattern match = MatchPattern(pattern.get());
    // fontconfig always answers with something; only the family asked for, in the style asked for, counts.
    if (!match || !HasFamily(match.get(), family)) return std::nullopt;
    // A match that names no weight or slant counts as regular and upright.
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
    // Demibold and heavier count as bold, and any slant but roman as italic. Asked for plain text,
    // a medium face passes; asked for bold, it is refused, so the caller never gets a face of the
    // wrong style.
    if ((weight >= FC_WEIGHT_DEMIBOLD) != bold || (slant != FC_SLANT_ROMAN) != italic) return std::nullopt;
    return LocationOf(match.get());
}

std::optional<FontFileLocation> FontLocator::FindInFolder(const std::filesystem::path& folder,
                                                          std::string_view family, bool bold, bool italic) {
    // Points into the stored scan, which outlives this call.
    const ScannedFace* best = nullptr;
    for (const auto& face : ScanFolder(folder)) {
        if (!SameName(face.family, family) || face.bold != bold || face.italic != italic) continue;
        // Among several weights without the bold flag (Light, Medium, ...), the plain one.
        if (!best || (SameName(face.style, PlainStyleName(bold, italic)) &&
                      !SameName(best->style, PlainStyleName(bold, italic))))
            best = &face;
    }
    if (!best) return std::nullopt;
    return best->location;
}

// When fontconfig runs its answer is final, even if it is none; the folders are searched only when
// it cannot start. The inner block releases the fontconfig mutex before that slower scan.
std::optional<FontFileLocation> FontLocator::FindColorEmoji() {
    {
        std::lock_guard lock(FontconfigMutex());
        if (StartFontconfig()) {
            Pattern pattern(FcPatternCreate());
            FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
            FcPatternAddBool(pattern.get(), FC_COLOR, FcTrue);
            Pattern match = MatchPattern(pattern.get());
            FcBool color = FcFalse;
            // The colour request is only a preference in the match, so the result must be checked
            // for it.
            if (match && FcPatternGetBool(match.get(), FC_COLOR, 0, &color) == FcResultMatch && color == FcTrue)
                return LocationOf(match.get());
            return std::nullopt;
        }
    }
    for (const auto& folder : SystemFontFolders()) {
        for (const auto& face : ScanFolder(folder))
            if (face.color && face.family.find("Emoji") != std::string::npos) return face.location;
    }
    return std::nullopt;
}

// Reads the file anew on each call and throws IOException when it is missing or holds no readable
// face.
FontFileLocation FontLocator::FaceInFile(const std::string& path, std::string_view family) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        throw IOException("The font file \"" + path + "\" does not exist.");
    const auto faces = ReadFaces(path);
    if (faces.empty()) throw IOException("The file \"" + path + "\" is not a font FreeType can read.");
    const ScannedFace* best = nullptr;
    for (const auto& face : faces) {
        if (!SameName(face.family, family)) continue;
        // The first face of the family is taken, then replaced once by a face that is neither bold
        // nor italic: Bold, Regular gives Regular.
        if (!best || (!face.bold && !face.italic && (best->bold || best->italic))) best = &face;
    }
    // A file whose family has another name still counts, through its first face.
    return best ? best->location : faces.front().location;
}

std::vector<std::filesystem::path> FontLocator::SystemFontFolders() {
    std::vector<std::filesystem::path> folders{"/usr/share/fonts", "/usr/local/share/fonts"};
    // With HOME empty the path would become relative to the working directory, so the folder is
    // left out.
    if (const char* home = std::getenv("HOME"); home && *home)
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
    return folders;
}

namespace {

// The dot is kept: "Title.OTF" gives ".otf", and a name without an extension gives an empty
// string.
std::string LowerExtensionFontLocator(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Accepts a single file name only, so that joining it to the folder adds no further path steps.
bool IsResourceFontName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The explicit length of 3 brings the null byte into the set; without it the literal would end
    // before that byte.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

}  // namespace

std::optional<FontFileLocation> FontLocator::FindResourceFont(std::string_view name) {
    if (!IsResourceFontName(name)) return std::nullopt;
    const std::filesystem::path folder = Resources::root() / "Fonts";
    // The order decides when one name exists with several extensions: .ttf comes before .otf, and
    // .otf before .ttc.
    for (const char* extension : {".ttf", ".otf", ".ttc"}) {
        const std::filesystem::path path = folder / (std::string(name) + extension);
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) continue;
        try {
            return FaceInFile(path.string(), name);
        } catch (const IOException&) {
            // An unreadable file does not hide an installed family of the same name.
        }
    }
    // Reached when no file of that name exists or none could be read; only the upright, regular
    // face of the installed family is asked for.
    return Find(name, false, false);
}

// Goes by extension and opens no file, so the list may hold files FreeType cannot read. Nothing is
// stored; each call walks the folders again.
std::vector<std::string> FontLocator::ListSystemFontFiles() {
    std::vector<std::string> files;
    for (const auto& folder : SystemFontFolders()) {
        std::vector<std::string> found;
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            // Kept apart from the walk's own error, so an entry whose type cannot be read is just
            // passed over.
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            const std::string extension = LowerExtensionFontLocator(it->path());
            if (extension == ".ttf" || extension == ".otf" || extension == ".ttc") found.push_back(it->path().string());
        }
        // Sorted within each folder, while the folders keep their own order in the result.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

}  // namespace Engine
