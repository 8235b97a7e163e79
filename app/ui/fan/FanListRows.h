#pragma once

// The row records of the fan club lists. Header-only, so that the cells of the UI kit can name them
// without linking the fan club library.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/DateTime.h"
#include "framework/ui/AsyncScrollListView/AsyncListItemData.h"

namespace Tamsine::UI {

// A member of the own club, or the owner of a club the signed-in user joined.
struct FanMemberListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    using MidAction = std::function<void(const std::string&)>;
    // (mid, isMyFanClub): the row's menu button.
    using OptionAction = std::function<void(const std::pair<std::string, bool>&)>;

    FanMemberListItemData(std::uint64_t id, std::string mid, std::string thumbUrl, std::string userName,
                          bool fanOfSelf, Engine::DateTime date, MidAction onSelect, OptionAction onOption,
                          bool isMyFanClub)
        : AsyncListItemData(id),
          Mid(std::move(mid)),
          ThumbUrl(std::move(thumbUrl)),
          UserName(std::move(userName)),
          FanOfSelf(fanOfSelf),
          Date(date),
          OnSelect(std::move(onSelect)),
          OnOption(std::move(onOption)),
          IsMyFanClub(isMyFanClub) {}

    const std::string Mid;
    const std::string ThumbUrl;
    const std::string UserName;
    const bool FanOfSelf;
    // When the user joined, UTC.
    const Engine::DateTime Date;
    // Either may be empty.
    const MidAction OnSelect;
    const OptionAction OnOption;
    // A row of the own club's members; false for a joined club.
    const bool IsMyFanClub;
};

// A join request to the own club.
struct FanRequestListItemData : Brivel::AsyncScrollListView::AsyncListItemData {
    using MidAction = std::function<void(const std::string&)>;
    // (mid, accept): the row's accept or reject button.
    using AcceptAction = std::function<void(const std::pair<std::string, bool>&)>;

    FanRequestListItemData(std::uint64_t id, std::string mid, std::string thumbUrl, std::string userName,
                           bool fanOfSelf, Engine::DateTime date, Engine::DateTime expire, MidAction onSelect,
                           AcceptAction onAction)
        : AsyncListItemData(id),
          Mid(std::move(mid)),
          ThumbUrl(std::move(thumbUrl)),
          UserName(std::move(userName)),
          FanOfSelf(fanOfSelf),
          Date(date),
          Expire(expire),
          OnSelect(std::move(onSelect)),
          OnAction(std::move(onAction)) {}

    const std::string Mid;
    const std::string ThumbUrl;
    const std::string UserName;
    const bool FanOfSelf;
    // When the request was made and when it lapses, UTC.
    const Engine::DateTime Date;
    const Engine::DateTime Expire;
    // Either may be empty.
    const MidAction OnSelect;
    const AcceptAction OnAction;
};

}  // namespace Tamsine::UI
