/*
 * Encodes the current screen picture as PNG in memory, then puts it on disk through a temporary
 * file and a rename, so a failed write leaves an earlier file at the target as it was.
 */
#include "engine/render/Screenshot.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Texture2D.h"

namespace Engine {

std::shared_ptr<Texture2D> Screenshot::CaptureAsTexture() { return ScreenBuffer::Capture(); }

bool Screenshot::WritePng(const std::string& path) {
    auto capture = CaptureAsTexture();
    std::vector<std::uint8_t> png = capture->EncodeToPNG();
    // The encoded bytes live in their own vector, so the captured texture is done with, whether or
    // not encoding worked.
    Object::DestroyImmediate(capture.get());
    if (png.empty()) {
        Debug::LogError("Screenshot: the screen could not be encoded.");
        return false;
    }
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // Appends to the whole name: shot.png becomes shot.png.tmp in the same directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing flushes, so the single test below catches a failed open, write or flush, and the
        // file is closed before the rename.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            Debug::LogError("Screenshot: cannot write " + path + ".");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        Debug::LogError("Screenshot: cannot write " + path + ".");
        return false;
    }
    return true;
}

}  // namespace Engine
