/*
 * Runs the swipe viewer from command words and prints what happens as lines. Open builds a
 * presenter for a feed, or Adopt takes one made elsewhere; either way Watch subscribes to its
 * event streams, which print "emit" lines as they fire. Run turns a line into a click, swipe,
 * pinch or direct call, settles, and has PrintScreens report the changes since the last report.
 * The presenter, its subscriptions and the last reported state are shared by all of this, so
 * replacing the presenter first clears the subscriptions. Code after a badLine call relies on that
 * callback not returning.
 */
#include "tools/postprobe/ViewerCommands.h"

#include <iostream>
#include <optional>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/Model.h"
#include "app/post/PostThumbInfo.h"
#include "app/post/cell/PostOneRoomItem.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/post/presenter/PostPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/post/PostView.h"
#include "app/ui/scroll/SwipeCellScroller.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/device/Vibration.h"
#include "app/utility/input/ScreenInput.h"
#include "app/utility/input/SwipeProcessor.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Guid.h"
#include "engine/platform/Vibrator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/NativeText.h"
#include "tools/ViewerSwipe.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace PostProbe {

namespace {

using Tamsine::Post::PostPresenter;

// Both distances come from the shared swipe helper; the commands below only choose the sign.
constexpr float PageTravel = Tools::ViewerPageTravel;
constexpr float PictureTravel = Tools::ViewerPictureTravel;

std::string IdOf(const PostPresenter::PostInfoPtr& post) { return post ? post->postId : std::string("-"); }

// An empty value would leave a gap in a printed line, so a dash holds its place and the words
// after it keep their positions.
std::string OrDash(const std::string& text) { return text.empty() ? std::string("-") : text; }

}  // namespace

const char* TextOfBool(bool value) { return value ? "true" : "false"; }

// Goes through the button's own click handler as a left click. The process flag is set on the
// class, not on this button, so it is cleared first to keep an earlier click from affecting this
// one. The button is used unchecked: callers test for null.
void Click(Tamsine::UI::ExButton* button) {
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    Tamsine::UI::ExButton::SetAnyProcess(false);
    button->OnPointerClick(data);
}

// Writes a line break as a backslash and an n, so a text of two lines stays one output line. Other
// characters, including backslashes already there, pass unchanged.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

namespace {

// The space is written only before a payload, so an event without one prints as "emit
// OpenTrendList" with nothing trailing.
void Emit(const std::string& stream, const std::string& payload = {}) {
    std::cout << "emit " << stream << (payload.empty() ? "" : " ") << payload << '\n';
}

}  // namespace

ViewerCommands::ViewerCommands(Tamsine::LayerHandler& layers, const Tamsine::IReadOnlyFollowModel& follows,
                               FeedOf feedOf, Settle settle, BadLine badLine)
    : layers(layers),
      follows(follows),
      feedOf(std::move(feedOf)),
      settle(std::move(settle)),
      badLine(std::move(badLine)),
      factory(std::make_unique<Tamsine::ThumbTextureFactory>("postprobe", false, 2)) {
    Tamsine::UI::PostView::RegisterTemplate();
    Tamsine::UI::SortSelectView::RegisterTemplate();
    // Vibration is switched on and the platform is told it has a vibrator, so that vibrations
    // reach the list PrintScreens reads. The count starts at the list's present size, which keeps
    // earlier entries from being printed as new.
    Tamsine::Vibration::SetIsPlay(true);
    Engine::Platform::Vibrator::Instance().SetHasVibrator(true);
    reportedVibrations = Engine::Platform::Vibrator::Instance().Durations().size();
}

ViewerCommands::~ViewerCommands() { Dispose(); }

// The order matters: subscriptions end first so that closing the presenter prints no events, and
// the factory goes last because the presenter was built with a reference to it. The destructor
// calls this again after an explicit call; the presenter is null by then, but the factory is still
// held, so its Dispose must accept a second call.
void ViewerCommands::Dispose() {
    streams.Dispose();
    if (presenter) presenter->Dispose();
    presenter.reset();
    if (factory) factory->Dispose();
}

// Needs an open view as well as a presenter, because callers dereference PostView() without
// testing it.
PostPresenter& ViewerCommands::Current() const {
    if (!presenter || !presenter->PostView()) badLine("no viewer is open (viewer open FEED first)");
    return *presenter;
}

// Expects at least one word. A line starting with "viewer" and carrying further words is either
// run or refused with a message; for most other commands a wrong argument count or keyword gives
// false, leaving the line to whoever called.
bool ViewerCommands::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    const std::size_t count = words.size() - 1;
    // A function rather than a reference, so the check for an open viewer happens only in the
    // branches that use it; "viewer open" and "live" must work without one.
    const auto view = [this]() -> Tamsine::UI::PostView& { return *Current().PostView(); };
    if (command == "viewer" && count >= 1) {
        if (words[1] == "open" && (count == 2 || (count == 3 && words[3] == "through")))
            Open(words);
        else if (words[1] == "close" && count == 1)
            Current().OnBackHeader();
        else if (words[1] == "clear" && count == 1)
            Current().Clear();
        else
            badLine("viewer takes open FEED [through], close or clear");
    } else if (command == "swipe" && count == 1 && (words[1] == "down" || words[1] == "up")) {
        // The sign carries the direction: down is positive and up negative, while left is negative
        // and right positive for the pictures.
        Swipe(words[1] == "down" ? PageTravel : -PageTravel, false);
    } else if (command == "hswipe" && count == 1 && (words[1] == "left" || words[1] == "right")) {
        Swipe(words[1] == "left" ? -PictureTravel : PictureTravel, true);
    } else if (command == "overscroll" && count == 1 && (words[1] == "top" || words[1] == "bottom")) {
        // Past the end the page does not move: the pull is the whole travel.
        Swipe(words[1] == "bottom" ? PageTravel : -PageTravel, false);
    } else if (command == "pull" && count == 2 && words[1] == "top") {
        float fraction = 0;
        try {
            std::size_t used = 0;
            fraction = std::stof(words[2], &used);
            // The range test is written as a negated "inside", so NaN fails it too. The exception
            // thrown here lands in the handler below together with those of stof, giving one
            // message for unreadable, trailing and out-of-range input.
            if (used != words[2].size() || !(fraction >= 0 && fraction <= 2)) throw std::invalid_argument(words[2]);
        } catch (const std::exception&) {
            badLine("pull top takes a fraction of a page from 0 to 2: " + words[2]);
        }
        // Negative like an overscroll at the top. With a page 1000 high, "pull top 0.5" travels
        // -500.
        Swipe(-fraction * view().PageHeight(), false);
    } else if (command == "lock" && count == 1 && (words[1] == "on" || words[1] == "off")) {
        Current().SwipeLock(words[1] == "on");
    } else if (command == "caption" && count == 1 && (words[1] == "unfold" || words[1] == "fold")) {
        Tamsine::UI::PostRelationGroupItem* cell = view().GetCurrentGroupItem();
        if (!cell) badLine("the viewer shows no post");
        Tamsine::UI::ExButton* button = nullptr;
        // Folding has one fixed button. Unfolding has several candidates, of which the last active
        // one is taken; if none is active the button stays null and the line is refused.
        if (words[1] == "fold")
            button = cell->scrollCaptionCurtainButton.Get();
        else
            for (const auto& readMore : cell->readMoreFoldCaptionButtons)
                if (readMore && readMore->gameObject()->activeInHierarchy()) button = readMore.Get();
        if (!button) badLine("the current post has no caption to " + words[1]);
        Click(button);
    } else if (command == "touch" && count == 1 && (words[1] == "on" || words[1] == "off")) {
        Tamsine::UI::PostRelationGroupItem* cell = view().GetCurrentGroupItem();
        if (!cell) badLine("the viewer shows no post");
        const auto picture = view().CurrentThumbIndex().Value();
        const auto& items = cell->RoomItems();
        // The negative test must precede the cast to size_t, which would turn -1 into a huge
        // index. An empty slot or a picture without a detector is refused as well.
        if (picture < 0 || static_cast<std::size_t>(picture) >= items.size() || !items[picture] ||
            !items[picture]->tapDetector)
            badLine("the viewer shows no picture to touch");
        // "touch on" sends just the press and "touch off" just the release, so the finger stays
        // down across the commands run between them.
        Engine::PointerEventData data;
        if (words[1] == "on")
            items[picture]->tapDetector->OnPointerDown(data);
        else
            items[picture]->tapDetector->OnPointerUp(data);
    } else if (command == "pinch" && count == 1) {
        Pinch(words[1]);
    } else if (command == "ui" && count == 1) {
        RunUi(words[1]);
    } else if (command == "follow" && count == 0) {
        Tamsine::UI::PostRelationGroupItem* cell = view().GetCurrentGroupItem();
        Tamsine::UI::FollowButton* follow = cell ? cell->followOwnerButton.Get() : nullptr;
        // An inactive button is refused, since a click sent straight to the handler would not
        // depend on the button being on screen.
        if (!follow || !follow->button || !follow->gameObject()->activeInHierarchy())
            badLine("the current post shows no follow button");
        Click(follow->button);
    } else if (command == "sheet" && count == 1) {
        RunSheet(words[1]);
    } else if (command == "reloadtop" && (count == 0 || (count == 1 && words[1] == "force"))) {
        // Here count is 1 only when the second word is "force", so it doubles as the flag. The
        // result is read if the reload ends within one settle.
        Engine::Task<void> reloading = Current().ReloadIfTopAsync(count == 1);
        settle();
        if (reloading.IsCompleted()) reloading.Result();
    } else if (command == "live" && count == 0) {
        PrintLive();
    } else {
        return false;
    }
    // Commands that were carried out meet here: pending work runs first, and then its visible
    // effects are printed.
    settle();
    PrintScreens();
    return true;
}

void ViewerCommands::Open(const std::vector<std::string>& words) {
    Tamsine::Post::Model* feed = feedOf(words[2]);
    if (!feed) badLine("viewer open takes home, fav, tag, collab, new, trend or one: " + words[2]);
    // Opening the same feed again keeps the presenter and its subscriptions: "viewer open home"
    // twice builds one, while "viewer open fav" after it builds another. A presenter adopted under
    // the same feed name is reused too.
    if (!presenter || feedName != words[2]) {
        // Cleared rather than disposed, because Watch adds the new presenter's subscriptions to
        // the same collection.
        streams.Clear();
        if (presenter) presenter->Dispose();
        presenter = std::make_unique<ViewerPresenter>(Engine::Guid::NewGuid(), *feed, parts.scenes, layers, parts.master,
                                                nullptr, follows, *factory, parts.chooser, parts.checkContinueDraft);
        feedName = words[2];
        Watch();
    }
    // Run has already checked that a fourth word is "through", so the word count alone decides the
    // flag.
    Engine::Task<void> opening = presenter->OpenListAsync(words.size() == 4, false, [this](Tamsine::UI::PostView* view) {
        std::cout << "open " << (view ? "viewer" : "none") << '\n';
    });
    // The presenter binds the viewer a few frames after it opens.
    for (int i = 0; i < 10 && !(opening.IsCompleted() && presenter->PostView() && !presenter->PostView()->Clones().empty());
         ++i)
        settle();
    if (opening.IsCompleted()) opening.Result();
    // Takes the opening position as already reported, so the print that follows gives an index
    // line only if the viewer has moved since.
    if (Tamsine::UI::PostView* view = presenter->PostView())
        lastIndex = {view->CurrentIndex().Value(), view->CurrentThumbIndex().Value()};
}

// Takes ownership of a presenter, which must not be null because Watch dereferences it. The former
// one is disposed after its subscriptions are cleared. The last position restarts at 0 0, so a
// viewer that then stands at post 3, picture 0 is reported as "index 3 0".
void ViewerCommands::Adopt(std::unique_ptr<PostPresenter> made, const std::string& feed) {
    streams.Clear();
    if (presenter) presenter->Dispose();
    presenter = std::move(made);
    feedName = feed;
    lastIndex = {0, 0};
    Watch();
}

// Must run once per presenter: a second run without clearing the streams would print each event
// twice. The handlers capture nothing and work from the event's value alone, so they hold no
// pointer to the presenter or to this object.
void ViewerCommands::Watch() {
    using Engine::Enums::ToString;
    PostPresenter& p = *presenter;
    streams.Add(p.OpenPostSharingObservable().Subscribe([](const std::pair<PostPresenter::PostInfoPtr, std::int32_t>& e) {
        Emit("OpenPostSharing", IdOf(e.first) + " " + std::to_string(e.second));
    }));
    streams.Add(p.LikePostObservable().Subscribe([](const PostPresenter::PostInfoPtr& post) { Emit("LikePost", IdOf(post)); }));
    streams.Add(p.MyHomeEventObservable().Subscribe([](Tamsine::Home::UiEvent e) { Emit("MyHomeEvent", ToString(e)); }));
    streams.Add(p.OpenProfileObservable().Subscribe([](const std::string& mid) { Emit("OpenProfile", OrDash(mid)); }));
    streams.Add(p.OpenLikeListObservable().Subscribe([](const std::pair<std::string, std::int64_t>& e) {
        Emit("OpenLikeList", e.first + " " + std::to_string(e.second));
    }));
    streams.Add(p.OpenCommentObservable().Subscribe([](const PostPresenter::PostInfoPtr& post) { Emit("OpenComment", IdOf(post)); }));
    // An event with an empty id and the type Mix prints as "emit OpenMixList - Mix".
    streams.Add(p.OpenMixListObservable().Subscribe([](const std::pair<std::string, Tamsine::Post::PostInfo::PostType>& e) {
        Emit("OpenMixList", OrDash(e.first) + " " + ToString(e.second));
    }));
    streams.Add(p.OnTapHashTagObservable().Subscribe([](const std::string& tag) { Emit("OnTapHashTag", tag); }));
    // The owner may be null, which gives the same dash as an owner with an empty id.
    streams.Add(p.OpenPresentObservable().Subscribe([](const PostPresenter::PresentRequest& e) {
        Emit("OpenPresent", (e.owner ? OrDash(e.owner->Mid()) : std::string("-")) + " " + TextOfBool(e.maySend) + " " +
                                TextOfBool(e.isJoinedFan));
    }));
    streams.Add(p.OpenFanJoinDialogObservable().Subscribe([](const PostPresenter::FanJoinRequest& e) {
        Emit("OpenFanJoinDialog", (e.host ? OrDash(e.host->Mid()) : std::string("-")) + " " + TextOfBool(e.withFollow));
    }));
    streams.Add(p.OpenTrendListObservable().Subscribe([](const Engine::Rx::Unit&) { Emit("OpenTrendList"); }));
    streams.Add(p.OpenRelationListObservable().Subscribe([](const Engine::Rx::Unit&) { Emit("OpenRelationList"); }));
    streams.Add(p.OpenFollowListObservable().Subscribe([](const Engine::Rx::Unit&) { Emit("OpenFollowList"); }));
    streams.Add(p.OpenNewArrivalListObservable().Subscribe([](const Engine::Rx::Unit&) { Emit("OpenNewArrivalList"); }));
    streams.Add(p.SortChangeObservable().Subscribe([](std::int32_t index) { Emit("SortChange", std::to_string(index)); }));
    streams.Add(p.GotoShopObservable().Subscribe([](const std::string& shop) { Emit("GotoShop", OrDash(shop)); }));
    streams.Add(p.OpenOptionReportPostObservable().Subscribe([](const PostPresenter::ReportPostRequest& e) {
        Emit("OpenOptionReportPost", OrDash(e.postId) + " " + OrDash(e.ownerMid) + " " + OrDash(e.ownerName));
    }));
    streams.Add(p.DraftNewPostObservable().Subscribe([](const std::pair<Tamsine::UI::NewPostType, Tamsine::Coord::EditMode>& e) {
        Emit("DraftNewPost", ToString(e.first) + " " + ToString(e.second));
    }));
    streams.Add(p.OpenOnePostObservable().Subscribe([](const std::string& id) { Emit("OpenOnePost", OrDash(id)); }));
}

void ViewerCommands::Swipe(float travel, bool horizontal) {
    // The view is passed as a function, so the helper can ask for it anew during the swipe, and a
    // viewer that has closed by then is refused by Current instead of being used through an old
    // pointer.
    if (!Tools::SwipeViewer([this] { return Current().PostView(); }, travel, horizontal)) badLine("the viewer has no pager");
}

void ViewerCommands::Pinch(const std::string& kind) {
    using Tamsine::Input::PinchStatus;
    // The last number is the change in spread: 40 opens the fingers, -40 closes them, and begin
    // and end carry 0. All four use the same centre point.
    Tamsine::Input::PinchEventData data;
    if (kind == "begin")
        data = {PinchStatus::Begin, {375, 667}, 0};
    else if (kind == "spread")
        data = {PinchStatus::Running, {375, 667}, 40};
    else if (kind == "close")
        data = {PinchStatus::Running, {375, 667}, -40};
    else if (kind == "end")
        data = {PinchStatus::End, {375, 667}, 0};
    else
        badLine("pinch takes begin, spread, close or end");
    // Input may be switched off at this moment, so it is enabled just for this one event and then
    // put back, leaving the app's own setting as it was. A false result from Feed is printed, not
    // treated as a bad line.
    const bool enabled = Tamsine::Input::ScreenInput::Enable;
    Tamsine::Input::ScreenInput::Enable = true;
    const bool sent = Tamsine::Input::ScreenInput::Pinch().Feed(data);
    Tamsine::Input::ScreenInput::Enable = enabled;
    if (!sent) std::cout << "pinch ignored\n";
}

void ViewerCommands::RunUi(const std::string& name) {
    const auto event = Engine::Enums::Parse<Tamsine::Post::UiEvent>(name);
    if (!event) badLine("ui takes a post event name (TapPost, Like, Comment, ...): " + name);
    PostPresenter& p = Current();
    const Tamsine::UI::PostView& view = *p.PostView();
    // Remembered before the event is sent, because handling it may change the list or the
    // position. With 3 posts, index 2 gives the last one, while 3 or -1 gives null.
    lastUiPost = p.PostModel().PostInfos().Count() > view.CurrentIndex().Value() && view.CurrentIndex().Value() >= 0
                     ? p.PostModel().PostInfos()[view.CurrentIndex().Value()]
                     : nullptr;
    // The picture index comes before the post index.
    p.InvokeUiEvent({*event, view.CurrentThumbIndex().Value(), view.CurrentIndex().Value()});
}

void ViewerCommands::RunSheet(const std::string& index) {
    // Looks for a sheet first, so without one the message is about the missing sheet even when the
    // index is wrong too. The first sheet found is the one clicked.
    auto sheets = layers.GetAll<Tamsine::UI::BottomDialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FollowDialog);
    if (sheets.empty()) badLine("no bottom sheet is open");
    if (index != "0") badLine("the bottom sheet has one button: sheet 0");
    Tamsine::UI::ExButton* button = sheets.front()->confirmButton.Get();
    if (!button) badLine("the bottom sheet has no button");
    Click(button);
}

// Reads the presenter directly instead of through Current, so it also answers when no view is
// open. A line such as "live 2 0" means the first picture of the third post holds a texture;
// missing pictures are skipped, and "live none" is printed when nothing is held.
void ViewerCommands::PrintLive() const {
    if (!presenter) {
        std::cout << "live none\n";
        return;
    }
    const auto& posts = presenter->PostModel().PostInfos();
    bool any = false;
    for (int v = 0; v < posts.Count(); ++v) {
        const auto& pictures = posts[v]->thumbInfos.Value();
        for (std::size_t h = 0; h < pictures.size(); ++h) {
            if (!pictures[h] || !pictures[h]->avatarTex.Value()) continue;
            std::cout << "live " << v << ' ' << h << '\n';
            any = true;
        }
    }
    if (!any) std::cout << "live none\n";
}

// Reports differences against remembered state, in a fixed order: position, vibrations, toasts,
// sheets, then the extra printer. Callers settle first. Calling it twice with no change between
// prints nothing new from the state kept here.
void ViewerCommands::PrintScreens() {
    // The picture pager's index property is replaced with every post bound: read, not followed.
    if (const Tamsine::UI::PostView* view = presenter ? presenter->PostView() : nullptr) {
        const std::pair<std::int32_t, std::int32_t> now{view->CurrentIndex().Value(), view->CurrentThumbIndex().Value()};
        if (now != lastIndex) std::cout << "index " << now.first << ' ' << now.second << '\n';
        lastIndex = now;
    }
    const auto& vibrations = Engine::Platform::Vibrator::Instance().Durations();
    // Continues from the first entry not yet reported, which relies on the list only growing.
    for (; reportedVibrations < vibrations.size(); ++reportedVibrations) std::cout << "vibrate\n";
    for (auto* toast : layers.GetAll<Tamsine::UI::TopToastLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::TopToast))
        if (reportedScreens.insert(toast->GetInstanceID()).second) {
            // A toast is printed the first time its instance id is seen, so one that stays open is
            // not repeated and a later change of its text is not shown. It gives two lines:
            // "message" with its line breaks kept and "toast" with them written out.
            const std::string text = toast->messageText ? toast->messageText->text() : std::string();
            std::cout << "message " << text << '\n';
            std::cout << "toast " << OneLine(text) << '\n';
        }
    for (auto* sheet :
         layers.GetAll<Tamsine::UI::BottomDialogLayer>(Tamsine::LayerType::Front, Tamsine::SubLayerType::FollowDialog))
        if (reportedScreens.insert(sheet->GetInstanceID()).second)
            std::cout << "sheet " << (sheet->messageText ? sheet->messageText->text() : std::string()) << '\n';
    // Optional, and run last so that its lines follow the viewer's own.
    if (screenPrinter) screenPrinter();
}

}  // namespace PostProbe
