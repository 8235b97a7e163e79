#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/comment/Model.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "proto/comment.pb.h"

namespace Brivel::Asset {
class RawImageLoader;
}
namespace Brivel::AsyncScrollListView {
class ListScope;
}

namespace Engine {
class Texture2D;
}

namespace Tamsine {
class LayerHandler;
namespace Post {
class PostInfo;
}
namespace Stamp {
class Presenter;
}
namespace User {
class IReadOnlyUserModel;
}
}  // namespace Tamsine

namespace Tamsine::Comment {

class CommentInputFieldView;
class CommentReplyView;
class CommentView;
class OptionDialogView;

// The comment screens of one target (a post, a news item or a schedule item): the thread screen
// with the input bar, the reply screen of one comment, votes, the option menu and deletes. The
// screens are passive; every call to the server goes through the comment model. Main thread.
class Presenter {
public:
    using TargetCase = pb::CommentTargetId::TargetCase;
    using PostInfoPtr = std::shared_ptr<Post::PostInfo>;
    // The caller's comment count of the target (the post's, the news item's, the schedule row's).
    using CommentCount = std::shared_ptr<Engine::Rx::ReactiveProperty<std::int64_t>>;

    // Which screen takes what the input bar sends.
    enum class ViewType : std::int32_t { None = 0, Main = 1, Reply = 2 };

    // A comment the user wants to report. `action` blocks the way the screens need after the
    // report flow blocked the writer: it closes a reply screen of a reported top-level comment,
    // then the option menu.
    struct UserReportRequest {
        std::string commentId;
        std::string mid;
        std::string name;
        std::function<void()> action;
    };

    // What the open thread screen was opened for.
    struct ThreadTarget {
        TargetCase targetType = pb::CommentTargetId::TARGET_NOT_SET;
        std::string targetId;
        std::string ownerMid;
        // The caller's count as it stands now.
        std::int64_t commentCount = 0;
    };

    static constexpr double LimitWarningCooldownSeconds = 5.0;
    static constexpr float ToastSeconds = 1.5f;
    // The largest side of the user's picture handed to the input bar.
    static constexpr int MaxThumbSide = 512;

    // Everything is borrowed and must outlive the presenter.
    Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel, Model& commentModel,
              Stamp::Presenter& stampPresenter, Brivel::Asset::RawImageLoader& rawImageLoader);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    const Engine::Guid& Id() const { return id; }

    // The thread screen on the Middle layer with the input bar, loaded from its first page sorted
    // by score. Null (and the bar closed) when a thread screen is open already; null once disposed.
    Engine::Task<CommentView*> OpenThreadTop(TargetCase targetType, std::string targetId, std::string postUserMid,
                                             CommentCount commentCountRp, PostInfoPtr postInfo);
    // The replies of one comment with no thread screen below; null when not opened or when the
    // replies cannot be loaded.
    Engine::Task<CommentReplyView*> OpenReply(TargetCase targetType, std::string targetId, std::string postUserMid,
                                              std::string commentId);
    // The thread screen, then the reply screen, each when open.
    void CloseAllView();
    void CloseCommentView();
    void CloseReplyView();

    // The owner of the target whose screens are open; empty while none is and for news and
    // schedule targets.
    const std::string& CurrentPostUserMid() const { return currentPostUserMid; }
    ViewType CurrentViewType() const { return currentViewType.Value(); }
    Engine::Rx::ReadOnlyReactiveProperty<ViewType> CurrentViewTypeProperty() const { return currentViewType; }
    // Empty while no thread screen is open.
    ThreadTarget CurrentTarget() const;
    // The post of the open thread screen, or null.
    const PostInfoPtr& CurrentPost() const { return currentPost; }
    CommentInputFieldView* InputFieldView() const;
    CommentView* ThreadView() const;
    CommentReplyView* ReplyView() const;
    // A menu, dialog or the picker covers the screens and the bar stays hidden.
    bool HasFrontLayer() const { return hasFrontLayer; }

    Engine::Rx::Observable<UserReportRequest> OpenUserReportObs() const { return openUserReportSubject; }
    Engine::Rx::Observable<std::string> OpenProfileObs() const { return openProfileSubject; }
    Engine::Rx::Observable<std::string> OnTapHashtagObs() const { return onTapHashtagSubject; }

    // ---- what the screens' streams run (public for tools and tests)

    // Opens the input bar or reuses the open one, and wires a new one.
    Engine::Task<void> SetupInputField();
    Engine::Task<void> LoadThreadView(CommentView* view, TargetCase targetType, std::string targetId,
                                      pb::SORT_TYPE sortType, PostInfoPtr postInfo);
    Engine::Task<void> MoreLoadThread(CommentView* view, Engine::CancellationToken ct);
    // `rootCommentView` is the thread screen below, or null.
    Engine::Task<CommentReplyView*> OpenReplyView(CommentView* rootCommentView, TargetCase targetType,
                                                  std::string targetId, std::string commentId);
    Engine::Task<void> MoreLoadReply(CommentView* view, std::string commentId);
    void SendGood(const std::string& commentId, bool isAdd);
    void SendBad(const std::string& commentId, bool isAdd);
    Engine::Task<void> OpenCommentOptionView(CommentView* view, std::string commentId);
    Engine::Task<void> OpenDeleteCommentConfirmDialog(std::string commentId, OptionDialogView* bottomLayer,
                                                      CommentView* commentView);
    // The picker with a confirm step; the bar is hidden while it is open.
    Engine::Task<void> OpenStampView();
    // True on success; a failed text goes back into the bar.
    Engine::Task<bool> PostComment(CommentView* view, std::string targetId, Model::PostType postType, std::string content,
                                   std::string targetCommentId);

    // The limit warning with the limit in place.
    static std::string LimitWarningText(int limit);
    // What the option menu offers the user `selfMid` for the comment.
    static std::int32_t CommentOptions(const pb::Comment& comment, const std::string& selfMid);
    // The PNG the bar shows: the texture scaled down to fit MaxThumbSide, or null without pixels.
    static std::optional<std::vector<std::uint8_t>> EncodeThumb(const Engine::Texture2D& texture);

    // Closes everything the presenter opened; nothing opens afterwards.
    void Dispose();

private:
    struct Send {
        Model::PostType kind = Model::PostType::Comment;
        std::string content;
    };

    void CloseInputField();
    void SetupViewCommon(CommentView& view);
    // The input bar's texts and the picked stickers, kept while the screen of `type` takes them.
    Engine::Rx::Observable<Send> SendsWhile(ViewType type) const;
    // Hides the bar while a covering screen is open, until `closing` says it starts closing.
    void CoverInputWhile(const Engine::Rx::Observable<bool>& closing, Engine::CompositeDisposable& owner);
    void ShowInputAgain();
    Engine::Task<std::optional<std::vector<std::uint8_t>>> LoadThumb(CommentInputFieldView* bar);
    void OnFailedAddGood(pb::LikeToCommentResponse::ResultType result);
    void OnFailedRemoveGood(pb::UnlikeToCommentResponse::ResultType result);
    void OnFailedAddBad(pb::DislikeToCommentResponse::ResultType result);
    void OnFailedRemoveBad(pb::UnDislikeToCommentResponse::ResultType result);
    void TopToast(const std::string& message);
    // Releases a more-load's suspension of the list's display updates.
    void ResumeList(const std::shared_ptr<bool>& live, Brivel::AsyncScrollListView::ListScope& suspended);

    const Engine::Guid id;
    LayerHandler& layerHandler;
    const User::IReadOnlyUserModel& userModel;
    Model& commentModel;
    Stamp::Presenter& stampPresenter;
    Brivel::Asset::RawImageLoader& rawImageLoader;

    std::string currentPostUserMid;
    Engine::Rx::ReactiveProperty<ViewType> currentViewType{ViewType::None};
    Engine::ObjectRef<CommentInputFieldView> inputFieldView;
    Engine::ObjectRef<CommentView> commentView;
    Engine::ObjectRef<CommentReplyView> replyView;
    bool hasFrontLayer = false;
    Engine::Rx::Subject<std::string> selectGifSubject;
    Engine::Rx::Subject<UserReportRequest> openUserReportSubject;
    Engine::Rx::Subject<std::string> openProfileSubject;
    Engine::Rx::Subject<std::string> onTapHashtagSubject;
    // Every screen, menu and dialog the presenter opens, and what is wired to them.
    std::shared_ptr<Engine::CompositeDisposable> disposable = std::make_shared<Engine::CompositeDisposable>();
    // What is wired to the open input bar; renewed with each new bar.
    std::shared_ptr<Engine::CompositeDisposable> inputFieldDisposable;
    std::unique_ptr<Engine::CancellationTokenSource> moreLoadingCancellation;
    ThreadTarget currentTarget;
    CommentCount currentCount;
    PostInfoPtr currentPost;
    bool disposed = false;
    bool isResumingList = false;
    // A thread screen, a reply screen or an option menu is being opened.
    bool openingThread = false;
    bool openingReply = false;
    bool openingMenu = false;
    // True while the picker this opened is open.
    std::shared_ptr<bool> pickerOpen;
    // Read by awaits that may resume after the presenter is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Comment
