#pragma once

// The plain templates of the activity tab: the content with its list, the filter bar and every
// notice cell, built in code and registered under their paths.

#include "engine/scene/Template.h"
#include "proto/activity_notify.pb.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI::Notification {

class ActivityFilterGroup;
class ActivityListContent;

namespace ActivityListTemplates {

inline constexpr const char* ContentPath = "UI/Notification/ActivityListContent";
inline constexpr const char* FilterGroupPath = "UI/Notification/ActivityFilterGroup";
inline constexpr const char* HeaderItemPath = "UI/Notification/ActivityListHeaderItem";
inline constexpr const char* LineItemPath = "UI/Notification/ActivityListLineItem";
inline constexpr const char* TrendPostItemPath = "UI/Notification/ActivityListTrendPostItem";
inline constexpr const char* WishItemPath = "UI/Notification/ActivityListWishItem";
inline constexpr const char* GiftItemPath = "UI/Notification/ActivityListGiftItem";
inline constexpr const char* AchievementItemPath = "UI/Notification/ActivityListAchievementItem";
inline constexpr const char* FanRequestItemPath = "UI/Notification/ActivityListFanRequestItem";
inline constexpr const char* TicketExpireItemPath = "UI/Notification/ActivityListTicketExpireItem";
inline constexpr const char* DirectMessageItemPath = "UI/Notification/ActivityListDirectMessageItem";
inline constexpr const char* ChallengeItemPath = "UI/Notification/ActivityListChallengeItem";
inline constexpr const char* TradeItemPath = "UI/Notification/ActivityListTradeItem";
inline constexpr const char* ShopDetailPath = "UI/Notification/ActivityListShopDetail";
inline constexpr const char* LoadingItemPath = "UI/Notification/ActivityListLoadingItem";

inline constexpr float Width = 750;
inline constexpr float FilterBarHeight = 96;

// The filter bar's items, in the bar's order.
inline constexpr pb::ActivityFilterType::Enum FilterOrder[] = {
    pb::ActivityFilterType::ALL,  pb::ActivityFilterType::COMMENT, pb::ActivityFilterType::LIKE,
    pb::ActivityFilterType::FOLLOW, pb::ActivityFilterType::MIX,   pb::ActivityFilterType::MASH_UP,
};
// The label of a filter item.
const char* FilterLabel(pb::ActivityFilterType::Enum type);

// The fixed texts of the notices that show no row value.
inline constexpr const char* TrendPostText = "あなたのコーデがトレンドに入りました";
inline constexpr const char* WishText = "ほしいものリストのアイテムが届きました";
inline constexpr const char* AchievementText = "達成したアチーブメントがあります";
inline constexpr const char* FanRequestText = "ファンクラブへの参加リクエストがあります";
inline constexpr const char* TicketExpireText = "今日で期限が切れるチケットがあります";
inline constexpr const char* DirectMessageText = "メッセージ一覧";
inline constexpr const char* ShopDetailText = "初回無料で引けるショップがあります";
inline constexpr const char* EmptyText = "アクティビティはまだありません";
inline constexpr const char* LoadingText = "読み込み中...";

// Registers every template of the tab, the activity row's included (once per process).
void Register();
// The content's template (registering them first).
Engine::Template<ActivityListContent> LoadContent();

}  // namespace ActivityListTemplates

}  // namespace Tamsine::UI::Notification
