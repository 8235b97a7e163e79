#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The files of the local stand-ins for the phone's outside services (identity provider, analytics,
// attribution): all owner-only, in <persistent data>/platform.
namespace Engine::Platform::StandInFiles {

// <persistent data>/platform, created 0700 on first use. Main thread (it reads the data folder).
std::filesystem::path Folder();

// Creates the folder and any missing parents, each 0700; IOException when it cannot.
void CreateOwnerOnlyFolder(const std::filesystem::path& folder);

// Replaces the file with `contents` in one step: a 0600 temporary beside it, synced and renamed
// over it. IOException when it cannot; the old file then stays as it was.
void WriteAtomically(const std::filesystem::path& file, std::string_view contents);

// The file's contents; nothing when it does not exist. IOException when it cannot be read or is
// larger than `maxBytes`.
std::optional<std::string> Read(const std::filesystem::path& file, std::uintmax_t maxBytes);

// Appends the lines (each followed by a line break) to the file, creating it 0600. A link in the
// file's place is refused. IOException when it cannot.
void AppendLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace Engine::Platform::StandInFiles
