// The outfit model's random outfit suggestions: the inputs taken from the picture, what every
// suggestion keeps from it, and one rendered picture per suggestion.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarItem.h"
#include "app/coord/model/CoordUtils.h"
#include "app/coord/model/Model.h"
#include "app/post/PostThumbInfo.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {
namespace {

// Closes the editor's loading indicator however the call ends.
struct AILoadingScope {
    Engine::Disposable scope;
    ~AILoadingScope() { scope.Dispose(); }
};

// The one offscreen renderer of a list, disposed however the renders end; none while a stand-in
// renders.
struct AIListRenderer {
    std::unique_ptr<ThumbnailCreator> creator;
    ~AIListRenderer() {
        if (creator) creator->Dispose();
    }
};

// Called after each wait in GetAIData. It works on copies held by the coroutine, and the flag
// comes first so that a model that is gone ends the call before a member is touched.
void ThrowIfListGone(const std::shared_ptr<bool>& living, const Engine::CancellationToken& token) {
    if (!*living) throw Engine::OperationCanceledException();
    token.ThrowIfCancellationRequested();
}

// Gives an empty list for a null body. The skin is not gathered here; GetAIData adds it from the
// avatar's data where it is wanted.
std::vector<std::string> WornIds(const Tamsine::Avatar* body) {
    std::vector<std::string> ids;
    if (!body) return ids;
    for (const auto& item : body->AttachItemList())
        if (item && !item->ItemId().empty()) ids.push_back(item->ItemId());
    return ids;
}

}  // namespace

// Builds one record per avatar, has CreateAIData draw outfits for them, writes back what must not
// change, then renders the pictures one after another.
Engine::Task<Model::AISuggestions> Model::GetAIData(LoadingScopeFactory loadingScope, bool isReload) {
    const std::int32_t count = avatar->AvatarShowCount();
    // A list of three or more is reused while the number of avatars is the same. Three suggestions
    // made for 2 avatars come back as they are; with 3 avatars the selection is cleared and a new
    // list is drawn.
    if (!isReload && aiData.size() >= 3) {
        if (count == lastOpenAvatarCount) co_return aiData;
        coordAIModel->ClearSelect();
    }
    lastOpenAvatarCount = count;
    // Copied into the coroutine before the first wait, because the model's own members may be gone
    // when it resumes.
    const std::shared_ptr<bool> living = alive;
    const Engine::CancellationToken token = Token();
    // Opened after the early return, so a reused list shows no indicator.
    AILoadingScope scope{loadingScope ? loadingScope() : Engine::Disposable()};

    // Both lists grow in step, with mine first. The order of the records matters: results are
    // matched to them by index further down.
    std::vector<std::shared_ptr<AvatarData>> allAvatars;
    std::vector<std::shared_ptr<AvatarAIData>> records;
    for (const auto& data : avatar->ShowMyAvatars()) {
        const Tamsine::Avatar* body = data->Avatar();
        std::vector<std::string> ids = WornIds(body);
        if (!data->SkinItemId().empty()) ids.push_back(data->SkinItemId());
        allAvatars.push_back(data);
        records.push_back(std::make_shared<AvatarAIData>(data->AvatarId, true,
                                                         body ? body->GetAvatarPosition() : ClientAvatarPosition(),
                                                         std::move(ids), body ? body->GetFaceParam() : FaceParam()));
    }
    std::vector<std::string> hiddenItems;
    for (const auto& data : avatar->HideMyAvatars())
        for (std::string& id : WornIds(data->Avatar())) hiddenItems.push_back(std::move(id));

    if (IsMix()) {
        for (const Post::PostThumbAvatarInfo& info : MixPostThumbAvatarInfos()) {
            const auto data = avatar->GetAvatar(info.avatarId);
            // An id of mine is not the source post's avatar.
            if (!data || !data->IsShow || data->IsMyAvatar) continue;
            std::vector<std::string> ids;
            for (const ClientEquippedItem& item : info.fashionItems)
                if (!item.Id.empty()) ids.push_back(item.Id);
            allAvatars.push_back(data);
            // Clothes and placement of the other person's avatar come from the source post, not
            // from its body in the editor.
            records.push_back(std::make_shared<AvatarAIData>(info.avatarId, false, info.clientAvatarPosition,
                                                             std::move(ids), CoordUtils::GetFaceParam(info.fashionItems)));
        }
    } else if (IsMashup() && mashupInfo->info) {
        const auto& placements = mashupInfo->info->postThumbAvatarInfos;
        // The record at place i takes placement i, and records past the end take the first. With 3
        // records and 2 placements they get 0, 1 and 0; without placements they keep their own.
        for (std::size_t i = 0; i < records.size() && !placements.empty(); ++i)
            records[i]->clientAvatarPosition =
                (i < placements.size() ? placements[i] : placements.front()).clientAvatarPosition;
    }

    std::vector<std::string> roomIds;
    if (IsMix() || IsMashup()) {
        if (const auto* items = GetCollaboratorRoomItems())
            for (const ClientEquippedItem& item : *items)
                if (!item.Id.empty()) roomIds.push_back(item.Id);
    } else {
        // The two flags ask for room items without fashion, so the current avatar's clothes stay
        // out of this list.
        roomIds = GetLastCoord(CurrentMyAvatarId(), false, true);
    }
    // Layout templates exist for one to four avatars; with any other number nobody is placed.
    std::vector<Master::IItemMaster::ItemData> templates;
    if (count >= 1 && count <= 4) templates = GetTemplate();

    // The records are passed without a move because they are read again after the wait.
    auto drawing = coordAIModel->CreateAIData(IsMix(), IsMashup(), std::move(roomIds), records,
                                              avatar->MyAvatarShowCount(), std::move(templates), std::move(allAvatars),
                                              std::move(hiddenItems), token);
    AISuggestions made = co_await drawing;
    // Must stand before the assignment to aiData, which is a member of a model that may have gone
    // during the wait.
    ThrowIfListGone(living, token);
    aiData = std::move(made);

    const bool mix = IsMix();
    const bool mashup = IsMashup();
    for (const auto& suggestion : aiData) {
        if (!suggestion) continue;
        // Puts back face, id and owner by position. Both sizes are checked, as a suggestion may
        // hold fewer or more avatars than there are records.
        for (std::size_t j = 0; j < suggestion->avatarAIDataList.size() && j < records.size(); ++j) {
            AvatarAIData& target = *suggestion->avatarAIDataList[j];
            const AvatarAIData& record = *records[j];
            // A suggestion may share the very record it was made from, and then there is nothing
            // to copy.
            if (&target == &record) continue;
            target.faceParam = record.faceParam;
            target.AvatarId = record.AvatarId;
            target.IsMyAvatar = record.IsMyAvatar;
            // A mashup keeps the placements of the source post; a mix keeps the clothes of avatars
            // that are not mine. The other drawn values stay.
            if (mashup) target.clientAvatarPosition = record.clientAvatarPosition;
            if (mix && !record.IsMyAvatar) target.FashionItemList = record.FashionItemList;
        }
    }

    // A local copy, so the loop reads no member of the model after a wait.
    const AIRenderer renderer = aiRenderer;
    AIListRenderer own;
    if (!renderer) own.creator = std::make_unique<ThumbnailCreator>(true);
    // Held here: the list stays alive through the renders even when a newer one replaces it.
    const AISuggestions list = aiData;
    for (const auto& suggestion : list) {
        if (!suggestion) continue;
        TexturePtr texture;
        if (renderer) {
            auto rendering = renderer(*suggestion, token);
            texture = co_await rendering;
        } else {
            std::vector<ThumbnailCreator::CreateParameter> parameters;
            for (const auto& one : suggestion->avatarAIDataList)
                parameters.emplace_back(one->FashionItemList, one->faceParam, one->clientAvatarPosition);
            ThumbnailCreator::CreateRoomParameter room(suggestion->RoomItemList, PostBlurOptionData(),
                                                       PostFilterOptionData(std::string()),
                                                       std::vector<LayerDefine::LayerType>{});
            auto rendering = own.creator->CreateBodyWithRoomThumbnailTextureAsync(
                std::move(parameters), std::move(room), std::vector<ClientEquippedItem>{}, token);
            texture = co_await rendering;
        }
        // Checked after each render, before the picture is stored, so a cancelled call begins no
        // further render.
        ThrowIfListGone(living, token);
        suggestion->Thumbnail = std::move(texture);
    }
    co_return list;
}

}  // namespace Tamsine::Coord
