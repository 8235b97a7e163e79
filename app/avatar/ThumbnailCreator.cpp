#include "app/avatar/ThumbnailCreator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/user/UserSubModels.h"
#include "engine/core/Exceptions.h"
#include "engine/render/ImageCodec.h"
#include "engine/tasks/Tasks.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextRenderer.h"

namespace Tamsine {
namespace {

std::uint8_t ChannelOfThumbnail(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ThumbnailCreator::ThumbnailConfig ThumbnailCreator::ConfigOf(ThumbnailType type) {
    switch (type) {
        case ThumbnailType::Body: return {512, 640};
        case ThumbnailType::Head: return {256, 256};
        case ThumbnailType::Avatar: return {1024, 1024};
        default: throw Engine::ArgumentException("The thumbnail type has no size.", "thumbType");
    }
}

ThumbnailCreator::CreateParameter ThumbnailCreator::CreateParameter::CreateFromAvatarData(
    const ClientUser::AvatarData& avatarData) {
    CreateParameter parameter;
    for (const auto& item : avatarData.FashionInfo().EquippedItems()) parameter.ItemIds.push_back(item.id());
    return parameter;
}

ThumbnailCreator::ThumbnailCreator(bool isSelf) : isSelf_(isSelf) {}

ThumbnailCreator::~ThumbnailCreator() { Dispose(); }

void ThumbnailCreator::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    cts_.Cancel();
}

Engine::Task<std::optional<std::vector<std::uint8_t>>> ThumbnailCreator::CreateSingleThumbnailAsync(
    CreateParameter parameter, ThumbnailType thumbType, ImageType imageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    const auto config = ConfigOf(thumbType);
    // The creator may be gone when the frame has passed: keep what the check needs.
    const auto own = cts_.Token();
    if (own.IsCancellationRequested() || cancellationToken.IsCancellationRequested()) co_return std::nullopt;
    // The shot waits a frame, as a dressed rig does; a cancellation meanwhile is no error.
    Engine::Task<void> waiting = Engine::Tasks::NextFrame();
    co_await waiting;
    if (own.IsCancellationRequested() || cancellationToken.IsCancellationRequested()) co_return std::nullopt;

    Engine::TextImage image(config.Width, config.Height,
                            Engine::Color32(ChannelOfThumbnail(bgColor.r), ChannelOfThumbnail(bgColor.g),
                                            ChannelOfThumbnail(bgColor.b), ChannelOfThumbnail(bgColor.a)));
    std::string text;
    for (const auto& id : parameter.ItemIds) {
        if (!text.empty()) text += '\n';
        text += id;
    }
    if (!text.empty()) {
        Engine::TextGenerationSettings settings;
        settings.fontSize = std::max(12, config.Width / 16);
        settings.color = Engine::Color(0.1f, 0.1f, 0.1f, 1.0f);
        settings.textAnchor = Engine::TextAnchor::MiddleCenter;
        // Item ids are data, not markup.
        settings.richText = false;
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = 6;
        settings.resizeTextMaxSize = settings.fontSize;
        settings.generationExtents =
            Engine::Vector2(static_cast<float>(config.Width) - 16.0f, static_cast<float>(config.Height) - 16.0f);
        const auto layout = Engine::TextGenerator::Generate(text, settings);
        Engine::TextRenderer::Render(layout, image, Engine::Vector2Int(8, 8));
    }

    std::vector<std::uint8_t> rgba;
    rgba.reserve(image.pixels().size() * 4);
    for (const auto& pixel : image.pixels()) {
        rgba.push_back(pixel.r);
        rgba.push_back(pixel.g);
        rgba.push_back(pixel.b);
        rgba.push_back(pixel.a);
    }
    std::vector<std::uint8_t> file;
    std::string error;
    const bool encoded = imageType == ImageType::Jpg
                             ? Engine::ImageCodec::EncodeJpeg(rgba, config.Width, config.Height, JpegQuality, file, error)
                             : Engine::ImageCodec::EncodePng(rgba, config.Width, config.Height, true, file, error);
    if (!encoded) throw Engine::InvalidOperationException("The thumbnail could not be encoded: " + error);
    co_return file;
}

}  // namespace Tamsine
