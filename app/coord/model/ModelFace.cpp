// The face options of the outfit model: applying them to the current avatar of mine, storing
// them in the working draft in use, resetting one to its default, and the skin colour.

#include "app/avatar/Avatar.h"
#include "app/coord/X100Rule.h"
#include "app/coord/model/Model.h"
#include "app/savedata/draft/ICoordDraftAccessor.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

// Writes the face options of the current own avatar into its draft record and, where the live body
// must follow, changes the body too. The save methods defined here go through StoreFace, which
// takes the avatar id from the current avatar data and picks the store: the rental one keyed by
// rentalShopId while that id is set, else the normal one keyed by currentPostIndex. So the result
// depends on which avatar is current, and without one, or without a draft accessor, nothing is
// stored. A draft that fails with a serialization error ends in a warning instead of an exception.
template <class Store>
void Model::StoreFace(const Store& store) {
    const auto& current = avatar->CurrentMyAvatarData();
    if (!current || !coordDraftAccessor) return;
    const std::int64_t avatarId = current->AvatarId;
    try {
        // The callback has to be generic: the key is a string id in the rental branch and a post
        // index in the other, and the two accessors may differ in type.
        if (!rentalShopId.empty())
            store(coordDraftAccessor->RentalPostTempDraftAccessor(), avatarId, rentalShopId);
        else
            store(coordDraftAccessor->PostTempDraftAccessor(), avatarId, currentPostIndex);
    } catch (const Engine::SerializationException&) {
        WarnUnreadableDraft();
    }
}

// The live avatar gets the position as given, while the draft gets the whole number that
// TruncateStep makes of it.
void Model::SetFacePartsOffset(pb::ItemCategory category, float position) {
    avatar->SetCurrentMyAvatarFacePartsOffset(category, position);
    SaveMyAvatarFacePartsOffset(category, X100Rule::TruncateStep(position));
}

void Model::SaveMyAvatarFacePartsOffset(pb::ItemCategory category, std::int32_t position) {
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) {
        drafts.SavePositionY(avatarId, category, position, key);
    });
}

void Model::SaveMyAvatarEyeScale(std::int32_t scale) {
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) { drafts.SaveScale(avatarId, pb::EYE, scale, key); });
}

void Model::SaveMyAvatarEyeDistance(std::int32_t distance) {
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) {
        drafts.SaveEyeDistance(avatarId, pb::EYE, distance, key);
    });
}

void Model::SaveMyAvatarEyeColorTint(std::int32_t colorTint) {
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) {
        drafts.SaveEyeColorTint(avatarId, pb::EYE, colorTint, key);
    });
}

// Stored under HAIR, not under the HAIR_BRIGHTNESS entry that ResetFaceOption handles, because
// ConvertMultiDraftModelToEquippedItems looks the value up by the category of the worn item.
void Model::SaveMyAvatarBrightness(std::int32_t brightness) {
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) {
        drafts.SaveBrightness(avatarId, pb::HAIR, brightness, key);
    });
}

// Head scale shares the FACELINE record for the same reason as brightness shares HAIR.
void Model::SaveMyAvatarHeadScale(std::int32_t headScale) {
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) {
        drafts.SaveHeadScale(avatarId, pb::FACELINE, headScale, key);
    });
}

// The body changes even when StoreFace finds no draft to write to.
void Model::SaveEyebrowOnHair(bool on) {
    if (Tamsine::Avatar* body = avatar->CurrentMyAvatar()) body->SetEyebrowOnHair(on);
    StoreFace([&](auto& drafts, std::int64_t avatarId, const auto& key) { drafts.SaveEyebrowOnHair(avatarId, on, key); });
}

// Copies the live face values of every own avatar that has a body into the drafts. The saves take
// no avatar argument, so each avatar is made current in turn.
void Model::SaveMyAvatarFaceOptionAll() {
    const CoordAvatarModel::AvatarDataPtr remembered = avatar->CurrentMyAvatarData();
    for (const auto& data : avatar->MyAvatars()) {
        const Tamsine::Avatar* body = data->Avatar();
        if (!body) continue;
        avatar->SetCurrentAvatar(data);
        // The eye entry packs three values: index 0 is the scale, 1 the vertical offset and 2 the
        // distance. The other parts use index 1 alone.
        const auto eye = body->GetFacePartsOffset(AvatarDef::CustomFacePartsType::EYE);
        SaveMyAvatarFacePartsOffset(pb::EYE, eye[1]);
        SaveMyAvatarEyeScale(eye[0]);
        SaveMyAvatarEyeDistance(eye[2]);
        SaveMyAvatarEyeColorTint(body->ColorTint());
        SaveMyAvatarFacePartsOffset(pb::EYEBROW, body->GetFacePartsOffset(AvatarDef::CustomFacePartsType::EYEBROW)[1]);
        SaveEyebrowOnHair(body->IsEyebrowOnHair());
        SaveMyAvatarFacePartsOffset(pb::NOSE, body->GetFacePartsOffset(AvatarDef::CustomFacePartsType::NOSE)[1]);
        SaveMyAvatarFacePartsOffset(pb::LIP, body->GetFacePartsOffset(AvatarDef::CustomFacePartsType::LIP)[1]);
        SaveHeadRotateTempDraftData();
        SaveMyAvatarBrightness(body->HairBrightness());
        SaveMyAvatarHeadScale(body->HeadScale());
    }
    // Without this the last avatar of the loop would stay current for everything that follows.
    avatar->SetCurrentMyAvatarData(remembered);
}

// Every case resets both the live body and the draft; changing just one would let them drift
// apart. Unhandled categories change nothing.
void Model::ResetFaceOption(pb::ItemCategory subCategory) {
    Tamsine::Avatar* body = avatar->CurrentMyAvatar();
    if (!body) return;
    switch (subCategory) {
        case pb::HAIR_BRIGHTNESS:
            body->SetCustomHairBrightness(0);
            SaveMyAvatarBrightness(0);
            break;
        case pb::EYE_SIZE:
            body->SetCustomEyeScale(0);
            SaveMyAvatarEyeScale(0);
            break;
        case pb::EYE_OFFSET: SetFacePartsOffset(pb::EYE, 0); break;
        case pb::EYE_DISTANCE:
            body->SetCustomEyeDistance(0);
            SaveMyAvatarEyeDistance(0);
            break;
        case pb::EYEBROW_OFFSET: SetFacePartsOffset(pb::EYEBROW, 0); break;
        case pb::EYEBROW_OPTION: SaveEyebrowOnHair(false); break;
        case pb::NOSE_OFFSET: SetFacePartsOffset(pb::NOSE, 0); break;
        case pb::LIP_OFFSET: SetFacePartsOffset(pb::LIP, 0); break;
        case pb::FACELINE_ROTATE:
            // The save is given no value, unlike its neighbours, so the body is set to 0 before it
            // runs.
            body->SetHeadRotateZ(0);
            SaveHeadRotateTempDraftData();
            break;
        case pb::HEAD_SCALE:
            body->SetCustomHeadScale(0);
            SaveMyAvatarHeadScale(0);
            break;
        case pb::EYE_COLOR_TINT:
            body->SetCustomColorTint(0);
            SaveMyAvatarEyeColorTint(0);
            break;
        default: break;
    }
}

// An empty step means there is nothing to record, so neither the edit mode nor the history
// changes.
void Model::SetBodyColor(const std::string& skinItemId, bool ignoreHistory, bool isDraftSave) {
    std::optional<CoordHistory> step = avatar->SetCurrentMyAvatarBodyColor(skinItemId);
    if (!step) return;
    if (isDraftSave) {
        currentPostType = UI::NewPostType::Avatar;
        currentEditMode = EditMode::AvatarOrRoom;
    }
    // Last: a listener of the history status may end the model.
    if (!ignoreHistory) historyModel->Push(std::move(*step));
}

}  // namespace Tamsine::Coord
