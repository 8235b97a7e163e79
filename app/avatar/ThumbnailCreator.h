#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/coord/ClientAvatarPosition.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/coord/FaceParam.h"
#include "app/coord/PostBlurOptionData.h"
#include "app/coord/PostFilterOptionData.h"
#include "app/define/LayerDefine.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/item_enum.pb.h"
#include "proto/useritem.pb.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::ClientUser {
class IReadOnlyAvatarData;
}

namespace Tamsine::SaveData {
struct CoordRoomDraftData;
}

namespace Tamsine::Post {
class PostAtelier;
}

namespace Tamsine {

// Renders avatars offscreen through a post picture rig of its own and hands back a texture or an
// encoded image: the head, the body and the whole avatar at fixed sizes, and the full picture of a
// post (avatars in their room with decorations). The rig is made by the first request and reused.
// One request at a time per creator; main thread.
class ThumbnailCreator {
public:
    enum class ThumbnailType { None = 0, Body = 1, Head = 2, Avatar = 3 };
    enum class ImageType { Png = 0, Jpg = 1 };
    static constexpr int JpegQuality = 75;
    // Stickers beyond this are left out of a full picture (posts come from other users).
    static constexpr std::size_t MaxDecoItems = 64;

    struct ThumbnailConfig {
        int Width = 0;
        int Height = 0;
        // One entry per avatar slot, in rig units.
        std::vector<Engine::Vector2> Positions;
        std::vector<float> Scales;
    };
    // Body, Head and Avatar; None has no entry.
    static const std::map<ThumbnailType, ThumbnailConfig>& ThumbnailConfigs();
    // ArgumentException for None (or any type without a configuration).
    static const ThumbnailConfig& ConfigOf(ThumbnailType type);

    // One avatar to render. An empty id list shows no body for it.
    struct CreateParameter {
        std::vector<std::string> ItemIds;
        Coord::FaceParam FaceParam;
        Coord::ClientAvatarPosition ClientAvatarPosition;

        CreateParameter() = default;
        CreateParameter(std::vector<std::string> itemIds, const Coord::FaceParam& faceParam,
                        const Coord::ClientAvatarPosition& clientAvatarPosition);
        // The face values from the first item of each face category, the ids of all items in order.
        CreateParameter(std::span<const Coord::ClientEquippedItem> equippedItems,
                        const Coord::ClientAvatarPosition& clientAvatarPosition);

        // The avatar's worn items; the default position when none is given.
        static CreateParameter CreateFromAvatarData(
            const ClientUser::IReadOnlyAvatarData& avatarData,
            const std::optional<Coord::ClientAvatarPosition>& clientAvatarPosition = std::nullopt);
        static CreateParameter CreateFromProtoEquippedItems(std::span<const pb::EquippedItem> equippedItems);

        void SetAvatarPositionToDefault();

        // The ids in order and the face values; the position takes no part. An in-memory key only.
        std::size_t GetHashCode() const;
        friend bool operator==(const CreateParameter& a, const CreateParameter& b) {
            return a.ItemIds == b.ItemIds && a.FaceParam == b.FaceParam;
        }
    };

    // The room of a full picture.
    struct CreateRoomParameter {
        // Empty: no room.
        std::vector<std::string> ItemIds;
        Coord::PostBlurOptionData PostBlurOptionData;
        Coord::PostFilterOptionData PostFilterOptionData;
        std::vector<LayerDefine::LayerType> HideRoomLayerTypes;

        CreateRoomParameter() = default;
        CreateRoomParameter(std::vector<std::string> itemIds, const Coord::PostBlurOptionData& postBlurOptionData,
                            const Coord::PostFilterOptionData& postFilterOptionData,
                            std::optional<std::vector<LayerDefine::LayerType>> hideRoomLayerTypes = std::nullopt);
        // The draft's room ids, blur and filter; no hidden layers.
        explicit CreateRoomParameter(const SaveData::CoordRoomDraftData& roomDraftData);
    };

    using TexturePtr = std::shared_ptr<Engine::Texture2D>;
    using Bytes = std::vector<std::uint8_t>;

    explicit ThumbnailCreator(bool isSelf);
    ~ThumbnailCreator();
    ThumbnailCreator(const ThumbnailCreator&) = delete;
    ThumbnailCreator& operator=(const ThumbnailCreator&) = delete;

    // A readable RGBA texture of the type's size, or null when cancelled. `imageType` is not used.
    // ArgumentException for a type without a configuration or more shown bodies than it has slots.
    Engine::Task<TexturePtr> CreateThumbnailTextureAsync(std::vector<CreateParameter> parameters,
                                                         ThumbnailType thumbType, ImageType imageType,
                                                         Engine::Color bgColor,
                                                         Engine::CancellationToken cancellationToken = {});
    // The texture above as JPEG (quality 75) for Jpg, PNG otherwise; nothing when no texture came.
    Engine::Task<std::optional<Bytes>> CreateThumbnailAsync(std::vector<CreateParameter> parameters,
                                                            ThumbnailType thumbType, ImageType imageType,
                                                            Engine::Color bgColor,
                                                            Engine::CancellationToken cancellationToken = {});
    Engine::Task<std::optional<Bytes>> CreateSingleThumbnailAsync(CreateParameter parameter, ThumbnailType thumbType,
                                                                  ImageType imageType, Engine::Color bgColor,
                                                                  Engine::CancellationToken cancellationToken = {});
    // The encoded picture decoded again at the type's size: Png keeps transparency, Jpg does not.
    // Null when no bytes came (a cancelled request).
    Engine::Task<TexturePtr> CreateSingleThumbnailTextureAsync(CreateParameter parameter, ThumbnailType thumbType,
                                                               ImageType imageType, Engine::Color bgColor,
                                                               Engine::CancellationToken cancellationToken = {});
    // The full picture at the rig's render-texture size, or null when cancelled. Only decorations of
    // `targetDecoItemTypes` are drawn (GIF and balloon stickers when none are given).
    Engine::Task<TexturePtr> CreateBodyWithRoomThumbnailTextureAsync(
        std::vector<CreateParameter> parameters, CreateRoomParameter roomParameter,
        std::vector<Coord::ClientEquippedItem> decoItems, Engine::CancellationToken cancellationToken = {},
        std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes = std::nullopt);

    // Ends every request in progress (with null) and disposes the rig.
    void Dispose();

    // The rig, absent until the first request made it (and after Dispose).
    Post::PostAtelier* Atelier() const;
    // Frames waited between dressing and the shot by the last request that shot.
    int LastFramesWaited() const;
    // The cameras' local position of the last shot.
    Engine::Vector3 LastCameraPosition() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Tamsine

template <>
struct std::hash<Tamsine::ThumbnailCreator::CreateParameter> {
    std::size_t operator()(const Tamsine::ThumbnailCreator::CreateParameter& parameter) const noexcept {
        return parameter.GetHashCode();
    }
};
