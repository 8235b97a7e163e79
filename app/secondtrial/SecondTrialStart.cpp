/*
 * Runs the start of the second-avatar introduction when an added-avatar record is parked in the
 * temporary data. The model is created and asked for the previous post first; only then is the
 * record taken out, filtered against the item master and given to the model. The presenter comes
 * last, since it reads what the model was given. Both objects belong to the host through own, so
 * the code here uses plain references and asks whether the host is alive after each wait.
 */
#include "app/secondtrial/SecondTrialStart.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "app/define/TemporaryKey.h"
#include "app/master/IItemMaster.h"
#include "app/secondtrial/SecondTrialPresenter.h"
#include "app/utility/TemporaryData.h"
#include "engine/core/Debug.h"
#include "proto/avatar.pb.h"

namespace Tamsine::SecondTrial {
namespace {

// Takes the parked record out; none (with a warning) when it is not bytes, too large or does
// not parse.
std::optional<pb::AddAvatarInfo> PopAddAvatarInfo(Tamsine::TemporaryData& temporary) {
    std::string bytes;
    try {
        bytes = temporary.Pop<std::string>(TemporaryKey::SecondTrialPostData);
    } catch (const std::exception&) {
        // Removed explicitly, so that a value of the wrong type does not stay parked for the next
        // start.
        temporary.Remove(TemporaryKey::SecondTrialPostData);
        Engine::Debug::LogWarning("SecondTrial: the parked second-avatar data is not bytes; dropped");
        return std::nullopt;
    }
    pb::AddAvatarInfo info;
    // The size is tested before parsing: 65536 bytes are still accepted, 65537 are not.
    if (bytes.size() > MaxParkedAddAvatarInfoBytes || !info.ParseFromString(bytes)) {
        Engine::Debug::LogWarning("SecondTrial: the parked second-avatar data does not parse; dropped");
        return std::nullopt;
    }
    return info;
}

// Keeps the entries whose id the item master knows as one of the two types.
void KeepKnownItems(google::protobuf::RepeatedPtrField<pb::EquippedItem>& items, const Master::IItemMaster& master,
                    pb::ItemType first, pb::ItemType second) {
    // Known entries move to the front in their order and the tail is cut off. With A known, B
    // unknown and C known, C swaps with B at i = 2, giving A, C, B; kept is 2 and one entry is
    // deleted.
    int kept = 0;
    for (int i = 0; i < items.size(); ++i) {
        const auto row = master.GetOrDefault(items.Get(i).id());
        if (!row || (row->Type() != first && row->Type() != second)) continue;
        if (kept != i) items.SwapElements(kept, i);
        ++kept;
    }
    const int dropped = items.size() - kept;
    if (dropped > 0) {
        items.DeleteSubrange(kept, dropped);
        Engine::Debug::LogWarning("SecondTrial: left out " + std::to_string(dropped) +
                                  " item(s) of the added avatar the item master does not know");
    }
}

}  // namespace

Engine::Task<bool> StartSecondTrialAsync(SecondTrialHost host, SceneArgs args, Engine::CancellationToken cancellation) {
    if (!host.temporaryData.ContainsKey(TemporaryKey::SecondTrialPostData)) co_return false;
    // A host without an isAlive function counts as alive. The captured host is this coroutine's
    // own parameter, so the reference holds across the waits.
    const auto alive = [&host] { return !host.isAlive || host.isAlive(); };

    auto made = std::make_unique<SecondTrialModel>(host.getClient, host.userAccountModel, host.bannedGiphyMaster,
                                                   host.profileModel);
    // The reference is taken before ownership moves to the host, and is good only as long as the
    // host keeps the model.
    SecondTrialModel& model = *made;
    host.own(std::move(made));
    bool found = false;
    {
        // The home load asks without cancellation: only the model's disposal ends the request.
        Engine::Task<bool> finding = model.TrySetPreviousPostThumbInfo(args, {});
        found = co_await finding;
    }
    // Leaving here keeps the record parked, because it has not been popped yet.
    if (!alive() || !found) co_return false;

    std::optional<pb::AddAvatarInfo> info = PopAddAvatarInfo(host.temporaryData);
    if (!info) co_return false;
    KeepKnownItems(*info->mutable_user_avatar()->mutable_fashion_list(), host.itemMaster, pb::FACE, pb::AVATAR);
    // Room items have a single allowed type, so it is passed twice.
    KeepKnownItems(*info->mutable_room_list(), host.itemMaster, pb::SCENE, pb::SCENE);
    model.SetNextPostThumbCreateParams(*info);

    auto presenter = std::make_unique<SecondTrialPresenter>(host.sceneHandler, host.layerHandler, model,
                                                           host.thumbFactory);
    SecondTrialPresenter& introduction = *presenter;
    // Handed over before the opening, so the presenter is not tied to this coroutine's frame
    // during the wait.
    host.own(std::move(presenter));
    {
        Engine::Task<void> opening = introduction.OpenAsync(cancellation);
        co_await opening;
    }
    // The host may have gone during the opening, which turns the answer to false.
    co_return alive();
}

}  // namespace Tamsine::SecondTrial
