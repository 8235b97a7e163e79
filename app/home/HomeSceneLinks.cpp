/*
 * Opens the right screen for a link or for an activity entry. HandleAppScheme sends a valid web
 * address to the browser and parses anything else as an app scheme, whose path picks a screen, a
 * profile, a post, a shop item, a hashtag or the creation of a post. TransitionByActivity clears
 * the open post viewer, then opens the post or comment the activity points to. Both start their
 * openers without waiting for them to finish.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/comment/CommentDispatcher.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/itemshop/Presenter.h"
#include "app/post/OnePostModel.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/user/UserModel.h"
#include "app/utility/device/AppScheme.h"
#include "app/utility/text/StringExtension.h"
#include "engine/platform/Browser.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

// The account's values go into the query only: the scheme, host and path of a web address stay
// exactly as the server sent them.
std::string FillWebQuery(const std::string& link, const User::IReadOnlyUserModel* user) {
    // For "h/p?a=b#c", query is 3 and end is 7: "h/p" and "#c" are copied as they are, and only
    // "?a=b" goes through the replacement. Without a "?" the link is returned unchanged.
    const std::size_t query = link.find('?');
    if (query == std::string::npos) return link;
    const std::size_t fragment = link.find('#', query);
    const std::size_t end = fragment == std::string::npos ? link.size() : fragment;
    return link.substr(0, query) +
           StringExtension::ReplaceUserFormatString(std::string_view(link).substr(query, end - query), user, true) +
           link.substr(end);
}

// Ends the loading indicator however the dispatch leaves.
class LoadingHold {
public:
    explicit LoadingHold(Engine::Disposable scope) : scope(std::move(scope)) {}
    // One hold owns the scope. A copy would dispose it a second time, and early, when the first of
    // the two went away.
    LoadingHold(const LoadingHold&) = delete;
    LoadingHold& operator=(const LoadingHold&) = delete;
    ~LoadingHold() { scope.Dispose(); }

private:
    Engine::Disposable scope;
};

}  // namespace

void HomeScene::HandleAppScheme(std::string link) {
    const User::IReadOnlyUserModel* user = UserModel();
    // The raw link is tested, before account values are filled in, so a value can't change which
    // branch is taken. This branch also works while the registry is closed; the scheme branch
    // below does not.
    if (StringExtension::IsValidUrl(link)) {
        Engine::Platform::Browser::Instance().OpenURL(FillWebQuery(link, user));
        return;
    }
    const AppScheme scheme(StringExtension::ReplaceUserFormatString(link, user, false));
    if (!scheme.IsParseSuccess() || !scheme.Path() || !RegistryOpen()) return;
    const std::string& path = *scheme.Path();

    // Paths that lead straight to a UiEvent. The whole path has to match, case included, so "shop"
    // is found here while "shop/detail" goes on to the branches below. Another plain screen needs
    // just a new row.
    static constexpr std::pair<std::string_view, UiEvent> screens[] = {
        {"challenge", UiEvent::OpenChallenge},        {"trend", UiEvent::OpenTrend},
        {"new_arrival", UiEvent::OpenNewArrivalList}, {"recommend", UiEvent::OpenRecommend},
        {"shop", UiEvent::Shop},                      {"achievement", UiEvent::OpenAchievement},
        {"gift_box", UiEvent::OpenGiftBox},
    };
    for (const auto& [name, uiEvent] : screens) {
        if (path != name) continue;
        InvokeUiEvent(uiEvent, true).Forget();
        return;
    }

    // A watcher of the openers may end the scene.
    const std::shared_ptr<bool> live = alive;
    if (path == "profile") {
        std::string mid = scheme.GetParameter("mid");
        openerSubject.OnNext({"Profile", {mid}});
        if (*live) OpenProfileAsync(std::move(mid)).Forget();
    } else if (path == "post") {
        const std::string postId = scheme.GetParameter("post_id");
        // Tested before the announcement, so that no opener is announced that can't open. Both are
        // fetched again after it, because a watcher may have changed what the scene holds. The
        // "shop/detail" branch works the same way.
        if (!OnePostPresenter() || !Model()) return;
        openerSubject.OnNext({"OnePost", {postId}});
        if (!*live) return;
        Post::PostPresenter* onePost = OnePostPresenter();
        HomeModel* bundle = Model();
        if (!onePost || !bundle) return;
        // The viewer opens at once and shows the post when its fetch lands.
        onePost->OpenListAsync(true, true, {}).Forget();
        bundle->OnePostModel().LoadPostAsync(postId).Forget();
    } else if (path == "shop/detail") {
        std::string shopId = scheme.GetParameter("shop_id");
        if (!ItemShopPresenter()) return;
        openerSubject.OnNext({"ShopDetail", {shopId}});
        if (!*live) return;
        if (ItemShop::Presenter* shop = ItemShopPresenter()) shop->OpenDetailAsync(std::move(shopId)).Forget();
    } else if (path == "post/hashtag") {
        // This path and "post/create" announce nothing here and go straight to a scene method. A
        // path that matches no branch does nothing.
        InvokeVisit({VisitType::HashTag, scheme.GetParameter("tag_name")});
    } else if (path == "post/create") {
        InvokeNewPostByTypeName(scheme.GetParameter("type")).Forget();
    }
}

void HomeScene::TransitionByActivity(pb::Activity activity) {
    if (!RegistryOpen()) return;
    LayerHandler* layer = Layer();
    // Held until this function returns. The openers below aren't awaited, so the hold covers the
    // dispatch and not all of the loading they start.
    const LoadingHold loading(layer ? layer->LoadingScope() : Engine::Disposable());
    const auto clearOnePost = [this] {
        if (Post::PostPresenter* onePost = OnePostPresenter()) onePost->Clear();
    };
    // This has to come before the switch: clearing afterwards would hit the viewer that a case has
    // just started to open.
    clearOnePost();

    // A reply or a liked comment may sit under a post, a news item or a schedule item.
    const auto openComment = [this](const pb::CommentTargetId& target, const std::string& commentId) {
        // The lambdas borrow target and commentId, which lie inside activity, so the dispatcher
        // has to call its choice before it returns.
        Comment::CommentDispatcher::DispatchCommentTargetType(
            target.target_case(), [&] { OpenPostComment(target.post_id(), commentId).Forget(); },
            [&] { OpenNewsComment(target.news_id(), commentId).Forget(); },
            [&] { OpenScheduleComment(target.schedule_id(), commentId).Forget(); });
    };

    switch (activity.event_case()) {
        case pb::Activity::kComment:
            OpenPostComment(activity.comment().target_id().post_id(), activity.comment().comment_id()).Forget();
            break;
        case pb::Activity::kCommentReply:
            openComment(activity.comment_reply().target_id(), activity.comment_reply().comment_id());
            break;
        case pb::Activity::kLikePost:
            OpenOnePost(activity.like_post().liked_post_id()).Forget();
            break;
        case pb::Activity::kLikeComment:
            openComment(activity.like_comment().comment_target_id(), activity.like_comment().comment_id());
            break;
        case pb::Activity::kMix:
            OpenOnePost(activity.mix().post_id()).Forget();
            break;
        case pb::Activity::kMashUp:
            OpenOnePost(activity.mash_up().post_id()).Forget();
            break;
        case pb::Activity::kRemashUp:
            OpenOnePost(activity.remash_up().post_id()).Forget();
            break;
        // An activity of another kind, or one with no event set, opens nothing and leaves the post
        // viewer cleared.
        default:
            clearOnePost();
            break;
    }
}

}  // namespace Tamsine::Home
