#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

namespace Tamsine::ClientUser {
class AvatarData;
}

namespace Tamsine {

// Renders avatar thumbnails offscreen and hands them back encoded. Until the avatar rig comes, a
// thumbnail is the type's size on the background colour with the avatar's worn item ids written
// on it. One request at a time per creator; main thread.
class ThumbnailCreator {
public:
    enum class ThumbnailType { None = 0, Body = 1, Head = 2, Avatar = 3 };
    enum class ImageType { Png = 0, Jpg = 1 };
    static constexpr int JpegQuality = 75;

    struct ThumbnailConfig {
        int Width = 0;
        int Height = 0;
    };
    // ArgumentException for None (or any type without a size).
    static ThumbnailConfig ConfigOf(ThumbnailType type);

    // One avatar to render.
    struct CreateParameter {
        std::vector<std::string> ItemIds;

        // The avatar's worn items, in order.
        static CreateParameter CreateFromAvatarData(const ClientUser::AvatarData& avatarData);
    };

    explicit ThumbnailCreator(bool isSelf);
    ~ThumbnailCreator();
    ThumbnailCreator(const ThumbnailCreator&) = delete;
    ThumbnailCreator& operator=(const ThumbnailCreator&) = delete;

    // The picture as PNG (with its alpha) or JPEG; nothing when the request or the creator was
    // cancelled first. ArgumentException for a type without a size.
    Engine::Task<std::optional<std::vector<std::uint8_t>>> CreateSingleThumbnailAsync(
        CreateParameter parameter, ThumbnailType thumbType, ImageType imageType, Engine::Color bgColor,
        Engine::CancellationToken cancellationToken = {});

    // Cancels the requests in progress.
    void Dispose();

private:
    bool isSelf_;
    Engine::CancellationTokenSource cts_;
    bool disposed_ = false;
};

}  // namespace Tamsine
