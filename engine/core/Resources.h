#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A built-in resource file's contents.
class TextAsset {
public:
    TextAsset(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}

    // The file name without its extension ("ServerList").
    const std::string& name() const { return name_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The bytes as UTF-8 text, without a leading byte-order mark.
    std::string text() const;

private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

// The app's built-in resources, reached by '/'-separated paths without extension
// ("Config/ServerList"). A path names the first existing regular file of <root>/<path>, then
// <root>/<path> with .json, .txt, .csv, .bytes, .png, .jpg appended, in that order.
//
// The root is $PLUMETTA_RESOURCES, else "resources" beside the program, else
// "../../resources" from the program's folder (build/bin/x finds the source tree's folder).
class Resources {
public:
    // Nothing when no file matches. A path that is empty, absolute, or holds "..", ".", empty
    // segments, backslashes or NUL is refused with a warning, as is a file over 256 MiB; no path
    // reaches outside the root. Any thread.
    static std::optional<TextAsset> Load(std::string_view path);

    static std::filesystem::path root();
    // Test hook, main thread only; an empty path goes back to the usual root.
    static void SetRoot(const std::filesystem::path& path);
};

}  // namespace Engine
