/*
 * Loads the user's activities page by page and turns them into the rows of the activity list. Init
 * clears the old state and asks for the first page of a filter; LoadMore asks for the page after
 * the last stored activity. Both run as static coroutines that get the model's pointer and a
 * shared alive flag, because the model may be gone when an answer comes. One load runs at a time,
 * and a filter chosen meanwhile waits until it ends. activityList keeps the received activities
 * for paging and lookup, while viewList holds the rows built from them, with headers, notices and
 * loading rows in between.
 */
#include "app/notification/ActivityModel.h"

#include <algorithm>
#include <utility>

#include "app/comment/CommentDispatcher.h"
#include "app/define/TemporaryKey.h"
#include "app/fan/FanDefine.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListDirectMessageItem.h"
#include "app/notification/ActivityListFanRequestItem.h"
#include "app/notification/ActivityListGiftItem.h"
#include "app/notification/ActivityListHeaderItem.h"
#include "app/notification/ActivityListLineItem.h"
#include "app/notification/ActivityListShopDetail.h"
#include "app/notification/ActivityListTicketExpireItem.h"
#include "app/notification/ActivityListTradeItem.h"
#include "app/notification/ActivityListTrendPostItem.h"
#include "app/notification/ActivityListWishItem.h"
#include "app/notification/LoadingRow.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/text/StringUtility.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Debug.h"
#include "framework/net/ActivityNotifyServiceRpcClient.h"
#include "framework/net/GrpcClient.h"
#include "framework/net/RequestArgs.h"
#include "framework/net/RpcResult.h"
#include "framework/ui/AsyncScrollListView/AsyncListLoadingItem.h"

namespace Tamsine::Notification {

namespace {

using UI::Notification::ActivityListItem;
using Event = pb::Activity::EventCase;

// One-user and several-user texts of an activity kind; the count goes between the two parts of
// the latter.
struct ActivityTexts {
    const char* one;
    // Empty for the kinds whose sentence begins with the count.
    const char* before;
    const char* after;
};

// A kind without texts gives no value, which GetDescription turns into an empty description.
std::optional<ActivityTexts> TextsOfActivity(Event kind) {
    switch (kind) {
        case Event::kComment: return ActivityTexts{"あなたのコーデにコメントしました", "あなたのコーデに他", "名がコメントしました"};
        case Event::kCommentReply: return ActivityTexts{"あなたのコメントに返信しました", "あなたのコメントに他", "名が返信しました"};
        case Event::kLikePost: return ActivityTexts{"あなたのコーデにいいねしました", "あなたのコーデに他", "名がいいねしました"};
        case Event::kLikeComment:
            return ActivityTexts{"あなたのコメントにいいねしました", "あなたのコメントに他", "名がいいねしました"};
        case Event::kMix: return ActivityTexts{"mixコーデを作成しました", "", "名がmixコーデを作成しました"};
        case Event::kMashUp:
        case Event::kRemashUp: return ActivityTexts{"switchコーデを作成しました", "", "名がswitchコーデを作成しました"};
        case Event::kFollow: return ActivityTexts{"あなたをフォローしました", "", "名があなたをフォローしました"};
        case Event::kAcceptJoinFanclub:
            return ActivityTexts{"ファンリクエストが承認されました", "", "名のファンリクエストが承認されました"};
        case Event::kFriendFollow: return ActivityTexts{"相互フォローになりました", "", "名と相互フォローになりました"};
        default: return std::nullopt;
    }
}

// The entries past the cap are dropped, with a warning naming what was cut.
int CappedCount(int count, const char* what) {
    if (count <= ActivityModel::maxEntries) return count;
    Engine::Debug::LogWarning(std::string("activity list: ") + what + " cut from " + std::to_string(count) + " to " +
                              std::to_string(ActivityModel::maxEntries));
    return ActivityModel::maxEntries;
}

}  // namespace

// The three models are kept by reference and must outlive this object; only the client getter is
// owned.
ActivityModel::ActivityModel(ClientGetter getClient, User::UserActivityModel& activity, UserFollowModel& follow,
                             TemporaryData& temporaryData)
    : getClient(std::move(getClient)),
      activityModel(activity),
      userFollowModel(follow),
      temporaryData(temporaryData),
      // Rows built before a first page compare with the stored read time.
      prevReadTime(activity.LastReadActivityTime().Value()) {}

ActivityModel::~ActivityModel() {
    *alive = false;
    // Comes after the flag is cleared: a coroutine that the cancelling resumes on the spot then
    // sees the model as gone and does not touch it.
    allCts.Cancel();
}

// The flag goes to the static coroutine by value, so its frame holds its own share of it. Through
// this alone, a destroyed model could not be recognised after the wait.
Engine::Task<void> ActivityModel::Init(FilterType filterType, Engine::CancellationToken ct) {
    return InitCore(this, alive, filterType, ct);
}

Engine::Task<void> ActivityModel::LoadMore(Engine::CancellationToken ct) { return LoadMoreCore(this, alive, ct); }

Engine::Task<void> ActivityModel::InitCore(ActivityModel* self, std::shared_ptr<bool> alive, FilterType filterType,
                                           Engine::CancellationToken ct) {
    // A number from outside the wire's range names no filter.
    if (self->disposed || !pb::ActivityFilterType::Enum_IsValid(filterType)) co_return;
    // Nothing is cleared while a load runs. A further call overwrites the queued one, so only the
    // last filter chosen is kept.
    if (self->isLoading) {
        // Loaded once the running load ends, so the filter bar and the rows agree.
        self->queuedInit = QueuedInit{filterType, ct};
        co_return;
    }
    self->currentFilterType = filterType;
    self->isLoading = true;
    self->queuedInit.reset();
    self->viewList.Clear();
    self->activityList.clear();
    self->hasNext = false;
    // Listeners run inside this call. isLoading is already set and the old rows are gone, so an
    // Init made by one of them is queued and does not start a second load.
    self->firstPageSubject.OnNext(filterType);

    // Asked for anew on each load. Without a client the load ends here with an empty list, and a
    // filter queued by a listener just above still gets its turn.
    auto client = self->getClient ? self->getClient() : nullptr;
    if (!client) {
        self->isLoading = false;
        self->RunQueuedInit();
        co_return;
    }
    pb::GetNotifyListRequest request;
    request.set_filter_type(filterType);
    // The caller's token only decides whether the answer is used; the model's own lets Dispose end
    // the wait.
    const Engine::CancellationToken callToken = self->allCts.Token();
    Engine::Task<Brivel::Net::RpcResult<pb::GetNotifyListResponse>> sending =
        client->ActivityNotifyService().GetNotifyListAsync(
            std::move(request), std::make_shared<const Brivel::Net::RequestArgs>(
                                    Brivel::Net::RequestFlag::None, Brivel::Net::ErrorNotifyRule::Open, callToken));
    auto result = co_await sending;
    // Until this check has passed, self may point to a destroyed model and must not be read.
    if (!*alive) co_return;
    // Cleared ahead of the exits below, so that a failed or cancelled load does not block the next
    // one.
    self->isLoading = false;
    if (self->disposed) co_return;
    // The list was emptied and hasNext switched off before the request, so after a failure
    // LoadMore does nothing until a first page succeeds.
    if (result.HasError() || !result.Result || ct.IsCancellationRequested()) {
        self->RunQueuedInit();
        co_return;
    }
    const auto& page = *result.Result;

    self->activityModel.ResetSummary();
    // A page without activities has nothing to page on from.
    self->hasNext = page.has_next() && page.activity_list_size() > 0;
    // Keeps the earlier read time before the next line moves it to the present. In the other
    // order, the page's activities would be compared with the time just stored and would not show
    // as new.
    self->prevReadTime = self->activityModel.LastReadActivityTime().Value();
    if (page.activity_list_size() > 0) self->activityModel.UpdateReadActivityTime(TimeUtility::UtcNow());

    bool counted = false;
    // The call stands to the left of || so that it runs for each notice. With counted first,
    // short-circuiting would skip the notices after the first one that counts.
    for (const auto& notice : page.static_notify_list()) counted = self->TryAddStaticViewData(notice) || counted;
    // The line separates notices from activities, so it needs both. Notices that return false,
    // such as chat, do not bring it by themselves.
    if (counted && page.activity_list_size() > 0)
        self->viewList.Add(std::make_shared<UI::Notification::ActivityListLineItem::Data>(self->NextId()));
    self->AddActivities(page.activity_list());
    self->temporaryData.Add(TemporaryKey::FanManageStatus,
                            static_cast<std::int32_t>(Fan::FanDefine::GetStatus(page.fanclub_summary())));

    self->listInitSubject.OnNext(self->viewList);
    // A listener may destroy the model while it handles the finished list, so the flag is read
    // again before self is used.
    if (!*alive) co_return;
    self->RunQueuedInit();
}

Engine::Task<void> ActivityModel::LoadMoreCore(ActivityModel* self, std::shared_ptr<bool> alive,
                                               Engine::CancellationToken ct) {
    // Without a last activity there is no offset to page from.
    if (self->disposed || !self->hasNext || self->isLoading || self->activityList.empty()) co_return;
    auto client = self->getClient ? self->getClient() : nullptr;
    if (!client) {
        // Later calls then return at the top, until an Init gets a page that has a next one.
        self->hasNext = false;
        co_return;
    }
    self->isLoading = true;
    self->viewList.Add(std::make_shared<Brivel::AsyncScrollListView::AsyncListLoadingItem::Data>(self->NextId()));

    pb::GetNotifyListRequest request;
    request.set_filter_type(self->currentFilterType);
    // Taken from activityList, because viewList also holds headers, notices and the loading row.
    // If the cap cut the last page, this is the last activity that was kept.
    request.set_offset_id(self->activityList.back().id());
    // Runs on the caller's token, unlike the first page, so cancelling that token reaches the
    // request itself. A Dispose is noticed by the check after the wait.
    Engine::Task<Brivel::Net::RpcResult<pb::GetNotifyListResponse>> sending =
        client->ActivityNotifyService().GetNotifyListAsync(
            std::move(request),
            std::make_shared<const Brivel::Net::RequestArgs>(Brivel::Net::RequestFlag::None,
                                                             Brivel::Net::ErrorNotifyRule::Open, ct));
    auto result = co_await sending;
    if (!*alive) co_return;
    if (self->disposed) {
        self->isLoading = false;
        co_return;
    }
    if (result.HasError() || !result.Result || ct.IsCancellationRequested()) {
        // Paging stops until the next first page.
        self->hasNext = false;
    } else {
        const auto& page = *result.Result;
        self->hasNext = page.has_next() && page.activity_list_size() > 0;
        // The new rows go in behind the loading row, which is still in the list; LastActivityRow
        // passes over it when dates are compared.
        self->AddActivities(page.activity_list());
    }
    // The page is in before the loading row goes, so a list asking for more then pages on from it.
    self->isLoading = false;
    RemoveLastLoadingRow(self->viewList);
    // Code that reacts to the removed row can dispose or destroy the model, so both are checked
    // again.
    if (!*alive || self->disposed) co_return;
    self->RunQueuedInit();
}

// Takes the request out of the queue before judging it, so it is tried once. It is dropped if its
// token was cancelled or if it names the filter just loaded: with COMMENT loading, a tap on LIKE
// and then on COMMENT leaves COMMENT queued, and nothing is loaded again.
void ActivityModel::RunQueuedInit() {
    auto queued = std::exchange(queuedInit, std::nullopt);
    if (!queued || disposed || queued->ct.IsCancellationRequested() || queued->filter == currentFilterType) return;
    // Not awaited, so the load that has just ended does not wait for this one.
    Init(queued->filter, queued->ct).Forget();
}

void ActivityModel::AddActivities(const google::protobuf::RepeatedPtrField<pb::Activity>& activities) {
    const int count = CappedCount(activities.size(), "activities of a page");
    for (int i = 0; i < count; ++i) {
        AddViewData(activities[i]);
        // Stored even if it made no row, as when its event is not set, because the next page's
        // offset comes from the last entry here.
        activityList.push_back(activities[i]);
    }
}

// Adds the row of a server notice that has something to tell and returns whether it calls for the
// line before the activities. The two are not the same: chat, trade and free-draw shop notices add
// a row yet return false, so a page with only those shows no line.
bool ActivityModel::TryAddStaticViewData(const pb::StaticNotify& notice) {
    using Notice = pb::StaticNotify::EventCase;
    using Challenge::ChallengeTab;
    using Trade = UI::Notification::ActivityListTradeItem;
    namespace Cells = UI::Notification;
    switch (notice.event_case()) {
        case Notice::kTrendPost:
            if (!notice.trend_post().has_trend_post()) return false;
            viewList.Add(std::make_shared<Cells::ActivityListTrendPostItem::Data>(NextId(), notice.trend_post().post_thumbnail()));
            return true;
        case Notice::kWishList:
            if (!notice.wish_list().has_acquired_item()) return false;
            viewList.Add(std::make_shared<Cells::ActivityListWishItem::Data>(NextId()));
            return true;
        case Notice::kGift:
            if (notice.gift().gift_count() < 1) return false;
            viewList.Add(std::make_shared<Cells::ActivityListGiftItem::Data>(NextId(), notice.gift().gift_count()));
            return true;
        case Notice::kAchievement:
            if (!notice.achievement().has_achieved_achievement()) return false;
            viewList.Add(std::make_shared<Cells::ActivityListAchievementItem::Data>(NextId()));
            return true;
        case Notice::kJoinFanclub:
            if (!notice.join_fanclub().has_join_request()) return false;
            viewList.Add(std::make_shared<Cells::ActivityListFanRequestItem::Data>(NextId()));
            return true;
        case Notice::kShopTicket:
            if (!notice.shop_ticket().has_today_expire_ticket()) return false;
            viewList.Add(std::make_shared<Cells::ActivityListTicketExpireItem::Data>(NextId()));
            return true;
        case Notice::kChat: viewList.Add(std::make_shared<Cells::ActivityListDirectMessageItem::Data>(NextId())); return false;
        case Notice::kChallengeNew: {
            std::string text;
            if (notice.challenge_new().new_type() == pb::StaticNotify::ChallengeNewNotify::DAILY)
                text = "コーデチャレンジ「毎日コーデ」が\n更新されました";
            else if (notice.challenge_new().new_type() == pb::StaticNotify::ChallengeNewNotify::WEEKLY)
                text = "コーデチャレンジ「週間リアクション」が\n更新されました";
            viewList.Add(std::make_shared<Cells::ActivityListChallengeItem::Data>(NextId(), std::move(text), ChallengeTab::Post));
            return true;
        }
        case Notice::kTradePrivate: viewList.Add(std::make_shared<Trade::Data>(NextId(), Trade::ActivityType::ForMe)); return false;
        case Notice::kTradeComplete:
            viewList.Add(std::make_shared<Trade::Data>(NextId(), Trade::ActivityType::Completed));
            return false;
        case Notice::kTradeExpired:
            viewList.Add(std::make_shared<Trade::Data>(NextId(), Trade::ActivityType::Expired));
            return false;
        case Notice::kChallengePost:
            viewList.Add(std::make_shared<Cells::ActivityListChallengeItem::Data>(NextId(), "達成したコーデチャレンジがあります",
                                                                                 ChallengeTab::Post));
            return true;
        case Notice::kChallengeLogin:
            viewList.Add(std::make_shared<Cells::ActivityListChallengeItem::Data>(
                NextId(), "達成したログインチャレンジがあります", ChallengeTab::Login));
            return true;
        case Notice::kShopFirstFree: {
            const auto id = NextId();
            // This Data takes its own value first and the row id second, the reverse of the other
            // rows that carry a value.
            viewList.Add(std::make_shared<Cells::ActivityListShopDetail::Data>(notice.shop_first_free().shop_id(), id));
            return false;
        }
        // A notice that is unset or of a kind not handled above adds no row.
        default: return false;
    }
}

// Searches from the end and passes over rows of other kinds. Null means that no activity row
// exists yet. The row belongs to viewList, so the pointer must not be kept beyond a change that
// removes it.
const ActivityListItem::Data* ActivityModel::LastActivityRow() const {
    const auto& rows = viewList.Items();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (const auto* row = dynamic_cast<const ActivityListItem::Data*>(it->get())) return row;
    return nullptr;
}

// Adds a header when the activity opens a new section and returns whether it is newer than the
// last reading. New rows share one header, older ones get one for each local day. With a read time
// of 10:00 today, activities from 11:00 today, 9:00 today and yesterday give "New", then a header
// for today, then one for yesterday.
bool ActivityModel::CheckAndAddDateItem(std::int64_t timeStamp, const ActivityListItem::Data* lastRow) {
    const auto time = TimeUtility::ServerTimeToUtcDateTime(timeStamp);
    // An activity from exactly the read time counts as read.
    const bool isNew = prevReadTime < time;
    std::optional<std::string> title;
    if (!lastRow)
        title = isNew ? std::string("New") : TimeExtension::ToHowManyDaysAgo(time);
    else if (!isNew && (lastRow->isNew || !TimeUtility::IsSameLocalDay(lastRow->activityTime, time)))
        title = TimeExtension::ToHowManyDaysAgo(time);
    if (title) viewList.Add(std::make_shared<UI::Notification::ActivityListHeaderItem::Data>(NextId(), std::move(*title)));
    return isNew;
}

// The first maxUserCount users get a row each, and those after them share one row with all their
// pictures. If maxUserCount were 3, an activity with five users would give three single rows and
// one row for the other two.
void ActivityModel::AddViewData(const pb::Activity& activity) {
    if (activity.event_case() == Event::EVENT_NOT_SET) return;
    const auto& users = activity.user_list();
    const int count = CappedCount(users.size(), "users of an activity");
    const int own = std::min(count, maxUserCount);
    const bool follows = activity.event_case() == Event::kFollow || activity.event_case() == Event::kFriendFollow;
    const auto postThumbUrl = GetPostThumbnailUrl(activity);
    const auto rightIcon = GetRightIconType(activity);

    for (int i = 0; i < own; ++i) {
        const auto& user = users[i];
        const auto& summary = user.summary();
        // Runs before the row is added: the header must stand above it, and the comparison needs
        // the activity row that came before.
        const bool isNew = CheckAndAddDateItem(user.timestamp(), LastActivityRow());
        // Only the two follow kinds register a toggle with the follow model; rows of other kinds
        // carry null.
        auto toggle = follows ? userFollowModel.AddFollowingInfo(summary.mid(), summary.follow_relation()) : nullptr;
        viewList.Add(std::make_shared<ActivityListItem::Data>(
            NextId(), activity.id(), isNew, summary.mid(), std::vector<std::string>{summary.thumb_url()}, summary.name(),
            summary.fan_of_self(), GetDescription(activity, maxUserCount, 1), user.timestamp(),
            TimeUtility::ServerTimeToUtcDateTime(user.timestamp()), postThumbUrl, GetActivityType(activity, 1), rightIcon,
            std::move(toggle)));
    }
    if (count <= maxUserCount) return;

    const int rest = count - maxUserCount;
    const auto& first = users[maxUserCount];
    std::vector<std::string> thumbUrls;
    thumbUrls.reserve(static_cast<std::size_t>(rest));
    // Empty addresses stay, so that the pictures keep matching the users.
    for (int i = maxUserCount; i < count; ++i) thumbUrls.push_back(users[i].summary().thumb_url());
    // The shared row is dated by the first of its users; the times of the others are not looked
    // at.
    const bool isNew = CheckAndAddDateItem(first.timestamp(), LastActivityRow());
    viewList.Add(std::make_shared<ActivityListItem::Data>(
        NextId(), activity.id(), isNew, std::string(), std::move(thumbUrls), std::string(), false,
        GetDescription(activity, maxUserCount, rest), first.timestamp(),
        TimeUtility::ServerTimeToUtcDateTime(first.timestamp()), postThumbUrl, GetActivityType(activity, rest), rightIcon,
        nullptr));
}

// Here users is the number of users the row stands for, and a single one gets the text without a
// count. Otherwise the total is reduced by the single rows and by this row's users: a total of 20,
// with maxUsers 3 and 5 users in the row, counts 12. The total is widened to 64 bits first, so a
// difference below zero can be raised to zero.
std::string ActivityModel::GetDescription(const pb::Activity& activity, int maxUsers, int users) {
    const auto texts = TextsOfActivity(activity.event_case());
    if (!texts) return {};
    if (users == 1) return texts->one;
    // The users the server did not list; a total below what was listed counts none.
    const std::int64_t unlisted =
        std::max<std::int64_t>(0, static_cast<std::int64_t>(activity.total_count()) - maxUsers - users);
    return std::string(texts->before) + StringUtility::ConvertLargeNumberToMinimumString(unlisted, false) + texts->after;
}

ActivityModel::ActivityType ActivityModel::GetActivityType(const pb::Activity& activity, int users) {
    switch (activity.event_case()) {
        case Event::kComment:
        case Event::kCommentReply: return ActivityType::Comment;
        case Event::kLikePost: return ActivityType::Like;
        case Event::kLikeComment: return ActivityType::CommentLike;
        case Event::kMix: return ActivityType::Mix;
        case Event::kMashUp:
        case Event::kRemashUp: return ActivityType::Mashup;
        case Event::kFollow:
        // Depends on the users in the row, not in the activity: a shared row left with one user is
        // still a plain Follow.
        case Event::kFriendFollow: return users >= 2 ? ActivityType::FollowMany : ActivityType::Follow;
        case Event::kAcceptJoinFanclub: return ActivityType::Fan;
        default: return ActivityType::None;
    }
}

// The address sits in a different message for each event, so a new kind with a post needs its own
// case. Follows and the fan club approval have none here and give an empty string.
std::string ActivityModel::GetPostThumbnailUrl(const pb::Activity& activity) {
    switch (activity.event_case()) {
        case Event::kComment: return activity.comment().post_thumbnail();
        case Event::kCommentReply: return activity.comment_reply().post_thumbnail();
        case Event::kLikePost: return activity.like_post().post_thumbnail();
        case Event::kLikeComment: return activity.like_comment().post_thumbnail();
        case Event::kMix: return activity.mix().post_thumbnail();
        case Event::kMashUp: return activity.mash_up().post_thumbnail();
        case Event::kRemashUp: return activity.remash_up().post_thumbnail();
        default: return {};
    }
}

// Only comment replies and comment likes can get an icon, chosen by what the comment was written
// on. Other events leave early with None.
ActivityModel::RightIconType ActivityModel::GetRightIconType(const pb::Activity& activity) {
    const pb::CommentTargetId* target = nullptr;
    bool reply = false;
    if (activity.event_case() == Event::kCommentReply) {
        reply = true;
        if (activity.comment_reply().has_target_id()) target = &activity.comment_reply().target_id();
    } else if (activity.event_case() == Event::kLikeComment) {
        if (activity.like_comment().has_comment_target_id()) target = &activity.like_comment().comment_target_id();
    } else {
        return RightIconType::None;
    }
    auto icon = RightIconType::None;
    // A missing target is passed on as one that is not set, so the dispatcher settles that case
    // too.
    const auto kind = target ? target->target_case() : pb::CommentTargetId::TARGET_NOT_SET;
    // The first callback does nothing, so targets sent there keep None. The lambdas write to
    // locals by reference, which relies on the dispatcher calling them before it returns.
    Comment::CommentDispatcher::DispatchCommentTargetType(
        kind, [] {},
        [&] { icon = reply ? RightIconType::NewsCommentReply : RightIconType::NewsCommentLike; },
        [&] { icon = reply ? RightIconType::ScheduleCommentReply : RightIconType::ScheduleCommentLike; });
    return icon;
}

// Returns a copy, which stays valid when the list is cleared or grows. An activity dropped by the
// cap is not found.
std::optional<pb::Activity> ActivityModel::FindActivity(const std::string& activityId) const {
    const auto found = std::find_if(activityList.begin(), activityList.end(),
                                    [&](const pb::Activity& activity) { return activity.id() == activityId; });
    if (found == activityList.end()) return std::nullopt;
    return *found;
}

// Carries a switch made in the list over to the follow model's toggle. Nothing happens unless the
// activity is stored, is one of the follow kinds and lists that user.
void ActivityModel::OnChangeFollow(const std::string& activityId, const std::string& mid, bool isOn) {
    const auto found = std::find_if(activityList.begin(), activityList.end(),
                                    [&](const pb::Activity& activity) { return activity.id() == activityId; });
    if (found == activityList.end()) return;
    if (found->event_case() != Event::kFollow && found->event_case() != Event::kFriendFollow) return;
    const auto& users = found->user_list();
    const auto user = std::find_if(users.begin(), users.end(),
                                   [&](const pb::ActivityUser& u) { return u.summary().mid() == mid; });
    if (user == users.end()) return;
    // The toggle as it stands: registering the relation the page brought again would reset a
    // follow made since then, and the switch would then send nothing.
    auto toggle = userFollowModel.GetFollowingInfoModel(mid);
    // Needed when the model holds no toggle for the user, for instance one from the shared row,
    // which registers none.
    if (!toggle) toggle = userFollowModel.AddFollowingInfo(mid, user->summary().follow_relation());
    if (toggle) toggle->SetIsOn(isOn);
}

// Ends the model's work while the object itself lives on; a second call does nothing. The disposed
// flag is set first, so an Init or LoadMore made by code that reacts to the steps below returns at
// once.
void ActivityModel::Dispose() {
    if (disposed) return;
    disposed = true;
    currentFilterType = pb::ActivityFilterType::ALL;
    queuedInit.reset();
    // Ends the wait for a first page; its coroutine then stops at its disposed check and adds no
    // rows to the cleared list.
    allCts.Cancel();
    viewList.Clear();
    activityList.clear();
    hasNext = false;
    // Completed after the lists are emptied, so a subscriber that looks at the model on completion
    // finds no old rows.
    firstPageSubject.OnCompleted();
    listInitSubject.OnCompleted();
}

}  // namespace Tamsine::Notification
