/*
 * Runs the comment screens: a thread screen, or a reply screen with or without a thread beneath
 * it, over one input bar that both share. OpenThreadTop and OpenReply prepare the bar first, then
 * add their screen, bind its events to the comment model and load its data. Both screens listen to
 * the same bar and picker, and currentViewType decides which of them a sent text or picked GIF
 * belongs to. Coroutines copy the shared alive flag and test the copy after a wait before they
 * touch a member, since the presenter may be gone by then. Screens are kept as ObjectRef and
 * looked up again after waits for the same reason.
 */
#include "app/comment/Presenter.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/stamp/Presenter.h"
#include "app/ui/comment/CommentInputFieldView.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/comment/CommentReplyView.h"
#include "app/ui/comment/CommentView.h"
#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/layer/OptionDialogView.h"
#include "app/user/ClientUserModel.h"
#include "app/user/IReadOnlyAccount.h"
#include "app/user/IReadOnlyUserModel.h"
#include "app/user/UserProfileModel.h"
#include "app/utility/device/Vibration.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Utf16.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"
#include "engine/rx/TimeOperators.h"
#include "engine/scene/Component.h"
#include "framework/asset/RawImageLoader.h"
#include "framework/input/ChatInputField.h"
#include "framework/ui/AsyncScrollListView/AsyncScrollListView.h"

namespace Tamsine::Comment {

namespace {

using OptionType = OptionDialogView::OptionType;

// The server counts a comment's length in code points, so the warning does too.
int CodePoints(const std::string& text) {
    const std::u16string units = Engine::ToUtf16(text);
    int count = 0;
    // A character beyond the 16-bit range takes two units, a high and a low surrogate, so skipping
    // the low one counts the pair once. "aあ😀" has four units and counts as 3.
    for (char16_t unit : units)
        if (!Engine::IsLowSurrogate(unit)) ++count;
    return count;
}

// The caller has ruled out SUCCESS before it asks for a text. Results without a text of their own,
// NONE among them, get the general message.
std::string PostFailureText(pb::PostCommentResponse::ResultType result) {
    switch (result) {
        case pb::PostCommentResponse::NOT_FOUND: return "コーデが見つかりませんでした";
        case pb::PostCommentResponse::NG_WORD: return "コメントにNGワードが含まれています";
        case pb::PostCommentResponse::OVER_DAILY_POST_COMMENT_LIMIT:
            return "1日の最大コメント数に達したためコメントできませんでした";
        case pb::PostCommentResponse::OVER_DAILY_PER_THREAD_COMMENT_LIMIT:
            return "1日の最大返信数に達したため返信できませんでした";
        default: return "コメントの投稿に失敗しました";
    }
}

// Closes a screen that is still open; a gone or closing one is left alone.
template <class Screen>
void CloseIfOpen(const Engine::ObjectRef<Screen>& screen) {
    if (Screen* open = screen.Get(); open && !open->Closed()) open->Close(false);
}

// The subscription ends with the screen and, at the latest, with `owner`.
template <class T, class Handler>
void Bind(const Engine::Rx::Observable<T>& source, const Engine::Component& screen, Engine::CompositeDisposable& owner,
          Handler handler) {
    // Handlers can capture the presenter as a bare `this` because the owner passed in is
    // `disposable`, or the bar's own set that is registered in it, and Dispose() ends both.
    owner.Add(Engine::TakeUntilDestroy(source, screen).Subscribe(std::move(handler)));
}

// Marks a screen kind as being opened until the opening has its screen (or none); the layer
// facade cannot tell a second request for the kind from the first while that one still loads.
class OpeningMark {
public:
    // The flag belongs to the presenter, while the mark lives in a coroutine frame that can
    // outlast it. The copy of `live` tells End() whether the flag may still be written. Callers
    // test the flag before they create a mark.
    OpeningMark(bool& marked, std::shared_ptr<bool> live) : flag(&marked), live(std::move(live)) { marked = true; }
    OpeningMark(const OpeningMark&) = delete;
    OpeningMark& operator=(const OpeningMark&) = delete;
    ~OpeningMark() { End(); }
    // Clearing the pointer makes a second call harmless. OpenReply ends its mark early and
    // OpenReplyView then sets the same flag again; without the null, the destructor of the first
    // mark could wipe the flag during a later opening.
    void End() {
        if (flag && *live) *flag = false;
        flag = nullptr;
    }

private:
    bool* flag;
    std::shared_ptr<bool> live;
};

// The closing stream carries true when closing starts and false at a later stage. Just the first
// true gets through, so a handler bound to this runs at most once for a screen.
Engine::Rx::Observable<Engine::Rx::Unit> StartsClosing(const Engine::Rx::Observable<bool>& closing) {
    return closing.Where([](bool starting) { return starting; }).Take(1).AsUnitObservable();
}

}  // namespace

Presenter::Presenter(Engine::Guid id, LayerHandler& layerHandler, const User::IReadOnlyUserModel& userModel,
                     Model& commentModel, Stamp::Presenter& stampPresenter, Brivel::Asset::RawImageLoader& rawImageLoader)
    : id(id),
      layerHandler(layerHandler),
      userModel(userModel),
      commentModel(commentModel),
      stampPresenter(stampPresenter),
      rawImageLoader(rawImageLoader) {
    CommentView::RegisterTemplates();
    CommentInputFieldView::RegisterTemplates();
}

// Dispose() returns at once on a second call, so an owner may dispose early and still destroy the
// presenter later.
Presenter::~Presenter() { Dispose(); }

CommentInputFieldView* Presenter::InputFieldView() const { return inputFieldView.Get(); }
CommentView* Presenter::ThreadView() const { return commentView.Get(); }
CommentReplyView* Presenter::ReplyView() const { return replyView.Get(); }

// OpenThreadTop stores the target with a count of 0, and the real number is read from the shared
// counter at the time of the call. If a thread opened at 12 and one comment was posted since, the
// caller gets 13. After the thread closes, the result is an empty target. A reply screen opened
// through OpenReply does not fill it.
Presenter::ThreadTarget Presenter::CurrentTarget() const {
    ThreadTarget target = currentTarget;
    if (currentCount) target.commentCount = currentCount->Value();
    return target;
}

std::string Presenter::LimitWarningText(int limit) {
    return "使用できる文字数は" + std::to_string(limit) + "文字までです";
}

// ---- the input bar

Engine::Task<void> Presenter::SetupInputField() {
    std::shared_ptr<bool> live = alive;
    if (disposed) co_return;
    CommentInputFieldView* bar = nullptr;
    {
        Engine::Task<CommentInputFieldView*> adding = layerHandler.AddAsync<CommentInputFieldView>(
            LayerType::Front, SubLayerType::CommentInputFieldView, Engine::Color{}, disposable);
        bar = co_await adding;
    }
    if (!*live || !bar || bar->Closed()) co_return;
    // A bar that is still open keeps its wiring.
    if (inputFieldView.Get() == bar) co_return;
    inputFieldView = Engine::ObjectRef<CommentInputFieldView>(bar);
    // Wiring left from an earlier bar is ended before the new set is built, so handlers for two
    // bars do not run side by side.
    if (inputFieldDisposable) inputFieldDisposable->Dispose();
    inputFieldDisposable = std::make_shared<Engine::CompositeDisposable>();
    Engine::CompositeDisposable& wiring = *inputFieldDisposable;
    // Registering the set here lets Dispose() end the bar's wiring too. CloseInputField takes the
    // entry out again, so reopening the bar does not pile up finished sets.
    disposable->Add(Engine::Disposable(inputFieldDisposable));

    // The picture task is handed over without waiting for it, so a slow download does not hold up
    // this method. The second argument tells the bar whether another layer covers it; `live` is
    // tested first so that the member is not read after the presenter is gone.
    bar->Setup(LoadThumb(bar), [this, live] { return *live && hasFrontLayer; });
    // A dialog that appears over a visible bar hides it until the dialog starts to close. If the
    // bar is already hidden, the layer that hid it decides when it returns: the delete dialog
    // above the option menu registers no cover of its own.
    Bind(layerHandler.DialogAddObservable(), *bar, wiring, [this](const Engine::Rx::Observable<bool>& closing) {
        CommentInputFieldView* shown = inputFieldView.Get();
        if (!shown || shown->IsHide() || !inputFieldDisposable) return;
        CoverInputWhile(closing, *inputFieldDisposable);
    });
    Bind(bar->OpenStampObs(), *bar, wiring, [this](Engine::Rx::Unit) { OpenStampView().Forget(); });
    const int limit = bar->MaxCommentTextLimit();
    // The warning starts at the limit itself, not one past it: with a limit of 200, a text of 199
    // stays quiet and one of 200 warns. ThrottleFirst lets the first hit through at once and drops
    // the following ones until the cooldown has passed, so typing on at the limit does not stack
    // toasts.
    Bind(bar->TextEditedObs()
             .Where([limit](const std::string& text) { return !text.empty() && CodePoints(text) >= limit; })
             .ThrottleFirst(LimitWarningCooldownSeconds, Engine::Clock::Real),
         *bar, wiring, [this, limit](const std::string&) { TopToast(LimitWarningText(limit)); });
}

// A missing profile, a missing user, an empty address and a failed load all end in nullopt, so the
// bar can open without a picture. The bar is passed to the loader as the component the load
// belongs to.
Engine::Task<std::optional<std::vector<std::uint8_t>>> Presenter::LoadThumb(CommentInputFieldView* bar) {
    std::string url;
    if (const User::IReadOnlyProfileModel* profile = userModel.Profile())
        if (const ClientUser::IReadOnlyClientUserModel* myself = profile->MyselfClientUserModel())
            url = myself->Basic().ThumbUrl().Value().first;
    if (url.empty()) co_return std::nullopt;
    try {
        Engine::Task<std::shared_ptr<Engine::Texture2D>> loading =
            rawImageLoader.LoadAsync(url, static_cast<const Engine::Component*>(bar)).ToTask({}, true);
        std::shared_ptr<Engine::Texture2D> texture = co_await loading;
        if (!texture) co_return std::nullopt;
        // Encoding happens inside the try as well, so an exception from it is logged like a failed
        // download.
        co_return EncodeThumb(*texture);
    } catch (const std::exception& error) {
        Engine::Debug::LogWarning(std::string("The comment bar's picture could not be loaded: ") + error.what());
    }
    co_return std::nullopt;
}

// Returns the picture as PNG with neither side above MaxThumbSide. A small picture is encoded as
// it is; a larger one is scaled by its longer side, which keeps its proportions. Were the limit
// 256, a 1024x512 picture would get the scale 0.25 and become 256x128.
std::optional<std::vector<std::uint8_t>> Presenter::EncodeThumb(const Engine::Texture2D& texture) {
    const int width = texture.width();
    const int height = texture.height();
    if (width < 1 || height < 1) return std::nullopt;
    std::vector<std::uint8_t> png;
    if (width <= MaxThumbSide && height <= MaxThumbSide) {
        png = texture.EncodeToPNG();
    } else {
        const double scale = static_cast<double>(MaxThumbSide) / std::max(width, height);
        // The cast cuts off the fraction, so a very narrow picture could lose a side entirely.
        // With a limit of 256, a 4000x1 picture has the scale 0.064 and its height would become 0;
        // the clamp keeps it at 1.
        const int scaledWidth = std::clamp(static_cast<int>(width * scale), 1, MaxThumbSide);
        const int scaledHeight = std::clamp(static_cast<int>(height * scale), 1, MaxThumbSide);
        auto scaled = Engine::Texture2D::Create(scaledWidth, scaledHeight);
        std::vector<Engine::Color> pixels;
        pixels.reserve(static_cast<std::size_t>(scaledWidth) * static_cast<std::size_t>(scaledHeight));
        // Pixels are gathered row by row with x running fastest, the order in which SetPixels
        // reads them.
        for (int y = 0; y < scaledHeight; ++y)
            for (int x = 0; x < scaledWidth; ++x)
                pixels.push_back(texture.GetPixelBilinear((x + 0.5f) / static_cast<float>(scaledWidth),
                                                          (y + 0.5f) / static_cast<float>(scaledHeight)));
        scaled->SetPixels(pixels);
        scaled->Apply();
        png = scaled->EncodeToPNG();
    }
    // An encoder that produces no bytes is reported as no picture, so the bar has one case to
    // handle and not two.
    if (png.empty()) return std::nullopt;
    return png;
}

// Hides the bar while another layer is in front and brings it back when `closing` first reports
// true. The flag is set even without a bar, because the bar asks for it through the callback given
// to Setup. `owner` decides how long the subscription may last.
void Presenter::CoverInputWhile(const Engine::Rx::Observable<bool>& closing, Engine::CompositeDisposable& owner) {
    CommentInputFieldView* bar = inputFieldView.Get();
    hasFrontLayer = true;
    if (bar) bar->HideInput();
    owner.Add(StartsClosing(closing).Subscribe([this](Engine::Rx::Unit) { ShowInputAgain(); }));
}

void Presenter::ShowInputAgain() {
    hasFrontLayer = false;
    // The covering layer can outlast the bar, so a bar that is gone or already closed is left as
    // it is.
    if (CommentInputFieldView* bar = inputFieldView.Get(); bar && !bar->Closed()) bar->ShowInput();
}

// Emptying the reference makes the next SetupInputField treat its bar as new and wire it;
// otherwise it could take the early return for a bar it already knows. The cover flag is reset so
// that the next bar does not start out as covered.
void Presenter::CloseInputField() {
    CloseIfOpen(inputFieldView);
    inputFieldView = {};
    hasFrontLayer = false;
    if (inputFieldDisposable) {
        disposable->Remove(Engine::Disposable(inputFieldDisposable));
        inputFieldDisposable->Dispose();
        inputFieldDisposable.reset();
    }
}

// Joins typed texts and picked GIFs into one stream. The view type is compared when something is
// sent, not when the stream is built, so the thread screen can stay subscribed under a reply
// screen: while the type is Reply, its own stream for Main lets nothing through. The bar is looked
// up once, here, so it must be set up before this is called.
Engine::Rx::Observable<Presenter::Send> Presenter::SendsWhile(ViewType type) const {
    std::vector<Engine::Rx::Observable<Send>> sources;
    if (CommentInputFieldView* bar = inputFieldView.Get())
        sources.push_back(bar->SendObs().Select([](const std::string& text) { return Send{Model::PostType::Comment, text}; }));
    sources.push_back(
        selectGifSubject.AsObservable().Select([](const std::string& url) { return Send{Model::PostType::Gif, url}; }));
    return Engine::Rx::Observable<Send>::Merge(std::move(sources)).Where([this, type](const Send&) {
        return currentViewType.Value() == type;
    });
}

// ---- the thread screen

Engine::Task<CommentView*> Presenter::OpenThreadTop(TargetCase targetType, std::string targetId, std::string postUserMid,
                                                    CommentCount commentCountRp, PostInfoPtr postInfo) {
    std::shared_ptr<bool> live = alive;
    // A second request while the first still opens would be handed the same screen and wire it twice.
    if (disposed || openingThread) co_return nullptr;
    OpeningMark openingMark(openingThread, live);
    {
        // The bar has to exist before the screen is wired, because SetupViewCommon and SendsWhile
        // look it up once and skip it when it is missing.
        Engine::Task<void> preparing = SetupInputField();
        co_await preparing;
    }
    if (!*live || disposed) co_return nullptr;
    CommentView* view = nullptr;
    {
        Engine::Task<CommentView*> adding =
            layerHandler.AddFirstAsync<CommentView>(LayerType::Middle, SubLayerType::CommentView, disposable);
        view = co_await adding;
    }
    if (!*live) co_return nullptr;
    // The mark ends as soon as the screen exists, well before the first page has loaded. Left to
    // the destructor, it would refuse further requests for the whole of that loading.
    openingMark.End();
    // Without a thread screen the bar prepared above would be left standing alone, so it is closed
    // again.
    if (!view || view->Closed()) {
        CloseInputField();
        co_return nullptr;
    }
    Engine::ObjectRef<CommentView> screen(view);
    Engine::CompositeDisposable& keep = *disposable;
    // The view type goes to None first, so sends and picks that arrive during closing find no
    // screen. The thread's state is cleared just when this screen is still the current one, so a
    // late close does not wipe the state of a newer thread.
    Bind(StartsClosing(view->ClosingObservable()), *view, keep, [this, screen](Engine::Rx::Unit) {
        currentViewType.SetValue(ViewType::None);
        if (commentView.Get() == screen.Get()) {
            commentView = {};
            currentPostUserMid.clear();
            currentTarget = {};
            currentCount.reset();
            currentPost.reset();
        }
        if (inputFieldView.Get()) CloseInputField();
    });
    SetupViewCommon(*view);
    // Paging gets a source of its own, linked to the screen's token. It stops when the screen is
    // destroyed, and a new sort order or Dispose() can also stop it while the screen stays.
    moreLoadingCancellation = std::make_unique<Engine::CancellationTokenSource>(
        Engine::CancellationTokenSource::CreateLinkedTokenSource({view->GetCancellationTokenOnDestroy()}));
    commentView = screen;
    currentPostUserMid = postUserMid;
    currentTarget = {targetType, targetId, postUserMid, 0};
    currentCount = commentCountRp;
    currentPost = postInfo;

    // The coroutine lambda takes what it needs as parameters and captures nothing. Captures would
    // live in the temporary lambda object, which is destroyed at the end of the statement while
    // the coroutine may still be waiting; parameters are kept in the coroutine's frame.
    Bind(SendsWhile(ViewType::Main), *view, keep, [this, live, screen, targetId, commentCountRp](const Send& send) {
        [](Presenter* self, std::shared_ptr<bool> live, Engine::ObjectRef<CommentView> screen, std::string targetId,
           CommentCount count, Send send) -> Engine::Task<void> {
            // The empty last argument marks a top-level comment rather than a reply.
            Engine::Task<bool> posting = self->PostComment(screen.Get(), targetId, send.kind, send.content, "");
            const bool posted = co_await posting;
            // The count comes from the server and may already stand at the largest value.
            if (*live && posted && count && count->Value() < std::numeric_limits<std::int64_t>::max())
                count->SetValue(count->Value() + 1);
        }(this, live, screen, targetId, commentCountRp, send)
            .Forget();
    });
    Bind(view->SortTypeObs(), *view, keep, [this, screen, targetType, targetId, postInfo](pb::SORT_TYPE sort) {
        CommentView* shown = screen.Get();
        if (!shown) return;
        // A page still loading in the old order is cancelled before the list is loaded anew. A
        // cancelled source stays cancelled, so later paging needs a fresh one.
        if (moreLoadingCancellation) moreLoadingCancellation->Cancel();
        moreLoadingCancellation = std::make_unique<Engine::CancellationTokenSource>(
            Engine::CancellationTokenSource::CreateLinkedTokenSource({shown->GetCancellationTokenOnDestroy()}));
        LoadThreadView(shown, targetType, targetId, sort, postInfo).Forget();
    });
    Bind(view->OpenReplyObs(), *view, keep, [this, live, screen, targetType, targetId](const std::string& commentId) {
        [](Presenter* self, std::shared_ptr<bool> live, Engine::ObjectRef<CommentView> screen, TargetCase targetType,
           std::string targetId, std::string commentId) -> Engine::Task<void> {
            Engine::Task<CommentReplyView*> opening = self->OpenReplyView(screen.Get(), targetType, targetId, commentId);
            CommentReplyView* reply = co_await opening;
            if (!*live || !reply) co_return;
            // When the reply screen goes, sends belong to the thread again. If the thread has
            // closed too, the type is left as the thread's own closing handler set it.
            Bind(StartsClosing(reply->ClosingObservable()), *reply, *self->disposable, [self](Engine::Rx::Unit) {
                if (self->commentView.Get()) self->currentViewType.SetValue(ViewType::Main);
            });
        }(this, live, screen, targetType, targetId, commentId)
            .Forget();
    });

    {
        // The first page comes in score order. Its failure is passed on to whoever opened the
        // thread.
        Engine::Task<void> loading = LoadThreadView(view, targetType, targetId, pb::SCORE, postInfo);
        co_await loading;
    }
    if (!*live) co_return nullptr;
    CommentView* loaded = screen.Get();
    if (!loaded || loaded->Closed()) co_return nullptr;
    // Bound after the first load, so reaching the end of a still empty list asks for no page. The
    // token is read at the time of the event, because a sort change replaces the source.
    Bind(loaded->MoreLoadObs(), *loaded, keep, [this, screen](Engine::Rx::Unit) {
        if (!moreLoadingCancellation || !screen.Get()) return;
        MoreLoadThread(screen.Get(), moreLoadingCancellation->Token()).Forget();
    });
    // From here on SendsWhile lets texts and GIFs through to this thread.
    currentViewType.SetValue(ViewType::Main);
    co_return loaded;
}

// Wiring common to thread and reply screens, which both come in as a CommentView. It must run
// after SetupInputField, since the height binding is skipped when there is no bar. The
// subscriptions are tied to the screen, so the shared bar does not keep reporting its height to a
// closed one.
void Presenter::SetupViewCommon(CommentView& view) {
    Engine::CompositeDisposable& keep = *disposable;
    if (CommentInputFieldView* bar = inputFieldView.Get()) {
        Engine::ObjectRef<CommentView> screen(&view);
        Bind(bar->InputHeight().AsObservable(), view, keep, [screen](int height) {
            if (CommentView* shown = screen.Get()) shown->SetupInputHeight(static_cast<float>(height));
        });
    }
    Engine::ObjectRef<CommentView> screen(&view);
    Bind(view.OpenOptionObs(), view, keep, [this, screen](const std::string& commentId) {
        if (CommentView* shown = screen.Get()) OpenCommentOptionView(shown, commentId).Forget();
    });
    Bind(view.GoodObs(), view, keep, [this](const std::pair<std::string, bool>& vote) { SendGood(vote.first, vote.second); });
    Bind(view.BadObs(), view, keep, [this](const std::pair<std::string, bool>& vote) { SendBad(vote.first, vote.second); });
    // Profile and hashtag taps are passed on to subscribers outside; the presenter opens nothing
    // itself for them.
    Bind(view.OpenProfileObs(), view, keep, [this](const std::string& mid) { openProfileSubject.OnNext(mid); });
    Bind(view.OnTapHashtagObs(), view, keep, [this](const std::string& tag) { onTapHashtagSubject.OnNext(tag); });
}

Engine::Task<void> Presenter::LoadThreadView(CommentView* view, TargetCase targetType, std::string targetId,
                                             pb::SORT_TYPE sortType, PostInfoPtr postInfo) {
    if (!view) co_return;
    std::shared_ptr<bool> live = alive;
    Engine::ObjectRef<CommentView> screen(view);
    Engine::Disposable loadingScope = view->DisplayLoadingScope();
    // The token is taken before the wait, since the screen may be destroyed by the time it is
    // tested again.
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    try {
        Engine::Task<void> initializing =
            commentModel.InitThreadData(targetType, std::move(targetId), sortType, std::move(postInfo), token);
        co_await initializing;
    } catch (...) {
        // The loading display is removed on failure too, before the error goes on to the caller.
        loadingScope.Dispose();
        throw;
    }
    // `live` comes first because the model is reached through the presenter. A cancelled token
    // means the screen was destroyed during the load, and then the collection is not handed over.
    if (*live && !token.IsCancellationRequested())
        if (CommentView* shown = screen.Get()) shown->SetScrollViewCollection(commentModel.ThreadDisplayCollection());
    loadingScope.Dispose();
}

Engine::Task<void> Presenter::MoreLoadThread(CommentView* view, Engine::CancellationToken ct) {
    // A request made while a list is being resumed is refused; ResumeList explains where such
    // requests come from.
    if (!view || isResumingList || !commentModel.CanMoreLoadThread()) co_return;
    std::shared_ptr<bool> live = alive;
    Brivel::AsyncScrollListView::ListScope suspended;
    // Holds back the list's display updates while the page comes in. Success and failure both end
    // in ResumeList, which lifts the hold; a path that skipped it would keep the hold until the
    // scope itself is destroyed.
    if (auto* list = view->ScrollListView()) suspended = list->IgnoreDisplayUpdateScope();
    try {
        Engine::Task<void> loading = commentModel.MoreLoadThreadData(ct);
        co_await loading;
    } catch (...) {
        ResumeList(live, suspended);
        throw;
    }
    ResumeList(live, suspended);
}

void Presenter::ResumeList(const std::shared_ptr<bool>& live, Brivel::AsyncScrollListView::ListScope& suspended) {
    // With the presenter gone, the hold is still lifted but the flag is left alone, because it is
    // a member.
    if (!*live) {
        suspended.Dispose();
        return;
    }
    // Reloading the cells shows the list's end again; that is no new request for a page.
    isResumingList = true;
    // Lifting the hold can raise the request for more at once, inside this call. The flag is set
    // around it so that MoreLoadThread and MoreLoadReply turn that request away.
    suspended.Dispose();
    isResumingList = false;
}

// ---- the reply screen

Engine::Task<CommentReplyView*> Presenter::OpenReplyView(CommentView* rootCommentView, TargetCase targetType,
                                                         std::string targetId, std::string commentId) {
    std::shared_ptr<bool> live = alive;
    if (disposed || openingReply) co_return nullptr;
    Engine::ObjectRef<CommentView> root(rootCommentView);
    CommentReplyView* view = nullptr;
    {
        // The mark covers just the adding of the layer and ends with this block, before the
        // replies are loaded.
        OpeningMark openingMark(openingReply, live);
        Engine::Task<CommentReplyView*> adding =
            layerHandler.AddFirstAsync<CommentReplyView>(LayerType::Middle, SubLayerType::CommentReplyView, disposable);
        view = co_await adding;
    }
    // The bar is left to the caller here: under a thread it is still in use, and OpenReply closes
    // it when it gets null.
    if (!*live || !view || view->Closed()) co_return nullptr;
    Engine::ObjectRef<CommentReplyView> screen(view);
    Engine::CompositeDisposable& keep = *disposable;
    SetupViewCommon(*view);
    replyView = screen;
    Bind(StartsClosing(view->ClosingObservable()), *view, keep, [this, screen](Engine::Rx::Unit) {
        if (replyView.Get() == screen.Get()) replyView = {};
        // A reply screen that closes before its replies loaded must not leave the bar posting replies.
        if (currentViewType.Value() == ViewType::Reply)
            currentViewType.SetValue(commentView.Get() ? ViewType::Main : ViewType::None);
    });
    // A draft written for the thread must not be sent as a reply, so the bar starts empty. Going
    // back clears it again for the same reason in the other direction.
    if (CommentInputFieldView* bar = inputFieldView.Get()) bar->ClearText();
    // Set before the replies are loaded, so a text sent during loading already counts as a reply
    // to this comment and is not posted to the thread.
    currentViewType.SetValue(ViewType::Reply);

    // Back returns to the thread and redraws it, so that changes made on the reply screen show
    // there. Without a thread beneath, `root` is empty and the redraw is skipped.
    Bind(view->BackObs(), *view, keep, [this, screen, root](Engine::Rx::Unit) {
        if (CommentInputFieldView* bar = inputFieldView.Get()) bar->ClearText();
        CloseIfOpen(screen);
        if (CommentView* thread = root.Get()) thread->ReloadScrollView();
    });
    // Close takes down the thread together with the reply screen, where Back leaves it standing.
    Bind(view->CloseObs(), *view, keep, [screen, root](Engine::Rx::Unit) {
        CloseIfOpen(screen);
        CloseIfOpen(root);
    });
    Bind(SendsWhile(ViewType::Reply), *view, keep, [this, live, screen, root, targetId, commentId](const Send& send) {
        [](Presenter* self, std::shared_ptr<bool> live, Engine::ObjectRef<CommentReplyView> screen,
           Engine::ObjectRef<CommentView> root, std::string targetId, std::string commentId, Send send) -> Engine::Task<void> {
            Engine::Task<bool> posting = self->PostComment(screen.Get(), targetId, send.kind, send.content, commentId);
            // The result is not needed here: PostComment has already told the user about success
            // or failure, and the comment's count is updated in both cases.
            co_await posting;
            if (!*live) co_return;
            self->commentModel.UpdateCommentCount(commentId);
            if (CommentView* thread = root.Get()) thread->ReloadScrollView();
        }(this, live, screen, root, targetId, commentId, send)
            .Forget();
    });

    Engine::Disposable loadingScope = view->DisplayLoadingScope();
    const Engine::CancellationToken token = view->GetCancellationTokenOnDestroy();
    std::shared_ptr<ViewModel::CommentReplyModel> replies;
    try {
        Engine::Task<std::shared_ptr<ViewModel::CommentReplyModel>> loading =
            commentModel.LoadReply(targetType, targetId, commentId, token);
        replies = co_await loading;
    } catch (...) {
        loadingScope.Dispose();
        throw;
    }
    if (!*live) co_return nullptr;
    CommentReplyView* shown = screen.Get();
    // Without replies there is nothing to show, so the screen is closed if it still exists and the
    // caller gets null.
    if (!replies || token.IsCancellationRequested() || !shown) {
        CloseIfOpen(screen);
        loadingScope.Dispose();
        co_return nullptr;
    }
    shown->SetScrollViewCollection(commentModel.GetThreadReplyCollection(commentId));
    Bind(shown->MoreLoadObs(), *shown, keep, [this, screen, commentId](Engine::Rx::Unit) {
        if (CommentReplyView* list = screen.Get()) MoreLoadReply(list, commentId).Forget();
    });
    loadingScope.Dispose();
    co_return shown;
}

// Works like MoreLoadThread but uses the screen's own token, because replies have no sort order
// whose change would have to stop a page.
Engine::Task<void> Presenter::MoreLoadReply(CommentView* view, std::string commentId) {
    if (!view || isResumingList || !commentModel.CanMoreLoadReply(commentId)) co_return;
    std::shared_ptr<bool> live = alive;
    Brivel::AsyncScrollListView::ListScope suspended;
    if (auto* list = view->ScrollListView()) suspended = list->IgnoreDisplayUpdateScope();
    try {
        Engine::Task<void> loading = commentModel.MoreLoadReply(std::move(commentId), view->GetCancellationTokenOnDestroy());
        co_await loading;
    } catch (...) {
        ResumeList(live, suspended);
        throw;
    }
    ResumeList(live, suspended);
}

// Opens the replies of one comment with no thread screen beneath. The null root passed to
// OpenReplyView makes Back and Close end at this one screen.
Engine::Task<CommentReplyView*> Presenter::OpenReply(TargetCase targetType, std::string targetId, std::string postUserMid,
                                                     std::string commentId) {
    std::shared_ptr<bool> live = alive;
    // While a reply screen opens, this one would only close that screen's bar.
    if (disposed || openingReply) co_return nullptr;
    OpeningMark openingMark(openingReply, live);
    // Comes after the checks above, so a refused request leaves the data of an open screen
    // untouched.
    commentModel.Clear();
    {
        Engine::Task<void> preparing = SetupInputField();
        co_await preparing;
    }
    if (!*live || disposed) co_return nullptr;
    CommentReplyView* view = nullptr;
    {
        // The reply screen's own opening takes the mark over.
        openingMark.End();
        Engine::Task<CommentReplyView*> opening = OpenReplyView(nullptr, targetType, targetId, commentId);
        view = co_await opening;
    }
    if (!*live) co_return nullptr;
    if (!view) {
        CloseInputField();
        co_return nullptr;
    }
    currentPostUserMid = postUserMid;
    // OpenReplyView has bound its own closing handler already. This one also closes the bar, which
    // has no thread left to serve.
    Bind(StartsClosing(view->ClosingObservable()), *view, *disposable, [this](Engine::Rx::Unit) {
        currentPostUserMid.clear();
        currentViewType.SetValue(ViewType::None);
        if (inputFieldView.Get()) CloseInputField();
    });
    co_return view;
}

void Presenter::CloseAllView() {
    CloseCommentView();
    CloseReplyView();
}

void Presenter::CloseCommentView() { CloseIfOpen(commentView); }
void Presenter::CloseReplyView() { CloseIfOpen(replyView); }

// ---- votes

void Presenter::SendGood(const std::string& commentId, bool isAdd) {
    Vibration::Do(VibrationType::Tap);
    std::shared_ptr<bool> live = alive;
    commentModel
        .SendGood(
            commentId, isAdd,
            [this, live](pb::LikeToCommentResponse::ResultType result) {
                if (*live) OnFailedAddGood(result);
            },
            [this, live](pb::UnlikeToCommentResponse::ResultType result) {
                if (*live) OnFailedRemoveGood(result);
            })
        .Forget();
}

void Presenter::SendBad(const std::string& commentId, bool isAdd) {
    Vibration::Do(VibrationType::Tap);
    std::shared_ptr<bool> live = alive;
    commentModel
        .SendBad(
            commentId, isAdd,
            [this, live](pb::DislikeToCommentResponse::ResultType result) {
                if (*live) OnFailedAddBad(result);
            },
            [this, live](pb::UnDislikeToCommentResponse::ResultType result) {
                if (*live) OnFailedRemoveBad(result);
            })
        .Forget();
}

void Presenter::OnFailedAddGood(pb::LikeToCommentResponse::ResultType result) {
    // The daily limit gets its own text, since trying again will not help there; other failures
    // share the general one.
    TopToast(result == pb::LikeToCommentResponse::OVER_DAILY_COMMENT_LIKE_LIMIT
                 ? "1日の最大いいね数に達したためいいねできませんでした"
                 : "コメントのいいねに失敗しました");
}
void Presenter::OnFailedRemoveGood(pb::UnlikeToCommentResponse::ResultType) {
    TopToast("コメントのいいね取り消しに失敗しました");
}
void Presenter::OnFailedAddBad(pb::DislikeToCommentResponse::ResultType) { TopToast("コメントの評価に失敗しました"); }
void Presenter::OnFailedRemoveBad(pb::UnDislikeToCommentResponse::ResultType) {
    TopToast("コメントの評価取り消しに失敗しました");
}

void Presenter::TopToast(const std::string& message) { layerHandler.AddTopToast(message, ToastSeconds).Forget(); }

// ---- the option menu and deletes

std::int32_t Presenter::CommentOptions(const pb::Comment& comment, const std::string& selfMid) {
    // An empty mid names nobody: a news comment has no post owner, and a user without a mid owns nothing.
    const auto same = [](const std::string& a, const std::string& b) { return !a.empty() && !b.empty() && a == b; };
    // The writer is tested before the post's owner, so someone who comments on their own post gets
    // Delete alone. With writer A and post owner B, A sees Delete, B sees Delete and Report, and a
    // third user sees Report.
    if (same(comment.writer_profile().mid(), selfMid)) return static_cast<std::int32_t>(OptionType::Delete);
    if (same(comment.post_user_mid(), selfMid)) return static_cast<std::int32_t>(OptionType::Delete | OptionType::Report);
    return static_cast<std::int32_t>(OptionType::Report);
}

Engine::Task<void> Presenter::OpenCommentOptionView(CommentView* view, std::string commentId) {
    std::shared_ptr<bool> live = alive;
    if (disposed || openingMenu) co_return;
    Engine::ObjectRef<CommentView> screen(view);
    OptionDialogView* menu = nullptr;
    {
        OpeningMark openingMark(openingMenu, live);
        Engine::Task<OptionDialogView*> adding =
            layerHandler.AddFirstAsync<OptionDialogView>(LayerType::Middle, SubLayerType::OptionDialog, disposable);
        menu = co_await adding;
    }
    if (!*live || !menu || menu->Closed()) co_return;
    Engine::ObjectRef<OptionDialogView> menuRef(menu);
    // The cover is set up before the comment is looked up, so if the menu closes at once below,
    // the bar still comes back.
    CoverInputWhile(menu->ClosingObservable(), *disposable);

    const CommentRecord comment = commentModel.FindComment(commentId);
    if (!comment) {
        menu->Close(false);
        co_return;
    }
    const User::IReadOnlyAccount* account = userModel.Account();
    // Without an account the mid is empty, which matches neither writer nor owner and leaves just
    // Report.
    menu->SetupButtonActive(static_cast<OptionType>(CommentOptions(*comment, account ? account->Mid() : std::string())));
    Bind(menu->ButtonClickObs(), *menu, *disposable, [this, menuRef, screen, comment, commentId](OptionType type) {
        if (type == OptionType::Report) {
            const bool topLevel = comment->target_comment_id().empty();
            // Handed to whoever shows the report screen, to be run later; the menu stays open
            // until then. For a top-level comment the reply screen is closed as well, since it
            // shows the replies to a comment.
            auto action = [this, live = alive, menuRef, topLevel] {
                if (!*live) return;
                if (topLevel) CloseReplyView();
                CloseIfOpen(menuRef);
            };
            openUserReportSubject.OnNext(
                {commentId, comment->writer_profile().mid(), comment->writer_profile().name(), std::move(action)});
        } else if (type == OptionType::Delete) {
            // The menu stays open beneath the question and is closed once the comment has been
            // deleted, so cancelling returns to it.
            OpenDeleteCommentConfirmDialog(commentId, menuRef.Get(), screen.Get()).Forget();
        }
    });
}

Engine::Task<void> Presenter::OpenDeleteCommentConfirmDialog(std::string commentId, OptionDialogView* bottomLayer,
                                                             CommentView* commentView) {
    std::shared_ptr<bool> live = alive;
    if (disposed) co_return;
    Engine::ObjectRef<OptionDialogView> menu(bottomLayer);
    Engine::ObjectRef<CommentView> screen(commentView);
    UI::DialogLayer* dialog = nullptr;
    {
        Engine::Task<UI::DialogLayer*> adding = layerHandler.AddDialog(LayerType::Middle, disposable);
        dialog = co_await adding;
    }
    if (!*live || !dialog || dialog->Closed()) co_return;
    dialog->AddTitle("コメントを削除しますか？");
    dialog->AddButton(UI::DialogButtonType::Negative, "削除");
    dialog->AddButton(UI::DialogButtonType::Positive, "キャンセル");
    // Starts as a value that is no button, so a dialog that ends without a press deletes nothing.
    std::int32_t pressed = -1;
    {
        Engine::Task<std::int32_t> answering = dialog->ButtonObs().Take(1).ToTask({}, true);
        try {
            pressed = co_await answering;
        } catch (const std::exception&) {
            // The dialog went without an answer.
            pressed = -1;
        }
    }
    // 0 is the one answer that goes on to delete; the cancel button and the -1 for no answer both
    // stop here.
    if (!*live || pressed != 0) co_return;
    bool deleted = false;
    {
        Engine::Task<bool> deleting = commentModel.DeleteComment(commentId);
        deleted = co_await deleting;
    }
    if (!*live) co_return;
    // On failure the menu is left open, so the user can try again from there.
    if (!deleted) {
        layerHandler.ShowSimpleDialog("コメントの削除に失敗しました").Forget();
        co_return;
    }
    CloseIfOpen(menu);
    if (CommentView* shown = screen.Get()) shown->ReloadScrollView();
    layerHandler.AddBottomToast("コメントを削除しました", ToastSeconds).Forget();
}

// ---- the picker and posting

Engine::Task<void> Presenter::OpenStampView() {
    std::shared_ptr<bool> live = alive;
    // The picker this opened is wired once: a second press while it is open would post each pick twice.
    if (disposed || (pickerOpen && *pickerOpen)) co_return;
    // Each picker gets a flag of its own, shared with the handlers below. A late event from an
    // older picker then clears just its own flag and not that of a newer one.
    auto opened = std::make_shared<bool>(true);
    pickerOpen = opened;
    Stamp::Presenter::StampViewObs picker;
    try {
        Engine::Task<Stamp::Presenter::StampViewObs> opening =
            stampPresenter.OpenStampView(false, {Stamp::StampTab::Sticker, Stamp::StampTab::Gif});
        picker = co_await opening;
    } catch (const std::exception& error) {
        *opened = false;
        Engine::Debug::LogWarning(std::string("The sticker picker did not open: ") + error.what());
        co_return;
    }
    if (!*live || disposed) {
        *opened = false;
        co_return;
    }
    // `gone` waits for the false in the closing stream, whereas CoverInputWhile reacts to the
    // true. The bar therefore returns as closing starts, while the picker counts as open until it
    // has really gone.
    const auto gone = picker.ClosingObs.Where([](bool starting) { return !starting; }).Take(1);
    CoverInputWhile(picker.ClosingObs.TakeUntil(gone), *disposable);
    disposable->Add(gone.Subscribe([opened](bool) { *opened = false; }));
    // It closes with the presenter; once gone it is another opener's to close.
    disposable->Add(Engine::Disposable::Create([this, opened] {
        if (!*opened) return;
        *opened = false;
        stampPresenter.CloseStampView();
    }));
    // A pick goes into the subject and reaches the model through SendsWhile, so the screen in
    // front at that moment posts it. With the type None no screen would take it, and it is dropped
    // with a log entry.
    disposable->Add(picker.SelectedGifObs.TakeUntil(gone).Subscribe([this](const std::string& url) {
        if (currentViewType.Value() == ViewType::None) {
            Engine::Debug::LogWarning("A sticker was picked with no comment screen open; it is dropped.");
            return;
        }
        selectGifSubject.OnNext(url);
    }));
}

Engine::Task<bool> Presenter::PostComment(CommentView* view, std::string targetId, Model::PostType postType,
                                          std::string content, std::string targetCommentId) {
    std::shared_ptr<bool> live = alive;
    Engine::ObjectRef<CommentView> screen(view);
    if (CommentInputFieldView* bar = inputFieldView.Get()) bar->UnFocusInput();
    // Worked out now because targetCommentId is moved away in the call below and could not be
    // tested afterwards.
    const bool topLevel = targetCommentId.empty();
    pb::PostCommentResponse::ResultType result = pb::PostCommentResponse::NONE;
    {
        // The content is passed without a move, unlike the ids, because a failed comment puts it
        // back into the bar.
        Engine::Task<pb::PostCommentResponse::ResultType> posting =
            commentModel.PostComment(std::move(targetId), postType, content, std::move(targetCommentId), {});
        result = co_await posting;
    }
    // With the presenter gone nothing can be shown, but the caller still learns whether the post
    // went through.
    if (!*live) co_return result == pb::PostCommentResponse::SUCCESS;
    if (result == pb::PostCommentResponse::SUCCESS) {
        // A new top-level comment brings the thread to its top; after a reply the list stays where
        // the user was reading.
        if (CommentView* shown = screen.Get(); topLevel && shown) shown->ScrollToTop();
        layerHandler.AddBottomToast(topLevel ? "コメントを投稿しました" : "コメントに返信しました", ToastSeconds).Forget();
        co_return true;
    }
    // A rejected text returns to the bar so the user can change it and send it again. For a GIF
    // the content is an address, which has no place in the text field.
    if (postType == Model::PostType::Comment)
        if (CommentInputFieldView* bar = inputFieldView.Get()) bar->SetText(content);
    layerHandler.ShowSimpleDialog(PostFailureText(result)).Forget();
    co_return false;
}

// Both flags change before anything is torn down, so handlers and coroutines woken by the steps
// below already see the presenter as gone. Subscriptions end before the references and the
// thread's state are cleared, and the subjects complete last, which tells outside subscribers that
// nothing more will come.
void Presenter::Dispose() {
    if (disposed) return;
    disposed = true;
    *alive = false;
    if (moreLoadingCancellation) moreLoadingCancellation->Cancel();
    disposable->Dispose();
    // Dropped without a Dispose() of its own, because the set was registered in `disposable` and
    // has just ended with it.
    inputFieldDisposable.reset();
    commentView = {};
    replyView = {};
    inputFieldView = {};
    currentPostUserMid.clear();
    currentTarget = {};
    currentCount.reset();
    currentPost.reset();
    selectGifSubject.OnCompleted();
    openUserReportSubject.OnCompleted();
    openProfileSubject.OnCompleted();
    onTapHashtagSubject.OnCompleted();
}

}  // namespace Tamsine::Comment
