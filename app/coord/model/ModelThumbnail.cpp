// The outfit model's offscreen pictures: the render parameters of the live picture and of a
// page's working draft, and the renders made from them.

#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/avatar/Avatar.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/DecoTypeExtension.h"
#include "app/coord/model/Model.h"
#include "app/user/AvatarData.h"
#include "app/utility/graphics/JsonColorConverter.h"
#include "app/utility/graphics/Texture2DExtension.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/TaskBridge.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine::Coord {
namespace {

using CreateParameter = ThumbnailCreator::CreateParameter;
using CreateRoomParameter = ThumbnailCreator::CreateRoomParameter;
using Json = nlohmann::ordered_json;

// A renderer of the user's own avatars, disposed however the render ends.
struct OwnRenderer {
    // The creator is disposed by the destructor, so a render that throws or is cancelled releases
    // it too. Held as a coroutine local, it lasts until the awaited render has ended.
    ThumbnailCreator creator{true};
    ~OwnRenderer() { creator.Dispose(); }
};

void DestroyTexture(const Model::TexturePtr& texture) {
    if (texture) Engine::Object::Destroy(texture.get());
}

// A stored position is outside input: held to the int32 range, NaN as 0.
std::int32_t RoundedPosition(float value) {
    // NaN compares false with both bounds below and would reach the integer cast, whose result is
    // then undefined.
    if (std::isnan(value)) return 0;
    // Double holds both int32 limits exactly, while float would round the upper one up to
    // 2147483648. In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5
    // gives 4.
    const double rounded = std::nearbyint(static_cast<double>(value));
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // The bounds are applied before the cast: 3000000000 becomes 2147483647.
    return static_cast<std::int32_t>(rounded < low ? low : rounded > high ? high : rounded);
}

double Number(float value) { return JsonColorConverter::Component(value); }

// These writers feed DraftThumbKey. The ordered JSON type keeps the order of insertion, so moving
// a line changes the key of a picture that is otherwise the same.
Json ToJson(const FaceParam& face) {
    Json json;
    json["EyeOffset"] = Json::array({face.EyeOffset[0], face.EyeOffset[1], face.EyeOffset[2]});
    json["EyebrowOffset"] = face.EyebrowOffset;
    json["NoseOffset"] = face.NoseOffset;
    json["LipOffset"] = face.LipOffset;
    json["IsEyebrowOnHair"] = face.IsEyebrowOnHair;
    json["HairBrightness"] = face.HairBrightness;
    json["HeadScale"] = face.HeadScale;
    json["EyeColorTint"] = face.EyeColorTint;
    return json;
}

Json ToJson(const ClientAvatarPosition& position) {
    Json json;
    json["Scale"] = Number(position.Scale);
    json["X"] = Number(position.X);
    json["Y"] = Number(position.Y);
    json["RotateY"] = Number(position.RotateY);
    json["RotateZ"] = Number(position.RotateZ);
    json["Offset"] = position.Offset;
    json["HeadRotateZ"] = Number(position.HeadRotateZ);
    return json;
}

Json ToJson(const CreateParameter& parameter) {
    Json json;
    json["ItemIds"] = parameter.ItemIds;
    json["FaceParam"] = ToJson(parameter.FaceParam);
    json["ClientAvatarPosition"] = ToJson(parameter.ClientAvatarPosition);
    return json;
}

Json ToJson(const CreateRoomParameter& room) {
    Json json;
    json["ItemIds"] = room.ItemIds;
    // The double braces make an object with one member; a single pair would make an array of two
    // values.
    json["PostBlurOptionData"] = {{"BlurType", static_cast<int>(room.PostBlurOptionData.BlurType())}};
    json["PostFilterOptionData"] = {{"FilterId", room.PostFilterOptionData.FilterId()}};
    // Started as an array so that an empty list is written as [] and not as null.
    Json hidden = Json::array();
    for (const LayerDefine::LayerType layer : room.HideRoomLayerTypes) hidden.push_back(static_cast<int>(layer));
    json["HideRoomLayerTypes"] = std::move(hidden);
    return json;
}

// A field that affects the drawing has to be written here as well. Otherwise two decorations that
// differ in it alone would share a key.
Json ToJson(const ClientEquippedItem& item) {
    Json json;
    json["Category"] = static_cast<int>(item.Category);
    json["Id"] = item.Id;
    json["Offset"] = item.Offset;
    json["Scale"] = Number(item.Scale);
    json["X"] = item.X;
    json["Y"] = item.Y;
    json["RotateY"] = Number(item.RotateY);
    json["RotateZ"] = Number(item.RotateZ);
    json["Text"] = item.Text;
    json["DecoCategory"] = item.DecoCategory;
    json["IsEyebrowOnHair"] = item.IsEyebrowOnHair;
    json["TextColor"] = item.TextColor;
    json["TextBgColor"] = item.TextBgColor;
    json["TextSize"] = static_cast<int>(item.TextSize);
    json["TextAlign"] = static_cast<int>(item.TextAlign);
    json["IsFlip"] = item.IsFlip;
    json["EyeDistance"] = item.EyeDistance;
    json["HairBrightness"] = item.HairBrightness;
    json["EyeColorTint"] = item.EyeColorTint;
    return json;
}

}  // namespace

// Collects what a render needs from the live picture: worn item ids, face and placement. An avatar
// that is not in the picture throws; one that has no body yet gets default face values.
ThumbnailCreator::CreateParameter Model::CreateAvatarThumbParameter(std::int64_t avatarId) {
    const auto data = avatar->GetAvatar(avatarId);
    if (!data) throw Engine::ArgumentException("The avatar is not in the picture.", "avatarId");
    const Tamsine::Avatar* body = data->Avatar();
    std::vector<std::string> ids;
    for (const pb::EquippedItem& item : GetFashionItemsFromAvatar(avatarId))
        if (!item.id().empty()) ids.push_back(item.id());
    ClientAvatarPosition position;
    // The placement stored for the current page wins. The body's own placement is the fallback,
    // and without a body the default one remains.
    if (const auto stored = GetActualAvatarPosition(currentPostIndex, avatarId)) {
        position = *stored;
    } else if (body) {
        position = body->GetAvatarPosition();
    }
    return CreateParameter(std::move(ids), body ? body->GetFaceParam() : FaceParam(), position);
}

// Keeps the order of the ids. One id that is not in the picture throws, and then no parameters are
// returned at all.
std::vector<ThumbnailCreator::CreateParameter> Model::CreateAvatarThumbParameters(
    const std::vector<std::int64_t>& avatarIds) {
    std::vector<CreateParameter> parameters;
    parameters.reserve(avatarIds.size());
    for (const std::int64_t id : avatarIds) parameters.push_back(CreateAvatarThumbParameter(id));
    return parameters;
}

// Takes the live room with the blur and filter now chosen. The last list is empty, so no room
// layer is hidden.
ThumbnailCreator::CreateRoomParameter Model::CreateRoomThumbParameter() const {
    std::vector<std::string> ids;
    for (const pb::EquippedItem& item : GetRoomItems()) ids.push_back(item.id());
    return CreateRoomParameter(std::move(ids), filterModel->CreatePostBlurOptionData(),
                               filterModel->CreatePostFilterOptionData(), std::vector<LayerDefine::LayerType>{});
}

// Covers the avatars that are shown, so a hidden one is left out of the picture.
std::pair<std::vector<ThumbnailCreator::CreateParameter>, ThumbnailCreator::CreateRoomParameter>
Model::CreateFullThumbAllParameter() {
    std::vector<CreateParameter> parameters;
    for (const auto& data : avatar->ShowAvatars()) parameters.push_back(CreateAvatarThumbParameter(data->AvatarId));
    return {std::move(parameters), CreateRoomThumbParameter()};
}

// Builds the face from the draft's records, one per item category. If a category occurs twice the
// first record counts, and if it is absent the defaults of an empty record are used.
FaceParam Model::CreateFaceParam(const std::vector<SaveData::FaceCacheDraftData>& faceCacheDraftDataList) {
    const auto first = [&](pb::ItemCategory category) {
        for (const auto& record : faceCacheDraftDataList)
            if (record.Category == category) return record;
        return SaveData::FaceCacheDraftData{};
    };
    const SaveData::FaceCacheDraftData eye = first(pb::EYE);
    const SaveData::FaceCacheDraftData eyebrow = first(pb::EYEBROW);
    FaceParam face;
    // The order is fixed: scale, vertical position, distance between the eyes. A swap would
    // compile, as all three go into the same array.
    face.EyeOffset = {eye.Scale, eye.PositionY, eye.EyeDistance};
    face.EyeColorTint = eye.EyeColorTint;
    face.EyebrowOffset = eyebrow.PositionY;
    face.IsEyebrowOnHair = eyebrow.IsEyeblowOnHair;
    face.NoseOffset = first(pb::NOSE).PositionY;
    face.LipOffset = first(pb::LIP).PositionY;
    face.HairBrightness = first(pb::HAIR).Brightness;
    face.HeadScale = first(pb::FACELINE).HeadScale;
    return face;
}

// Turns a stored decoration into the item form the renderer takes. The draft's Value has two
// meanings: for most types it is the item id, for texts, hashtags and balloons it is the written
// text.
ClientEquippedItem Model::ConvertDraftDeco(const SaveData::DecoDraftData& deco, bool includeBalloonText) {
    ClientEquippedItem item;
    item.Id = deco.Value.value_or("");
    item.Scale = deco.Scale;
    item.RotateZ = deco.Rotate;
    // The draft stores positions as floats and the item holds whole numbers, so 12.6 becomes 13.
    item.X = RoundedPosition(deco.Position.x);
    item.Y = RoundedPosition(deco.Position.y);
    item.Category = DecoTypeExtension::ToItemCategory(deco.DecoType);
    switch (deco.DecoType) {
        case DecoType::Text:
        case DecoType::HashTag:
            // Replaces the id set above, which here was the text itself. The style number becomes
            // the id, so a TextStampType of 2 gives "2".
            item.Id = std::to_string(static_cast<int>(deco.TextStampType));
            item.Text = deco.Value.value_or("");
            item.TextColor = deco.TextColor;
            item.TextBgColor = deco.TextBgColor;
            break;
        case DecoType::Balloon:
            // A balloon is identified by its key. A missing key gives an empty id, and the
            // decoration is still returned.
            item.Id = deco.BalloonKey.value_or("");
            item.Text = includeBalloonText ? deco.Value.value_or("") : std::string();
            item.TextColor = deco.TextColor;
            item.TextBgColor = deco.TextBgColor;
            item.TextSize = deco.TextSize;
            item.TextAlign = deco.TextAlign;
            item.IsFlip = deco.IsFlip;
            break;
        default: break;
    }
    return item;
}

// Builds one avatar's parameters from a page's draft, where position counts entries in the draft's
// list and is not an avatar id. No draft, a position past the end, no face records or no placement
// each give an empty result.
std::optional<ThumbnailCreator::CreateParameter> Model::TryCreateAvatarDraftThumbParameter(std::int32_t index,
                                                                                           std::size_t position) {
    const auto draft = ReadRoutedDraft(index);
    if (!draft || position >= draft->CoordItemDraftDataList.size()) return std::nullopt;
    const SaveData::CoordItemDraftData& entry = draft->CoordItemDraftDataList[position];
    // The store keeps no list apart from an empty one: an avatar never given its face options has none.
    if (entry.FaceCacheDraftDataList.empty()) return std::nullopt;
    const auto placement = GetActualAvatarPosition(index, entry.AvatarId);
    if (!placement) return std::nullopt;
    std::vector<std::string> ids;
    for (const std::string& id : entry.AvatarItemIdList) {
        // Counts the ids already taken, so empty ones do not use up the limit.
        if (ids.size() >= MaxWornItems) break;
        if (!id.empty()) ids.push_back(id);
    }
    return CreateParameter(std::move(ids), CreateFaceParam(entry.FaceCacheDraftDataList), *placement);
}

// Fills all three outputs or none: they are cleared first and written once every shown avatar has
// its parameters. On false the caller finds them empty, not holding values from an earlier call.
bool Model::TryCreateDraftThumbParameter(std::int32_t index, std::vector<ThumbnailCreator::CreateParameter>& avatarParams,
                                         ThumbnailCreator::CreateRoomParameter& roomParam,
                                         std::vector<ClientEquippedItem>& decoDatas, bool includeBalloonText) {
    avatarParams.clear();
    roomParam = CreateRoomParameter();
    decoDatas.clear();
    const auto draft = coordDraftAccessor ? ReadRoutedDraft(index) : std::nullopt;
    if (!draft || !draft->CoordRoomDraftData) return false;
    std::vector<CreateParameter> parameters;
    for (std::size_t position = 0; position < draft->CoordItemDraftDataList.size(); ++position) {
        // A hidden avatar is skipped before its data is looked at, so missing face records there
        // do not stop the picture.
        if (!draft->CoordItemDraftDataList[position].IsShow) continue;
        auto parameter = TryCreateAvatarDraftThumbParameter(index, position);
        // One shown avatar that cannot be built fails the whole page, as a picture without it
        // would look complete and be wrong.
        if (!parameter) return false;
        parameters.push_back(std::move(*parameter));
    }
    avatarParams = std::move(parameters);
    roomParam = CreateRoomParameter(*draft->CoordRoomDraftData);
    decoDatas.reserve(draft->DecoDraftDataList.size());
    for (const SaveData::DecoDraftData& deco : draft->DecoDraftDataList)
        decoDatas.push_back(ConvertDraftDeco(deco, includeBalloonText));
    return true;
}

// Renders one avatar's body on a transparent background, hence PNG. Parameters and token are read
// from the model before the render is awaited, so the render works on its own values.
Engine::Task<Model::TexturePtr> Model::CreateAvatarThumbnailTexture(std::int64_t avatarId) {
    CreateParameter parameter = CreateAvatarThumbParameter(avatarId);
    const Engine::CancellationToken token = Token();
    OwnRenderer renderer;
    co_return co_await renderer.creator.CreateSingleThumbnailTextureAsync(
        std::move(parameter), ThumbnailCreator::ThumbnailType::Body, ThumbnailCreator::ImageType::Png,
        Engine::Color(0, 0, 0, 0), token);
}

// Renders the picture as it stands, with avatars, room and decorations. Everything is collected
// before the await, so edits made during the render do not mix into it.
Engine::Task<Model::TexturePtr> Model::CreateFullThumbnailTexture(Engine::CancellationToken token) {
    CreateRoomParameter room = CreateRoomThumbParameter();
    std::vector<CreateParameter> avatars;
    for (const auto& data : avatar->ShowAvatars()) avatars.push_back(CreateAvatarThumbParameter(data->AvatarId));
    std::vector<ClientEquippedItem> decorations = decoModel->GetUserDecoItemAll();
    OwnRenderer renderer;
    co_return co_await renderer.creator.CreateBodyWithRoomThumbnailTextureAsync(
        std::move(avatars), std::move(room), std::move(decorations), token, std::nullopt);
}

// The same picture with an empty decoration list. It runs under the model's own token, while the
// full picture takes the caller's.
Engine::Task<Model::TexturePtr> Model::CreateWithoutDecoFullThumbnailTexture() {
    auto [avatars, room] = CreateFullThumbAllParameter();
    const Engine::CancellationToken token = Token();
    OwnRenderer renderer;
    co_return co_await renderer.creator.CreateBodyWithRoomThumbnailTextureAsync(
        std::move(avatars), std::move(room), std::vector<ClientEquippedItem>{}, token, std::nullopt);
}

// Checks the size before encoding: an empty texture, or one over either limit, throws. A picture
// exactly at the limits is accepted.
Model::Bytes Model::EncodePicture(const Engine::Texture2D& texture, ThumbnailCreator::ImageType imageType) {
    if (texture.width() <= 0 || texture.height() <= 0 || texture.width() > MaxEncodeWidth ||
        texture.height() > MaxEncodeHeight)
        throw Engine::InvalidOperationException("A picture of " + std::to_string(texture.width()) + "x" +
                                                std::to_string(texture.height()) + " is over the picture size.");
    return imageType == ThumbnailCreator::ImageType::Jpg ? texture.EncodeToJPG(ThumbnailCreator::JpegQuality)
                                                         : texture.EncodeToPNG();
}

// Renders the full picture, halves it and encodes it as JPEG, destroying each texture as soon as
// it is done with. A cancelled or failed render gives an empty result, while a failure in resizing
// or encoding is thrown on to the caller.
Engine::Task<std::optional<Model::Bytes>> Model::CreateFullThumbnail(Engine::CancellationToken token) {
    TexturePtr full;
    try {
        full = co_await CreateFullThumbnailTexture(token);
    } catch (const Engine::OperationCanceledException&) {
        // Stands before the general handler so that a cancelled render ends quietly, without the
        // warning.
        co_return std::nullopt;
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The publish picture did not render: ") + error.what());
        co_return std::nullopt;
    }
    if (!full) co_return std::nullopt;
    TexturePtr half;
    std::exception_ptr failure;
    try {
        // Whole-number division drops the odd pixel: 1081 by 1921 becomes 540 by 960.
        half = Texture2DExtension::ResizeTexture(*full, full->width() / 2, full->height() / 2);
    } catch (...) {
        // The error is held back until the full texture is destroyed; leaving at once would leak
        // it, since the pointer alone does not free it.
        failure = std::current_exception();
    }
    DestroyTexture(full);
    if (failure) std::rethrow_exception(failure);
    Bytes bytes;
    try {
        bytes = EncodePicture(*half, ThumbnailCreator::ImageType::Jpg);
    } catch (...) {
        // Held back for the same reason, so the half-size texture is destroyed before the error
        // goes on.
        failure = std::current_exception();
    }
    DestroyTexture(half);
    if (failure) std::rethrow_exception(failure);
    // An encoder that returned no bytes counts as no picture, so the caller never receives an
    // empty file.
    if (bytes.empty()) co_return std::nullopt;
    co_return bytes;
}

namespace {

// Renders one head on opaque white, as JPEG has no transparency. The parameter is taken by value
// so that the task owns it after the caller's list is gone.
Engine::Task<std::optional<Model::Bytes>> RenderHead(CreateParameter parameter, Engine::CancellationToken token) {
    // Drops the placement from the picture, so that a moved, scaled or turned avatar still gives a
    // regular portrait.
    parameter.SetAvatarPositionToDefault();
    OwnRenderer renderer;
    co_return co_await renderer.creator.CreateSingleThumbnailAsync(std::move(parameter), ThumbnailCreator::ThumbnailType::Head,
                                                                   ThumbnailCreator::ImageType::Jpg,
                                                                   Engine::Color(1, 1, 1, 1), token);
}

}  // namespace

// Starts one render for each avatar id, each with its own renderer, and awaits them together. An
// id that is not in the picture throws before a render is started.
Engine::Task<std::vector<std::optional<Model::Bytes>>> Model::CreateFaceThumbnails(std::vector<std::int64_t> avatarIds,
                                                                                   Engine::CancellationToken token) {
    std::vector<Engine::Task<std::optional<Bytes>>> renders;
    // The list of parameters lives until the loop ends, and each entry is moved into its task.
    for (CreateParameter& parameter : CreateAvatarThumbParameters(avatarIds))
        renders.push_back(RenderHead(std::move(parameter), token));
    if (renders.empty()) co_return std::vector<std::optional<Bytes>>{};
    co_return co_await Engine::Tasks::WhenAll(std::move(renders));
}

// Joins everything the draft picture is made from into one text, in the order avatars, room,
// decorations. Equal content gives an equal key, and a change of order changes it.
std::string Model::DraftThumbKey(const std::vector<ThumbnailCreator::CreateParameter>& avatarParams,
                                 const ThumbnailCreator::CreateRoomParameter& roomParam,
                                 const std::vector<ClientEquippedItem>& decoDatas) {
    std::string key;
    const auto append = [&key](const Json& json) {
        // The separator goes between parts: two avatars, the room and one decoration give four
        // JSON texts joined by three underscores.
        if (!key.empty()) key += '_';
        // Decoration texts can hold broken UTF-8, on which dump throws by default. Replacing the
        // bad bytes still gives a key.
        key += json.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    for (const CreateParameter& parameter : avatarParams) append(ToJson(parameter));
    append(ToJson(roomParam));
    for (const ClientEquippedItem& deco : decoDatas) append(ToJson(deco));
    return key;
}

// Gives the picture of a page's working draft, or null when the draft is incomplete, there is no
// factory, the wait is cancelled or the stream ends without a picture.
Engine::Task<Model::TexturePtr> Model::CreateDraftThumb(std::int32_t index, Engine::CancellationToken ct) {
    std::vector<CreateParameter> avatars;
    CreateRoomParameter room;
    std::vector<ClientEquippedItem> decorations;
    // The last argument leaves balloon texts empty, so they are neither drawn nor part of the key.
    if (!TryCreateDraftThumbParameter(index, avatars, room, decorations, false)) co_return nullptr;
    if (!thumbTextureFactory) co_return nullptr;
    // Has to be made before the call below, which moves the three lists away.
    const std::string key = DraftThumbKey(avatars, room, decorations);
    // Cancels when either the caller or the model does. The source is a local of the coroutine, so
    // the link holds for the whole await.
    Engine::CancellationTokenSource linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({ct, Token()});
    const Engine::CancellationToken token = linked.Token();
    ThumbTextureFactory::ThumbDataPtr data;
    try {
        data = co_await thumbTextureFactory
                   ->CreateTextureAsync(key, std::move(avatars), std::move(room), std::move(decorations), token,
                                        std::nullopt)
                   .ToTask(token);
    } catch (const Engine::OperationCanceledException&) {
        co_return nullptr;
    } catch (const Engine::InvalidOperationException&) {
        // The stream ended without a picture.
        co_return nullptr;
    }
    co_return data ? data->texture() : nullptr;
}

// Returns the reactive icon at once and lets the render fill it later. With a single avatar, or
// when no other one is found, the result is an empty property and no render starts.
Engine::Rx::ReadOnlyReactiveProperty<Model::TexturePtr> Model::GetOpponentIconTex() {
    if (userAvatarModel.AvatarCount() > 1) {
        const auto& current = avatar->CurrentMyAvatarData();
        // Before the picture has an avatar of the user's, the model's current avatar id decides
        // which one counts as the other.
        const std::int64_t currentId = current ? current->AvatarId : CurrentMyAvatarId();
        if (const auto other = userAvatarModel.GetOpponent(currentId)) {
            const std::int64_t otherId = other->AvatarId();
            // Not in the picture: its stored outfit.
            CreateParameter parameter = avatar->GetAvatar(otherId) ? CreateAvatarThumbParameter(otherId)
                                                                   : CreateParameter::CreateFromAvatarData(*other);
            // The task is not awaited, so a caller has to watch the returned property and may see
            // no picture, or an earlier one, at first.
            avatarThumbFactory->CreateTargetTextureAsync(otherId, {std::move(parameter)}).Forget();
            return avatarThumbFactory->TargetTextureRp();
        }
    }
    return Engine::Rx::ReadOnlyReactiveProperty<TexturePtr>();
}

}  // namespace Tamsine::Coord
