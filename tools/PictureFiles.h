#pragma once

// Pictures read from and written to files by the picture tools, with the one line an unusable
// file gets.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/utility/graphics/TextureUtility.h"
#include "engine/core/Debug.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"

namespace PictureFiles {

// An input or output that cannot be used.
struct FileError {
    std::string message;
};

// The last warning the decoding logged, for the line an unreadable input gets.
inline std::string& LastWarning() {
    static std::string warning;
    return warning;
}

// Keeps the warnings for LastWarning; everything else is logged as usual.
inline void KeepDecodeWarnings() {
    Engine::Debug::SetLogHandler([](Engine::LogType type, const std::string& message, const Engine::Object*) {
        if (type == Engine::LogType::Warning)
            LastWarning() = message;
        else
            Engine::Debug::DefaultLogHandler(type, message, nullptr);
    });
}

inline std::shared_ptr<Engine::Texture2D> ReadPicture(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) throw FileError{path + ": " + error.message()};
    if (size > Engine::ImageCodec::MaxEncodedBytes) throw FileError{path + ": the file is too large to be a picture"};
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw FileError{path + ": cannot be read"};
    LastWarning().clear();
    auto texture = App::Scripts::Utility::TextureUtility::LoadTextureFromBytes(bytes);
    if (!texture) throw FileError{path + ": " + (LastWarning().empty() ? "not a picture" : LastWarning())};
    return texture;
}

// As a PNG.
inline void WritePicture(const Engine::Texture2D& texture, const std::string& path) {
    const std::vector<std::uint8_t> bytes = texture.EncodeToPNG();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (bytes.empty() ||
        !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !out.flush())
        throw FileError{"cannot write " + path};
}

}  // namespace PictureFiles
