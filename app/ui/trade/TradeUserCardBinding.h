#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/ui/parts/UserInfoItem.h"
#include "engine/rx/Disposable.h"

namespace Tamsine::ClientUser {
class IReadOnlyClientUserModel;
}

namespace Tamsine::UI {

// What a trade screen's user row shows of a user card.
struct TradeUserCardState {
    std::string name;
    UserInfoItem::Thumb thumb;
    bool fanOfSelf = false;
    bool isFollowing = false;
    bool isFollowed = false;
    bool fanOfTarget = false;
};

// Calls `show` with the card's state at once and again whenever its following, followed or
// fan-club status changes, until `to` is cleared. The card is kept alive by the bindings.
void BindTradeUserCard(const std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>& card,
                       std::function<void(const TradeUserCardState&)> show, Engine::CompositeDisposable& to);

}  // namespace Tamsine::UI
