#pragma once

// Pieces the contentpack commands share.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SecureString.h"

namespace ContentPack {

// A refused source or bad arguments: one line on stderr, exit 2.
struct Refused {
    std::string message;
};

// The password in the environment variable `variable`; Refused when it is unset or empty.
std::shared_ptr<const Brivel::SecureString> PasswordFromEnvironment(const std::string& variable);

// The whole file, refused when it is missing, not a regular file or longer than `cap`.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::uint64_t cap);
// Writes the file, creating its folders; Refused when that fails.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A platform folder name: one path segment of A-Z a-z 0-9 _ . -, not "." or "..".
bool IsPlatformFolderName(std::string_view name);

// "-" for an empty value; items joined with "," (or "-" for none).
std::string OrDash(std::string_view value);
std::string JoinOrDash(const std::vector<std::string>& items);

int Build(const std::vector<std::string_view>& args);

}  // namespace ContentPack
