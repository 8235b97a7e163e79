/*
 * Finds a resource file below a root folder and reads it whole into memory. Load checks the path's
 * text, joins it to root(), then puts the exact name and, if needed, the name with each extension
 * through Existing, which resolves links before accepting a file; ReadFile loads the one found.
 * Refused paths and failed reads log a warning and give nothing, while a plain miss gives nothing
 * silently. The root override is shared between threads under a mutex.
 */
#include "engine/core/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <mutex>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

// Tried in this order, so with both a.json and a.txt present, "a" loads a.json.
constexpr std::string_view Extensions[] = {".json", ".txt", ".csv", ".bytes", ".png", ".jpg"};
constexpr std::uintmax_t MaxResourceBytes = std::uintmax_t{256} << 20;

struct ResourcesState {
    std::mutex mutex;
    // Empty means no override is set; read and written only under the mutex.
    fs::path rootOverride;
};

ResourcesState& ResourceFolder() {
    static ResourcesState state;
    return state;
}

// Worked out once, on the first call, so a later change of the current directory does not move it,
// even when the link could not be read and that directory was taken instead.
const fs::path& ProgramFolder() {
    static const fs::path folder = [] {
        std::error_code error;
        fs::path exe = fs::read_symlink("/proc/self/exe", error);
        return error ? fs::current_path(error) : exe.parent_path();
    }();
    return folder;
}

fs::path DefaultRoot() {
    if (const char* env = std::getenv("PLUMETTA_RESOURCES"); env && *env) return fs::absolute(env);
    std::error_code error;
    fs::path beside = ProgramFolder() / "resources";
    if (fs::is_directory(beside, error)) return beside;
    // Collapses the ".." parts as text: /src/build/bin gives /src/resources.
    fs::path sourceTree = (ProgramFolder() / ".." / ".." / "resources").lexically_normal();
    if (fs::is_directory(sourceTree, error)) return sourceTree;
    // Neither folder exists, so lookups below this path simply find nothing.
    return beside;
}

// Printable form of a refused path for the log.
std::string Quoted(std::string_view path) {
    std::string text = "\"";
    for (char c : path) {
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed and be escaped like control characters.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0x0F];
        } else {
            text += c;
        }
    }
    return text + "\"";
}

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // "<=" gives a trailing slash its turn: in "a/" the last segment starts at 2, the size, and is
    // empty, so the path is refused.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        auto segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// The file when it is a regular file inside the root, also after following links.
std::optional<fs::path> Existing(const fs::path& root, const fs::path& candidate) {
    std::error_code error;
    if (!fs::is_regular_file(candidate, error)) return std::nullopt;
    const fs::path realRoot = fs::canonical(root, error);
    if (error) return std::nullopt;
    const fs::path realFile = fs::canonical(candidate, error);
    if (error) return std::nullopt;
    // Compares whole path components, so /a/res2/x does not count as inside /a/res, as it would in
    // a plain string prefix test.
    auto [rootEnd, fileAt] = std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
    if (rootEnd != realRoot.end()) return std::nullopt;
    return candidate;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const fs::path& file, std::string_view path) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) {
        Debug::LogWarning("Resource " + Quoted(path) + " cannot be read: " + error.message());
        return std::nullopt;
    }
    if (size > MaxResourceBytes) {
        Debug::LogWarning("Resource " + Quoted(path) + " is larger than 256 MiB; it is not loaded.");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank after its size was taken fails here instead of leaving zeros at the end;
    // an empty file reads zero bytes and succeeds.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Debug::LogWarning("Resource " + Quoted(path) + " cannot be read.");
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::string TextAsset::text() const {
    std::string_view view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
    if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
    return std::string(view);
}

fs::path Resources::root() {
    {
        auto& state = ResourceFolder();
        std::lock_guard lock(state.mutex);
        if (!state.rootOverride.empty()) return state.rootOverride;
    }
    return DefaultRoot();
}

void Resources::SetRoot(const fs::path& path) {
    auto& state = ResourceFolder();
    std::lock_guard lock(state.mutex);
    state.rootOverride = path.empty() ? fs::path() : fs::absolute(path);
}

std::optional<TextAsset> Resources::Load(std::string_view path) {
    if (!IsSafeResourcePath(path)) {
        Debug::LogWarning("Resource path " + Quoted(path) + " is refused: it must be a relative '/'-separated path.");
        return std::nullopt;
    }
    const fs::path base = root();
    const fs::path exact = base / fs::path(std::string(path));

    // The asset's name drops the extension, whether the path named it or it was found by trying.
    std::optional<fs::path> found = Existing(base, exact);
    std::string name = exact.stem().string();
    for (auto extension = std::begin(Extensions); !found && extension != std::end(Extensions); ++extension) {
        found = Existing(base, fs::path(exact.string() + std::string(*extension)));
        // The extension was added here, so the whole file name is kept: "map.v2" found as
        // map.v2.json is named "map.v2", not "map".
        name = exact.filename().string();
    }
    if (!found) return std::nullopt;

    auto bytes = ReadFile(*found, path);
    if (!bytes) return std::nullopt;
    return TextAsset(std::move(name), std::move(*bytes));
}

}  // namespace Engine
