/*
 * Fills the data of the items-used list from a published picture or from the outfit editor,
 * replacing the earlier fill. SetInfoAsync may suspend while GIF ids are resolved, so it gathers
 * everything in locals and stores it after checking that no later fill or disposal overtook it.
 * SetInfo stores its input at once. Both begin by disposing the previous avatar records and
 * advance the generation counter that tells a waiting fill to give up.
 */
#include "app/coord/presenter/CoordUsingListModel.h"

#include <algorithm>
#include <span>
#include <utility>

#include "app/master/IBannedGiphyMaster.h"
#include "app/post/PostThumbAvatarInfo.h"
#include "app/post/PostThumbInfo.h"
#include "app/utility/GiphyUtility.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::CoordUsingList {

namespace {

// The ids of the items of `category`, each once, in order.
std::vector<std::string> DistinctIdsOfUsingList(const std::vector<Coord::ClientEquippedItem>& items,
                                                pb::ItemCategory category) {
    std::vector<std::string> ids;
    // With items GIPHY "a", BALLOON "b", GIPHY "a", asking for GIPHY gives just "a"; the first
    // occurrence sets the position.
    for (const Coord::ClientEquippedItem& item : items)
        if (item.Category == category && std::find(ids.begin(), ids.end(), item.Id) == ids.end()) ids.push_back(item.Id);
    return ids;
}

std::vector<CoordUsingListModel::AvatarData> RecordsOfUsingList(const std::vector<Post::PostThumbAvatarInfo>& infos) {
    std::vector<CoordUsingListModel::AvatarData> records;
    for (const Post::PostThumbAvatarInfo& info : infos)
        records.push_back(std::make_shared<CoordUsingListAvatarData>(
            info.avatarId, info.avatarName,
            ThumbnailCreator::CreateParameter(std::span<const Coord::ClientEquippedItem>(info.fashionItems),
                                              info.clientAvatarPosition)));
    return records;
}

}  // namespace

CoordUsingListModel::CoordUsingListModel(const Master::IBannedGiphyMaster* bannedGiphyMaster, GiphyUrlResolver resolver)
    : bannedGiphyMaster(bannedGiphyMaster), resolver(std::move(resolver)) {
    // The parameter of the same name has been moved from by now, so the test must go through
    // `this->`.
    if (!this->resolver) this->resolver = &GiphyUtility::GetGiphyUrls;
}

CoordUsingListModel::~CoordUsingListModel() { Dispose(); }

void CoordUsingListModel::DisposeAvatars() {
    // Records are shared pointers that others may still hold, so clearing the lists alone would
    // not mark them disposed.
    for (const AvatarData& record : ownerAvatarDatas) record->Dispose();
    for (const AvatarData& record : originAvatarDatas) record->Dispose();
    ownerAvatarDatas.clear();
    originAvatarDatas.clear();
}

Engine::Task<void> CoordUsingListModel::SetInfoAsync(const Post::PostThumbInfo& thumbInfo, bool shopPost,
                                                     Engine::CancellationToken token) {
    if (disposed) throw Engine::ObjectDisposedException("CoordUsingListModel");
    DisposeAvatars();
    // If this fill takes generation 1 and SetInfo runs during the wait, the counter becomes 2 and
    // this fill stops when it resumes.
    const std::uint64_t generation = ++fillGeneration;
    // A copy of the flag outlives the model, which may be destroyed during the wait.
    const std::shared_ptr<bool> living = alive;
    // Either the caller's token or Dispose can cancel the resolving.
    auto linked = Engine::CancellationTokenSource::CreateLinkedTokenSource({token, cancellation.Token()});
    const Engine::CancellationToken linkedToken = linked.Token();

    // Everything of the picture is read now: the caller's record may go while the service answers.
    std::vector<std::string> rooms;
    // Unlike the decorations, room ids keep their duplicates.
    for (const Coord::ClientEquippedItem& item : thumbInfo.roomItems) rooms.push_back(item.Id);
    std::vector<std::string> gifIds = DistinctIdsOfUsingList(thumbInfo.decoItems, pb::GIPHY);
    std::vector<std::string> balloons = DistinctIdsOfUsingList(thumbInfo.decoItems, pb::BALLOON);
    std::vector<AvatarData> owners = RecordsOfUsingList(thumbInfo.postThumbAvatarInfos);
    std::vector<AvatarData> origins = RecordsOfUsingList(thumbInfo.originPostThumbAvatarInfos);
    // Taken from the picture as it is, not worked out from the banned filter below.
    const bool banned = thumbInfo.useBannedDeco;

    std::vector<std::string> urls;
    if (!gifIds.empty()) {
        auto resolving = resolver(std::move(gifIds), linkedToken);
        urls = co_await resolving;
    }
    // `living` is tested first because `fillGeneration` is a member and must not be read once the
    // model is gone. The new records were never stored, so DisposeAvatars can't reach them and
    // they are disposed here.
    if (!*living || generation != fillGeneration) {
        for (const AvatarData& record : owners) record->Dispose();
        for (const AvatarData& record : origins) record->Dispose();
        co_return;
    }
    linkedToken.ThrowIfCancellationRequested();
    std::vector<std::string> shown;
    // Distinct ids may still resolve to one address, so duplicates are dropped again. Addresses A,
    // B, A with B banned and balloon "b1" give A, "b1".
    for (std::string& url : urls) {
        if (bannedGiphyMaster && bannedGiphyMaster->Contains(url)) continue;
        if (std::find(shown.begin(), shown.end(), url) == shown.end()) shown.push_back(std::move(url));
    }
    shown.insert(shown.end(), balloons.begin(), balloons.end());

    // No suspension lies between the overtaken check and these moves, so another fill can't slip
    // in between.
    room = std::move(rooms);
    ownerAvatarDatas = std::move(owners);
    originAvatarDatas = std::move(origins);
    deco = std::move(shown);
    useBannedDeco = banned;
    isShopPost = shopPost;
}

void CoordUsingListModel::SetInfo(std::vector<AvatarParameter> ownerAvatarParameters,
                                  std::vector<AvatarParameter> originAvatarParameters, std::vector<std::string> roomIds,
                                  std::vector<std::string> decoIds) {
    if (disposed) throw Engine::ObjectDisposedException("CoordUsingListModel");
    DisposeAvatars();
    // Makes a SetInfoAsync that is still waiting discard its result.
    ++fillGeneration;
    const auto records = [](std::vector<AvatarParameter>& parameters) {
        std::vector<AvatarData> made;
        for (AvatarParameter& parameter : parameters)
            made.push_back(std::make_shared<CoordUsingListAvatarData>(parameter.avatarId, std::move(parameter.name),
                                                                      std::move(parameter.parameter)));
        return made;
    };
    ownerAvatarDatas = records(ownerAvatarParameters);
    originAvatarDatas = records(originAvatarParameters);
    room = std::move(roomIds);
    deco = std::move(decoIds);
    // Both flags are reset so that those of an earlier published picture don't carry over.
    useBannedDeco = false;
    isShopPost = false;
}

void CoordUsingListModel::Dispose() {
    if (disposed) return;
    // Set before the rest, so a second call returns at once. The flags also change before Cancel,
    // so a fill resumed by the cancellation already sees that the model is gone.
    disposed = true;
    *alive = false;
    DisposeAvatars();
    cancellation.Cancel();
}

}  // namespace Tamsine::CoordUsingList
