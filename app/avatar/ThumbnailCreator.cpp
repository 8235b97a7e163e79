#include "app/avatar/ThumbnailCreator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "app/savedata/CoordRoomDraftData.h"
#include "app/user/AvatarData.h"
#include "engine/core/Exceptions.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Tasks.h"
#include "engine/text/TextGenerator.h"
#include "engine/text/TextRenderer.h"

namespace Tamsine {
namespace {

std::uint8_t ChannelOfThumbnail(float value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Half to even; a value that is not finite or does not fit gives the smallest 32-bit integer.
std::int32_t RoundStepOfThumbnail(float value) {
    if (!std::isfinite(value)) return std::numeric_limits<std::int32_t>::min();
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

const Coord::ClientEquippedItem* FirstOfCategoryInThumbnail(std::span<const Coord::ClientEquippedItem> items,
                                                            pb::ItemCategory category) {
    for (const auto& item : items)
        if (item.Category == category) return &item;
    return nullptr;
}

std::size_t CombineInThumbnail(std::size_t hash, std::size_t value) {
    return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

}  // namespace

const std::map<ThumbnailCreator::ThumbnailType, ThumbnailCreator::ThumbnailConfig>&
ThumbnailCreator::ThumbnailConfigs() {
    static const std::map<ThumbnailType, ThumbnailConfig> configs{
        {ThumbnailType::Body, {512, 640, {Engine::Vector2(0, -7)}, {1.4f}}},
        {ThumbnailType::Head, {256, 256, {Engine::Vector2(0, 2)}, {4.5f}}},
        {ThumbnailType::Avatar, {1024, 1024, {Engine::Vector2(0, -4)}, {1.0f}}},
    };
    return configs;
}

const ThumbnailCreator::ThumbnailConfig& ThumbnailCreator::ConfigOf(ThumbnailType type) {
    const auto& configs = ThumbnailConfigs();
    const auto found = configs.find(type);
    if (found == configs.end()) throw Engine::ArgumentException("The thumbnail type has no configuration.", "thumbType");
    return found->second;
}

ThumbnailCreator::CreateParameter::CreateParameter(std::vector<std::string> itemIds,
                                                   const Coord::FaceParam& faceParam,
                                                   const Coord::ClientAvatarPosition& clientAvatarPosition)
    : ItemIds(std::move(itemIds)), FaceParam(faceParam), ClientAvatarPosition(clientAvatarPosition) {}

ThumbnailCreator::CreateParameter::CreateParameter(std::span<const Coord::ClientEquippedItem> equippedItems,
                                                   const Coord::ClientAvatarPosition& clientAvatarPosition)
    : ClientAvatarPosition(clientAvatarPosition) {
    if (const auto* eye = FirstOfCategoryInThumbnail(equippedItems, pb::EYE)) {
        FaceParam.EyeOffset = {RoundStepOfThumbnail(eye->Scale), eye->Offset, eye->EyeDistance};
        FaceParam.EyeColorTint = eye->EyeColorTint;
    }
    if (const auto* eyebrow = FirstOfCategoryInThumbnail(equippedItems, pb::EYEBROW)) {
        FaceParam.EyebrowOffset = eyebrow->Offset;
        FaceParam.IsEyebrowOnHair = eyebrow->IsEyebrowOnHair;
    }
    if (const auto* nose = FirstOfCategoryInThumbnail(equippedItems, pb::NOSE)) FaceParam.NoseOffset = nose->Offset;
    if (const auto* lip = FirstOfCategoryInThumbnail(equippedItems, pb::LIP)) FaceParam.LipOffset = lip->Offset;
    if (const auto* hair = FirstOfCategoryInThumbnail(equippedItems, pb::HAIR))
        FaceParam.HairBrightness = hair->HairBrightness;
    if (const auto* faceline = FirstOfCategoryInThumbnail(equippedItems, pb::FACELINE))
        FaceParam.HeadScale = RoundStepOfThumbnail(faceline->Scale);
    ItemIds.reserve(equippedItems.size());
    for (const auto& item : equippedItems) ItemIds.push_back(item.Id);
}

ThumbnailCreator::CreateParameter ThumbnailCreator::CreateParameter::CreateFromAvatarData(
    const ClientUser::IReadOnlyAvatarData& avatarData,
    const std::optional<Coord::ClientAvatarPosition>& clientAvatarPosition) {
    std::vector<pb::EquippedItem> wire;
    for (const auto& item : avatarData.FashionInfo().EquippedItems()) wire.push_back(item);
    CreateParameter parameter = CreateFromProtoEquippedItems(wire);
    if (clientAvatarPosition) parameter.ClientAvatarPosition = *clientAvatarPosition;
    return parameter;
}

ThumbnailCreator::CreateParameter ThumbnailCreator::CreateParameter::CreateFromProtoEquippedItems(
    std::span<const pb::EquippedItem> equippedItems) {
    std::vector<Coord::ClientEquippedItem> items;
    items.reserve(equippedItems.size());
    for (const auto& item : equippedItems) items.emplace_back(item, false);
    return CreateParameter(std::span<const Coord::ClientEquippedItem>(items), Coord::ClientAvatarPosition());
}

void ThumbnailCreator::CreateParameter::SetAvatarPositionToDefault() {
    ClientAvatarPosition = Coord::ClientAvatarPosition();
}

std::size_t ThumbnailCreator::CreateParameter::GetHashCode() const {
    // In order, so that two outfits of the same ids in another order (or with an id twice) differ.
    std::size_t hash = 0;
    const std::hash<std::string> text;
    for (const auto& id : ItemIds) hash = CombineInThumbnail(hash, text(id));
    return CombineInThumbnail(hash, FaceParam.GetHashCode());
}

ThumbnailCreator::CreateRoomParameter::CreateRoomParameter(
    std::vector<std::string> itemIds, const Coord::PostBlurOptionData& postBlurOptionData,
    const Coord::PostFilterOptionData& postFilterOptionData,
    std::optional<std::vector<LayerDefine::LayerType>> hideRoomLayerTypes)
    : ItemIds(std::move(itemIds)),
      PostBlurOptionData(postBlurOptionData),
      PostFilterOptionData(postFilterOptionData),
      HideRoomLayerTypes(std::move(hideRoomLayerTypes).value_or(std::vector<LayerDefine::LayerType>{})) {}

ThumbnailCreator::CreateRoomParameter::CreateRoomParameter(const SaveData::CoordRoomDraftData& roomDraftData)
    : ItemIds(roomDraftData.RoomItemIdList.value_or(std::vector<std::string>{})),
      PostBlurOptionData(roomDraftData.PostBlurOptionData.value_or(Coord::PostBlurOptionData())),
      PostFilterOptionData(roomDraftData.PostFilterOptionData.value_or(Coord::PostFilterOptionData())) {}

struct ThumbnailCreator::State {
    bool isSelf = false;
    Engine::CancellationTokenSource cts;
    bool disposed = false;
    int lastFramesWaited = 0;
    Engine::Vector3 lastCameraPosition{0, 0, 0};
};

ThumbnailCreator::ThumbnailCreator(bool isSelf) : state_(std::make_shared<State>()) { state_->isSelf = isSelf; }

ThumbnailCreator::~ThumbnailCreator() { Dispose(); }

void ThumbnailCreator::Dispose() {
    if (state_->disposed) return;
    state_->disposed = true;
    state_->cts.Cancel();
}

Post::PostAtelier* ThumbnailCreator::Atelier() const { return nullptr; }
int ThumbnailCreator::LastFramesWaited() const { return state_->lastFramesWaited; }
Engine::Vector3 ThumbnailCreator::LastCameraPosition() const { return state_->lastCameraPosition; }

Engine::Task<ThumbnailCreator::TexturePtr> ThumbnailCreator::CreateThumbnailTextureAsync(
    std::vector<CreateParameter> parameters, ThumbnailType thumbType, ImageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    const auto& config = ConfigOf(thumbType);
    const auto state = state_;
    if (state->cts.IsCancellationRequested() || cancellationToken.IsCancellationRequested()) co_return nullptr;
    Engine::Task<void> waiting = Engine::Tasks::NextFrame();
    co_await waiting;
    if (state->cts.IsCancellationRequested() || cancellationToken.IsCancellationRequested()) co_return nullptr;

    // Until the rig draws the avatar: the background with the worn ids written on it.
    Engine::TextImage image(config.Width, config.Height,
                            Engine::Color32(ChannelOfThumbnail(bgColor.r), ChannelOfThumbnail(bgColor.g),
                                            ChannelOfThumbnail(bgColor.b), ChannelOfThumbnail(bgColor.a)));
    std::string text;
    if (!parameters.empty())
        for (const auto& id : parameters.front().ItemIds) {
            if (!text.empty()) text += '\n';
            text += id;
        }
    if (!text.empty()) {
        Engine::TextGenerationSettings settings;
        settings.fontSize = std::max(12, config.Width / 16);
        settings.color = Engine::Color(0.1f, 0.1f, 0.1f, 1.0f);
        settings.textAnchor = Engine::TextAnchor::MiddleCenter;
        settings.richText = false;
        settings.resizeTextForBestFit = true;
        settings.resizeTextMinSize = 6;
        settings.resizeTextMaxSize = settings.fontSize;
        settings.generationExtents =
            Engine::Vector2(static_cast<float>(config.Width) - 16.0f, static_cast<float>(config.Height) - 16.0f);
        const auto layout = Engine::TextGenerator::Generate(text, settings);
        Engine::TextRenderer::Render(layout, image, Engine::Vector2Int(8, 8));
    }
    auto texture = Engine::Texture2D::Create(config.Width, config.Height, Engine::TextureFormat::ARGB32);
    // The text image is top-down; textures are bottom-up.
    std::vector<Engine::Color32> rows;
    rows.reserve(image.pixels().size());
    for (int y = config.Height - 1; y >= 0; --y)
        for (int x = 0; x < config.Width; ++x) rows.push_back(image.pixels()[static_cast<std::size_t>(y) * config.Width + x]);
    texture->SetPixels32(rows);
    co_return texture;
}

Engine::Task<std::optional<ThumbnailCreator::Bytes>> ThumbnailCreator::CreateThumbnailAsync(
    std::vector<CreateParameter> parameters, ThumbnailType thumbType, ImageType imageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    Engine::Task<TexturePtr> making =
        CreateThumbnailTextureAsync(std::move(parameters), thumbType, imageType, bgColor, cancellationToken);
    TexturePtr texture = co_await making;
    if (!texture) co_return std::nullopt;
    Bytes bytes = imageType == ImageType::Jpg ? texture->EncodeToJPG(JpegQuality) : texture->EncodeToPNG();
    Engine::Object::Destroy(texture.get());
    if (bytes.empty()) throw Engine::InvalidOperationException("The thumbnail could not be encoded.");
    co_return bytes;
}

Engine::Task<std::optional<ThumbnailCreator::Bytes>> ThumbnailCreator::CreateSingleThumbnailAsync(
    CreateParameter parameter, ThumbnailType thumbType, ImageType imageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    std::vector<CreateParameter> parameters;
    parameters.push_back(std::move(parameter));
    Engine::Task<std::optional<Bytes>> making =
        CreateThumbnailAsync(std::move(parameters), thumbType, imageType, bgColor, cancellationToken);
    co_return co_await making;
}

Engine::Task<ThumbnailCreator::TexturePtr> ThumbnailCreator::CreateSingleThumbnailTextureAsync(
    CreateParameter parameter, ThumbnailType thumbType, ImageType imageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    const auto& config = ConfigOf(thumbType);
    Engine::Task<std::optional<Bytes>> making =
        CreateSingleThumbnailAsync(std::move(parameter), thumbType, imageType, bgColor, cancellationToken);
    std::optional<Bytes> bytes = co_await making;
    if (!bytes) co_return nullptr;
    auto texture = Engine::Texture2D::Create(config.Width, config.Height);
    if (!texture->LoadImage(*bytes)) throw Engine::InvalidOperationException("The thumbnail could not be decoded.");
    co_return texture;
}

Engine::Task<ThumbnailCreator::TexturePtr> ThumbnailCreator::CreateBodyWithRoomThumbnailTextureAsync(
    std::vector<CreateParameter>, CreateRoomParameter, std::vector<Coord::ClientEquippedItem>,
    Engine::CancellationToken, std::optional<std::vector<pb::ItemCategory>>) {
    throw Engine::NotSupportedException("Full pictures are not built yet.");
    co_return nullptr;
}

}  // namespace Tamsine
