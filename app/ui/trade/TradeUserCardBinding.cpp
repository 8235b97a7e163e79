/*
 * Turns a user card into ready-to-show states: one shared callback reads the whole card and hands
 * over a fresh state, and the relation values that exist each trigger it.
 */
#include "app/ui/trade/TradeUserCardBinding.h"

#include <optional>
#include <utility>

#include "app/user/ClientUserModel.h"
#include "app/user/ProfileBasicModel.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/ReactiveProperty.h"

namespace Tamsine::UI {

void BindTradeUserCard(const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>& card,
                       std::function<void(const TradeUserCardState&)> show, Engine::CompositeDisposable& to) {
    if (!card || !show) return;
    const auto following = card->Follow().IsFollowing();
    const auto followed = card->Follow().IsFollowed();
    const auto fanStatus = card->Basic().FanOfTargetStatus();
    // The value that arrives is ignored and the card is read again, so a new name or thumbnail
    // goes out only with the next relation change.
    auto refresh = [card, following, followed, fanStatus, show = std::move(show)](auto&&) {
        const ClientUser::IReadOnlyProfileBasicModel& basic = card->Basic();
        const ClientUser::ProfileThumb thumb = basic.ThumbUrl().Value();
        TradeUserCardState state;
        state.name = basic.Name().Value();
        state.thumb = UserInfoItem::Thumb{thumb.first, std::shared_ptr<Engine::Texture>(thumb.second)};
        state.fanOfSelf = basic.FanOfSelf();
        state.isFollowing = following && following->Value();
        state.isFollowed = followed && followed->Value();
        state.fanOfTarget = fanStatus && fanStatus->Value() == pb::FanclubJoinStatus::JOINED;
        show(state);
    };
    bool subscribed = false;
    if (following) {
        to.Add(following->Subscribe(refresh));
        subscribed = true;
    }
    if (followed) {
        to.Add(followed->Subscribe(refresh));
        subscribed = true;
    }
    if (fanStatus) {
        to.Add(fanStatus->Subscribe(refresh));
        subscribed = true;
    }
    // A subscription delivers its current value at once, so a card with all three values shows
    // three times up front. This direct call covers a card with none; the 0 is only a filler
    // argument.
    if (!subscribed) refresh(0);
}

}  // namespace Tamsine::UI
