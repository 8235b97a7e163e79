#include "engine/platform/StandInFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"

namespace fs = std::filesystem;

namespace Engine::Platform::StandInFiles {
namespace {

std::string StandInErrnoText() { return std::strerror(errno); }

void StandInWriteWhole(int fd, std::string_view bytes, const fs::path& file) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IOException("Cannot write " + file.string() + ": " + StandInErrnoText());
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace

fs::path Folder() {
    const fs::path folder = Paths::persistentDataPath() / "platform";
    CreateOwnerOnlyFolder(folder);
    return folder;
}

void CreateOwnerOnlyFolder(const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code error;
    if (fs::is_directory(folder, error)) return;
    CreateOwnerOnlyFolder(folder.parent_path());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw IOException("Cannot create folder " + folder.string() + ": " + StandInErrnoText());
    if (!fs::is_directory(folder, error)) throw IOException("Cannot create folder " + folder.string());
}

void WriteAtomically(const fs::path& file, std::string_view contents) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    CreateOwnerOnlyFolder(folder);
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) throw IOException("Cannot write " + file.string() + ": " + StandInErrnoText());
    try {
        StandInWriteWhole(fd, contents, file);
        if (::fsync(fd) != 0) throw IOException("Cannot write " + file.string() + ": " + StandInErrnoText());
        if (::rename(temp.c_str(), file.c_str()) != 0)
            throw IOException("Cannot store " + file.string() + ": " + StandInErrnoText());
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    ::close(fd);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<std::string> Read(const fs::path& file, std::uintmax_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw IOException("Cannot read " + file.string() + ": " + StandInErrnoText());
    }
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = StandInErrnoText();
            ::close(fd);
            throw IOException("Cannot read " + file.string() + ": " + reason);
        }
        if (n == 0) break;
        if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            throw IOException(file.string() + " is larger than " + std::to_string(maxBytes) + " bytes.");
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return contents;
}

void AppendLines(const fs::path& file, const std::vector<std::string>& lines) {
    CreateOwnerOnlyFolder(file.parent_path());
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw IOException("Cannot append to " + file.string() + ": " + StandInErrnoText());
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    try {
        StandInWriteWhole(fd, text, file);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

}  // namespace Engine::Platform::StandInFiles
