/*
 * Does the file, password and text work that the contentpack commands share. Files are read and
 * written whole, and a failure leaves as a Refused with a one-line message, which a caller may
 * turn into its own error. The functions keep no state between calls.
 */
#include "tools/contentpack/ContentPackSupport.h"

#include <cstdlib>
#include <fstream>

#include "framework/core/SecureStringExtension.h"

namespace ContentPack {

std::shared_ptr<const Brivel::SecureString> PasswordFromEnvironment(const std::string& variable) {
    const char* value = std::getenv(variable.c_str());
    if (!value || !*value) throw Refused{"the password variable " + variable + " is not set"};
    auto secret = std::make_shared<Brivel::SecureString>();
    Brivel::SecureStringExtension::Set(*secret, value);
    return secret;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::uint64_t cap) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) throw Refused{path.string() + " is not a file"};
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw Refused{"cannot read " + path.string()};
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > cap) throw Refused{path.string() + " is larger than " + std::to_string(cap) + " bytes"};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that has become shorter since its size was taken fails here instead of giving a
    // partly filled buffer.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Refused{"cannot read " + path.string()};
    return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test after it also sees a late error such as
    // a full disk. A folder that could not be made shows up there too, as the file does not open.
    out.close();
    if (!out) throw Refused{"cannot write " + path.string()};
}

// Without a slash the name cannot lead out of its folder: android-1.0 passes, a/b does not.
bool IsPlatformFolderName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                             c == '.' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::string OrDash(std::string_view value) { return value.empty() ? std::string("-") : std::string(value); }

std::string JoinOrDash(const std::vector<std::string>& items) {
    if (items.empty()) return "-";
    std::string joined;
    for (const auto& item : items) {
        if (!joined.empty()) joined += ',';
        joined += item;
    }
    return joined;
}

}  // namespace ContentPack
