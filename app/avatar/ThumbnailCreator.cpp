/*
 * Draws avatars with an offscreen rig and returns each picture as a texture or as encoded bytes. A
 * request resolves its settings, gets the shared rig, dresses it, waits for frames to pass, aims
 * the camera, shoots and copies the render texture out. The single-avatar and encoded forms are
 * layers over the same texture method, while the full post picture follows its own path with a
 * room and stickers. The rig, the cancellation source and the values of the last shot live in one
 * shared state that each running request holds. The token is tested after every wait, and a
 * cancelled request ends with null or no bytes.
 */
#include "app/avatar/ThumbnailCreator.h"
#include "app/avatar/ThumbnailRigParameters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarShaders.h"
#include "app/coord/Define.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/savedata/record/CoordRoomDraftData.h"
#include "app/user/AvatarData.h"
#include "app/utility/graphics/RenderTextureExtensions.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {
namespace {

// Half to even; a value that is not finite or does not fit gives the smallest 32-bit integer.
std::int32_t RoundStepOfThumbnail(float value) {
    // NaN and the infinities are sorted out first, because converting them to an integer is
    // undefined in C++.
    if (!std::isfinite(value)) return std::numeric_limits<std::int32_t>::min();
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The comparison below is done in
    // double because float cannot hold the largest 32-bit integer exactly.
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// The result points into the caller's items, so it is good only as long as they are. Null means
// that no item has the category; of several, the first in order wins.
const Coord::ClientEquippedItem* FirstOfCategoryInThumbnail(std::span<const Coord::ClientEquippedItem> items,
                                                            pb::ItemCategory category) {
    for (const auto& item : items)
        if (item.Category == category) return &item;
    return nullptr;
}

// The running hash is shifted and mixed into itself, so combining a and then b generally differs
// from b and then a. GetHashCode relies on this to tell orders apart.
std::size_t CombineInThumbnail(std::size_t hash, std::size_t value) {
    return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

}  // namespace

const std::map<ThumbnailCreator::ThumbnailType, ThumbnailCreator::ThumbnailConfig>&
ThumbnailCreator::ThumbnailConfigs() {
    // Built on the first call and kept until the program ends, so a request can hold a reference
    // to an entry across its waits. Each type has one position and one scale, which means one
    // place for a shown body.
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
    // None ends here, as does any value cast to the enum that has no entry in the map.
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
    // A missing category leaves the FaceParam defaults untouched. The item's scale is a float but
    // is kept as a whole step, so an eye scale of 2.5 is stored as 2.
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
    // The head scale comes from the face line item and is rounded in the same way as the eye
    // scale.
    if (const auto* faceline = FirstOfCategoryInThumbnail(equippedItems, pb::FACELINE))
        FaceParam.HeadScale = RoundStepOfThumbnail(faceline->Scale);
    ItemIds.reserve(equippedItems.size());
    // Every id is taken, including those of items whose category was already met above: with two
    // HAIR items the brightness comes from the first, yet both ids are listed. Order and repeats
    // are kept, since equality and the hash depend on them.
    for (const auto& item : equippedItems) ItemIds.push_back(item.Id);
}

ThumbnailCreator::CreateParameter ThumbnailCreator::CreateParameter::CreateFromAvatarData(
    const ClientUser::IReadOnlyAvatarData& avatarData,
    const std::optional<Coord::ClientAvatarPosition>& clientAvatarPosition) {
    // The items are gathered into a vector because the conversion takes a span, which needs
    // contiguous elements.
    std::vector<pb::EquippedItem> wire;
    for (const auto& item : avatarData.FashionInfo().EquippedItems()) wire.push_back(item);
    CreateParameter parameter = CreateFromProtoEquippedItems(wire);
    // The conversion has set the default position, so only a position that was given replaces it.
    if (clientAvatarPosition) parameter.ClientAvatarPosition = *clientAvatarPosition;
    return parameter;
}

ThumbnailCreator::CreateParameter ThumbnailCreator::CreateParameter::CreateFromProtoEquippedItems(
    std::span<const pb::EquippedItem> equippedItems) {
    std::vector<Coord::ClientEquippedItem> items;
    items.reserve(equippedItems.size());
    for (const auto& item : equippedItems) items.emplace_back(item, false);
    // The span looks at a local vector; this works because the constructor copies the ids and face
    // values before the vector goes away.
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
    // operator== compares the same two fields. A field added to one must be added to the other, or
    // equal parameters could end up with different hashes.
    return CombineInThumbnail(hash, FaceParam.GetHashCode());
}

// A missing list of layers becomes an empty one, so readers of HideRoomLayerTypes need not tell
// the two apart.
ThumbnailCreator::CreateRoomParameter::CreateRoomParameter(
    std::vector<std::string> itemIds, const Coord::PostBlurOptionData& postBlurOptionData,
    const Coord::PostFilterOptionData& postFilterOptionData,
    std::optional<std::vector<LayerDefine::LayerType>> hideRoomLayerTypes)
    : ItemIds(std::move(itemIds)),
      PostBlurOptionData(postBlurOptionData),
      PostFilterOptionData(postFilterOptionData),
      HideRoomLayerTypes(std::move(hideRoomLayerTypes).value_or(std::vector<LayerDefine::LayerType>{})) {}

// Draft fields that are not set turn into an empty id list and default blur and filter options.
ThumbnailCreator::CreateRoomParameter::CreateRoomParameter(const SaveData::CoordRoomDraftData& roomDraftData)
    : ItemIds(roomDraftData.RoomItemIdList.value_or(std::vector<std::string>{})),
      PostBlurOptionData(roomDraftData.PostBlurOptionData.value_or(Coord::PostBlurOptionData())),
      PostFilterOptionData(roomDraftData.PostFilterOptionData.value_or(Coord::PostFilterOptionData())) {}

// Held through a shared pointer by the creator and by each request that renders, so a request that
// resumes after the creator is gone still finds valid memory.
struct ThumbnailCreator::State {
    bool isSelf = false;
    std::shared_ptr<Engine::Shader> thumbnailShader;
    Engine::CancellationTokenSource cts;
    // Shared with the requests in progress: a rig disposed under them stays an object until they end.
    std::shared_ptr<Post::PostAtelier> atelier;
    // Tells a request that resumes late that the rig is no longer to be stored or cleared. It is
    // never reset, so a disposed creator stays disposed.
    bool disposed = false;
    int lastFramesWaited = 0;
    Engine::Vector3 lastCameraPosition{0, 0, 0};
};

namespace {

using AtelierPtr = std::shared_ptr<Post::PostAtelier>;

constexpr std::string_view ThumbnailShaderName = "Brivel/Shader/ColorTranslateTextureOutputPng";

// Awaits a step of the rig; a cancellation on the way is no error (the caller checks its token).
Engine::Task<void> QuietlyInThumbnail(Engine::Task<void> step) {
    try {
        co_await step;
    } catch (const Engine::OperationCanceledException&) {
    }
}

// Both the order of the stickers and the number of frames to wait depend on this test, so a
// category added here changes both.
bool IsTextKindInThumbnail(pb::ItemCategory category) {
    return category == pb::TEXT || category == pb::HASH_TAG || category == pb::BALLOON;
}

// A new rig with the image-output shader on every body; null when it cannot be made.
Engine::Task<AtelierPtr> MakeAtelierOfThumbnail(bool isSelf, std::shared_ptr<Engine::Shader> shader,
                                                Engine::CancellationToken token) {
    Engine::Task<std::unique_ptr<Post::PostAtelier>> creating = Post::PostAtelierCreator::CreateSetAsync(isSelf, token);
    std::unique_ptr<Post::PostAtelier> made = co_await creating;
    if (!made) co_return nullptr;
    // Also under a cancelled token: the next request reuses this rig and draws with it.
    made->SetAvatarShader(shader);
    co_return AtelierPtr(std::move(made));
}

// The creator's rig, made on first use and kept in `atelier`; null when it cannot be made. The
// caller holds the state these refer to for the whole await.
Engine::Task<AtelierPtr> GetAtelierOfThumbnail(AtelierPtr& atelier, const bool& disposed, bool isSelf,
                                               std::shared_ptr<Engine::Shader> shader, Engine::CancellationToken token) {
    // A kept rig is returned without waiting. The references point into the creator's state, so
    // what is read after the wait is the current value and not the one at the call.
    if (!atelier) {
        Engine::Task<AtelierPtr> making = MakeAtelierOfThumbnail(isSelf, std::move(shader), token);
        AtelierPtr made = co_await making;
        // If the creator was disposed while the rig was being built, Dispose found no rig to
        // release. It is released here instead and not stored, so the caller gets null.
        if (made && disposed) made->Dispose();
        if (made && !disposed && !atelier) atelier = std::move(made);
    }
    co_return atelier;
}

// The stickers a full picture draws: those of the target categories, texts, hashtags and balloons
// before the GIFs, at most MaxDecoItems.
std::vector<Coord::ClientEquippedItem> StickersOfThumbnail(const std::vector<Coord::ClientEquippedItem>& decoItems,
                                                          const std::vector<pb::ItemCategory>& targets) {
    std::vector<Coord::ClientEquippedItem> stickers;
    // Only membership in the targets counts: a category listed twice does not double its stickers,
    // and an empty target list keeps none.
    for (const auto& item : decoItems)
        if (std::find(targets.begin(), targets.end(), item.Category) != targets.end()) stickers.push_back(item);
    // The partition must come before the cut, so that GIFs are dropped ahead of texts. With 60
    // texts and 10 GIFs, all the texts and the first 4 GIFs stay and 6 are left out. Being stable,
    // it keeps the given order within both groups.
    std::stable_partition(stickers.begin(), stickers.end(),
                          [](const Coord::ClientEquippedItem& item) { return IsTextKindInThumbnail(item.Category); });
    if (stickers.size() > ThumbnailCreator::MaxDecoItems) {
        Engine::Debug::LogWarning("A full picture draws at most " + std::to_string(ThumbnailCreator::MaxDecoItems) +
                                  " stickers; " + std::to_string(stickers.size() - ThumbnailCreator::MaxDecoItems) +
                                  " are left out.");
        stickers.resize(ThumbnailCreator::MaxDecoItems);
    }
    return stickers;
}

// Expects the list after filtering and the cut, which limits the wait to MaxDecoItems frames.
int StickerFramesOfThumbnail(const std::vector<Coord::ClientEquippedItem>& stickers) {
    const auto texts = std::count_if(stickers.begin(), stickers.end(), [](const Coord::ClientEquippedItem& item) {
        return IsTextKindInThumbnail(item.Category);
    });
    // Five frames at least, then one per text sticker: 0 to 5 texts wait 5 frames, 6 wait 6 and 20
    // wait 20. GIFs do not add to it, so 3 balloons with 40 GIFs still wait 5.
    return texts >= 6 ? static_cast<int>(texts) : 5;
}

}  // namespace

// Constructing builds no rig; that cost falls on the first request. The shaders are registered
// before the one for the pictures is looked up by name, so keep this order.
ThumbnailCreator::ThumbnailCreator(bool isSelf) : state_(std::make_shared<State>()) {
    state_->isSelf = isSelf;
    AvatarShaders::Register();
    state_->thumbnailShader = Engine::Shader::Find(ThumbnailShaderName);
}

ThumbnailCreator::~ThumbnailCreator() { Dispose(); }

// May be called more than once: the destructor calls it again after an explicit call, and the flag
// turns the second call into nothing.
void ThumbnailCreator::Dispose() {
    auto& state = *state_;
    if (state.disposed) return;
    // The flag is raised before the cancellation, so whatever runs in answer to the cancellation
    // already sees the creator as disposed.
    state.disposed = true;
    // Requests waiting on the rig see their token first and end without touching it again.
    if (!state.cts.IsCancellationRequested()) state.cts.Cancel();
    // Moving the pointer out leaves the state without a rig, so Atelier() returns null from here
    // on. Requests in progress hold their own pointer to the object.
    if (auto atelier = std::move(state.atelier)) atelier->Dispose();
}

// A borrowed pointer: ownership stays with the state, so do not keep it past Dispose.
Post::PostAtelier* ThumbnailCreator::Atelier() const { return state_->atelier.get(); }
int ThumbnailCreator::LastFramesWaited() const { return state_->lastFramesWaited; }
Engine::Vector3 ThumbnailCreator::LastCameraPosition() const { return state_->lastCameraPosition; }

// The parameters are taken by value because the coroutine reads them after it may have been
// suspended, when the caller's own objects could be gone.
Engine::Task<ThumbnailCreator::TexturePtr> ThumbnailCreator::CreateThumbnailTextureAsync(
    std::vector<CreateParameter> parameters, ThumbnailType thumbType, ImageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    // Looked up before the token is tested, so a type without a configuration throws even when the
    // request is already cancelled.
    const ThumbnailConfig& config = ConfigOf(thumbType);
    // The creator may be destroyed while this waits: only the shared state is used after an await.
    const auto state = state_;
    // Either the caller's token or the creator's Dispose ends the request. The linked source is a
    // local of the coroutine and so lives as long as the request does.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellationToken, state->cts.Token()});
    const auto token = linked.Token();
    if (token.IsCancellationRequested()) co_return nullptr;
    Engine::Task<AtelierPtr> getting =
        GetAtelierOfThumbnail(state->atelier, state->disposed, state->isSelf, state->thumbnailShader, token);
    const AtelierPtr atelier = co_await getting;
    // A null rig means that it could not be made or that the creator was disposed meanwhile; both
    // end like a cancellation.
    if (token.IsCancellationRequested() || !atelier) co_return nullptr;

    // The room parameter is left at its defaults, as these pictures show avatars without a room.
    Engine::Task<void> dressing = QuietlyInThumbnail(
        atelier->UpdateItemsAsync(ToRigAvatars(parameters), Post::PostAtelier::RoomParameter{}, token));
    co_await dressing;
    if (token.IsCancellationRequested()) co_return nullptr;

    const auto bodies = atelier->AvatarBodies();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        Avatar* body = bodies[i];
        // Hidden bodies need no place. The slot index is what counts, not the number of shown
        // bodies: with one place, a body shown in slot 1 throws even if slot 0 is hidden.
        if (!body || !body->SafeActiveSelf()) continue;
        if (i >= config.Scales.size() || i >= config.Positions.size())
            throw Engine::ArgumentException("The thumbnail shows more avatars than its type has places.", "parameters");
        // The rig is reused, so scale, rotation and place are set anew for each shown body and
        // nothing is assumed about what the last request left.
        body->SetScale(config.Scales[i], config.Scales[i]);
        body->SetRotate(0, 0, 0);
        if (Engine::GameObject* root = body->RootObject()) {
            const auto& place = config.Positions[i];
            // A head picture leaves the body at the origin and moves the camera instead. The other
            // types move the body and keep the camera at the origin: Body puts the root at (0, -7,
            // 0) with scale 1.4.
            root->transform()->SetLocalPosition(thumbType == ThumbnailType::Head ? Engine::Vector3(0, 0, 0)
                                                                                  : Engine::Vector3(place.x, place.y, 0));
        }
    }

    Engine::Task<void> waiting = QuietlyInThumbnail(Engine::Tasks::NextFrame(token));
    co_await waiting;
    if (token.IsCancellationRequested()) co_return nullptr;
    // An empty list takes away stickers, since a full picture drawn earlier with the same rig
    // leaves its own in place.
    Engine::Task<void> clearing = QuietlyInThumbnail(atelier->UpdateDecoItemsAsync({}, token));
    co_await clearing;
    if (token.IsCancellationRequested()) co_return nullptr;

    Engine::Vector3 camera(0, 0, 0);
    // This must come after the dressing and the scaling, because the eye position is read from the
    // body as it now stands.
    if (thumbType == ThumbnailType::Head) {
        const Avatar* first = atelier->AvatarBodies()[0];
        const Engine::Vector3 rootPos = atelier->RootPos();
        const Engine::Vector3 eye = first ? first->GetEyeCenterPosition() : rootPos;
        const auto& place = config.Positions.front();
        // The camera position is relative to the rig's root. With the eyes at (1, 30, 0), the root
        // at (0, 10, 0) and the offset (0, 2), it becomes (1, 22, 0). Without a first body the eye
        // falls back to the root, which leaves just the offset.
        camera = eye - rootPos + Engine::Vector3(place.x, place.y, 0);
    }
    atelier->SetCameraPosition(camera);
    // Size, background and camera position all have to be set before Shoot, which draws with them.
    atelier->ChangeRenderTextureSize(Engine::Vector2Int(config.Width, config.Height));
    atelier->SetCameraBgColor(bgColor);
    atelier->Shoot();
    // Recorded only once the shot was taken, so a cancelled request leaves the values of the one
    // before.
    state->lastCameraPosition = camera;
    state->lastFramesWaited = 1;
    const auto picture = atelier->RenderTex();
    if (!picture) throw Engine::InvalidOperationException("The thumbnail rig has no render texture.");
    // The rig draws later pictures too, so the caller is given a texture of its own and not the
    // rig's render texture.
    co_return RenderTextureExtensions::CreateTexture(*picture, false, Engine::TextureFormat::ARGB32);
}

Engine::Task<std::optional<ThumbnailCreator::Bytes>> ThumbnailCreator::CreateThumbnailAsync(
    std::vector<CreateParameter> parameters, ThumbnailType thumbType, ImageType imageType, Engine::Color bgColor,
    Engine::CancellationToken cancellationToken) {
    Engine::Task<TexturePtr> making =
        CreateThumbnailTextureAsync(std::move(parameters), thumbType, imageType, bgColor, cancellationToken);
    TexturePtr texture = co_await making;
    if (!texture) co_return std::nullopt;
    // Any type other than Jpg is encoded as PNG; the quality applies to JPEG alone.
    Bytes bytes = imageType == ImageType::Jpg ? texture->EncodeToJPG(JpegQuality) : texture->EncodeToPNG();
    // The texture was needed only for encoding. It is destroyed before the check for empty bytes,
    // so a failed encoding releases it too.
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
    // The size is needed for the decoded texture below. The reference stays good across the wait
    // because the configurations are never destroyed while the program runs.
    const ThumbnailConfig& config = ConfigOf(thumbType);
    Engine::Task<std::optional<Bytes>> making =
        CreateSingleThumbnailAsync(std::move(parameter), thumbType, imageType, bgColor, cancellationToken);
    std::optional<Bytes> bytes = co_await making;
    // A cancelled request left nothing to decode.
    if (!bytes) co_return nullptr;
    auto texture = Engine::Texture2D::Create(config.Width, config.Height);
    if (!texture->LoadImage(*bytes)) throw Engine::InvalidOperationException("The thumbnail could not be decoded.");
    co_return texture;
}

// Unlike the fixed-size thumbnails, this sets no scale, size or background: avatars are placed
// through their own ClientAvatarPosition, and the picture has whatever size the rig's render
// texture has.
Engine::Task<ThumbnailCreator::TexturePtr> ThumbnailCreator::CreateBodyWithRoomThumbnailTextureAsync(
    std::vector<CreateParameter> parameters, CreateRoomParameter roomParameter,
    std::vector<Coord::ClientEquippedItem> decoItems, Engine::CancellationToken cancellationToken,
    std::optional<std::vector<pb::ItemCategory>> targetDecoItemTypes) {
    // No list and an empty list differ: without one, GIFs and balloons are drawn, while an empty
    // list draws no stickers. Texts and hashtags appear only when asked for.
    const std::vector<pb::ItemCategory> targets =
        targetDecoItemTypes.value_or(std::vector<pb::ItemCategory>{pb::GIPHY, pb::BALLOON});
    const auto state = state_;
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({cancellationToken, state->cts.Token()});
    const auto token = linked.Token();
    if (token.IsCancellationRequested()) co_return nullptr;
    Engine::Task<AtelierPtr> getting =
        GetAtelierOfThumbnail(state->atelier, state->disposed, state->isSelf, state->thumbnailShader, token);
    const AtelierPtr atelier = co_await getting;
    if (token.IsCancellationRequested() || !atelier) co_return nullptr;

    // A finished full picture does not clear its stickers, so the next one starts by removing
    // them.
    atelier->ClearCanvas();
    Engine::Task<void> dressing = QuietlyInThumbnail(
        atelier->UpdateItemsAsync(ToRigAvatars(parameters), ToRigRoom(roomParameter), token));
    co_await dressing;
    if (token.IsCancellationRequested()) co_return nullptr;
    Engine::Task<void> waiting = QuietlyInThumbnail(Engine::Tasks::NextFrame(token));
    co_await waiting;
    if (token.IsCancellationRequested()) co_return nullptr;

    auto stickers = StickersOfThumbnail(decoItems, targets);
    // Counted from the stickers that are really drawn, and before the list is moved into the rig
    // below.
    const int frames = StickerFramesOfThumbnail(stickers);
    // A disposed creator has disposed its rig: nothing of it is touched then.
    auto clearIfStillOurs = [&] {
        // The flag is read when the lambda runs, not when it is made, so a Dispose during a wait
        // is noticed.
        if (!state->disposed) atelier->ClearCanvas();
    };
    Engine::Task<void> laying = QuietlyInThumbnail(atelier->UpdateDecoItemsAsync(std::move(stickers), token));
    co_await laying;
    // From here on the canvas may hold stickers of this request, so giving up clears them first.
    // The earlier exits had laid none.
    if (token.IsCancellationRequested()) {
        clearIfStillOurs();
        co_return nullptr;
    }
    // Text layout and a GIF's first frame are ready after these frames.
    Engine::Task<void> settling = QuietlyInThumbnail(Engine::Tasks::DelayFrame(frames, token));
    co_await settling;
    if (token.IsCancellationRequested()) {
        clearIfStillOurs();
        co_return nullptr;
    }

    // The camera stands at one fixed height whatever the avatars wear, unlike the head picture,
    // which follows the eyes.
    const Engine::Vector3 camera(0, Coord::Define::CameraAdjustY, 0);
    atelier->SetCameraPosition(camera);
    atelier->Shoot();
    state->lastCameraPosition = camera;
    state->lastFramesWaited = frames;
    const auto picture = atelier->RenderTex();
    if (!picture) throw Engine::InvalidOperationException("The thumbnail rig has no render texture.");
    co_return RenderTextureExtensions::CreateTexture(*picture, false, Engine::TextureFormat::ARGB32);
}

// Gives one entry per parameter, in order, even for those without ids. Skipping an empty one would
// shift the avatars after it into the wrong slots: with ids only in the second parameter, that
// avatar has to stay at index 1.
std::vector<Post::PostAtelier::AvatarParameter> ToRigAvatars(
    const std::vector<ThumbnailCreator::CreateParameter>& parameters) {
    std::vector<Post::PostAtelier::AvatarParameter> avatars;
    avatars.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        Post::PostAtelier::AvatarParameter avatar;
        // No ids: the body stays hidden.
        if (!parameter.ItemIds.empty()) avatar.ItemIds = parameter.ItemIds;
        avatar.FaceParam = parameter.FaceParam;
        avatar.ClientAvatarPosition = parameter.ClientAvatarPosition;
        avatars.push_back(std::move(avatar));
    }
    return avatars;
}

Post::PostAtelier::RoomParameter ToRigRoom(const ThumbnailCreator::CreateRoomParameter& room) {
    // The members are filled by position, so this order has to match that of the rig's
    // RoomParameter.
    return {room.ItemIds, room.PostBlurOptionData, room.PostFilterOptionData, room.HideRoomLayerTypes};
}

}  // namespace Tamsine
