// The hints scene of tutorialprobe: stand-in screens of the home feed, its footer and header, the
// notification screen, the sharing view, the shop's draw confirmation and detail, a chat and the
// item detail, on the app's layers, with the tutorial presenters wired to them as the home scene,
// the chat presenter and the item detail service wire them. Every overlay, pop and tracked event
// prints as it happens.

#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/define/UserEvent.h"
#include "app/home/UiEvent.h"
#include "app/notification/ActivityListAchievementItem.h"
#include "app/notification/ActivityListChallengeItem.h"
#include "app/notification/ActivityListContent.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NotificationTopView.h"
#include "app/post/cell/PostRelationGroupItem.h"
#include "app/ui/postsharing/PostSharingView.h"
#include "app/user/UserActivityModel.h"
#include "app/user/UserFollowModel.h"
#include "app/utility/TemporaryData.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Tasks.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/itemdetail/ItemTutorialPresenter.h"
#include "app/itemshop/DetailData.h"
#include "app/master/IBannedGiphyMaster.h"
#include "app/master/IItemMaster.h"
#include "app/master/IThemeMaster.h"
#include "app/nativechat/Presenter.h"
#include "app/network/proto/ItemMasterRow.h"
#include "app/network/proto/ThemeMasterRow.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/tutorial/ChatTutorialPresenter.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/tutorial/ShopTutorialPresenter.h"
#include "app/ui/chat/view/NativeChatView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/CurrencyHeader.h"
#include "app/ui/popup/ItemDetailView.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopSpinConfirmView.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "app/ui/tutorial/TutorialToastObject.h"
#include "app/user/UserInventoryModel.h"
#include "app/user/UserWishModel.h"
#include "app/utility/IToggleModel.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Decimal.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/TimeZoneInfo.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/core/RectTransformExtension.h"
#include "proto/item_enum.pb.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tools/ProbeItemMaster.h"
#include "tools/tutorialprobe/HintsPostCreate.h"
#include "tools/tutorialprobe/HintsFinish.h"
#include "tools/tutorialprobe/Script.h"
#include "tools/tutorialprobe/Stage.h"

namespace TutorialProbe {

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Notification::NotificationTopView;
using Tamsine::UI::Tutorial::BaseTutorialObject;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;
using Unit = Engine::Rx::Unit;

// 2026-01-01 00:00 UTC, the test clock's start, on the server clock.
constexpr std::int64_t ServerStartMs = 1767225600000;
// 86,400,000 ms. The shop detail uses it to place its sale period around the clock's start.
constexpr std::int64_t DayMs = 24 * 3600000;
// The item of the wish hint, wearable (its wish toggle shows) or not (hidden).
constexpr const char* WishItem = "hint-dress";
// The two items differ by type: the constructor adds hint-dress as an AVATAR item and this one as
// DECO, and `item open hiddenwish` picks this one.
constexpr const char* NoWishItem = "hint-stamp";

// ---- what the stand-ins need of the masters and models

pb::ItemMaster::Data ItemOfHints(const std::string& id, pb::ItemType type) {
    // The id doubles as the name, so a text that shows an item's name can be traced straight to
    // its id.
    pb::ItemMaster::Data data;
    data.set_item_id(id);
    data.set_name(id);
    data.set_type(type);
    data.set_rarity(pb::ItemRarity::R);
    return data;
}

class HintsThemeMaster final : public Tamsine::Master::IThemeMaster {
public:
    // An empty list is enough for the item detail service, which asks for a theme master when it
    // is built.
    std::vector<std::shared_ptr<const Tamsine::Proto::ThemeMasterRow>> All() const override { return {}; }
};

class HintsBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    // No picture is banned, so the shop detail's data is never held back on that account.
    bool Contains(std::string_view) const override { return false; }
};

class HintsLike final : public Tamsine::IToggleModel {
public:
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsOn() const override { return state; }
    // The like state lives in memory alone. Both setters write the one property that IsOn exposes,
    // so a change by either reaches whoever watches it.
    void SetIsOn(bool isOn) override { state.SetValue(isOn); }
    void SetIsOnWithoutNotify(bool isOn) override { state.SetValue(isOn); }

private:
    Engine::Rx::ReactiveProperty<bool> state{false};
};

// A left click, as the event system delivers it.
void ClickOfHints(Engine::Component* target) {
    // A null target means that the screen was built without that control, which is a failure of
    // the stage and not of the script line.
    if (!target) throw Engine::InvalidOperationException("the stand-in has nothing to click there");
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    // The handler is called directly, with no raycast, so an overlay lying in front does not stop
    // the click. A component that is neither toggle nor button is left alone.
    if (auto* toggle = dynamic_cast<Tamsine::UI::ExToggle*>(target)) toggle->OnPointerClick(data);
    else if (auto* button = dynamic_cast<Engine::Button*>(target)) button->OnPointerClick(data);
}

// ---- what prints

// One overlay as the script sees it: numbered from 1 in the order they open.
struct WatchedOverlay {
    // The number is the overlay's name in every printed line and does not change after Watch has
    // given it.
    int number = 0;
    Engine::ObjectRef<TutorialOverlayPopup> screen;
    // Set once, by whichever comes first of the closing signal and the destruction. From then on
    // Scan skips the overlay and no second close line prints.
    bool closed = false;
    // The state last printed, so that Scan reports a change and not the state itself at each
    // frame.
    bool hidden = false;
    // Per pop object: the text printed last.
    std::map<const Engine::Object*, std::string> printed;
};

// Keeps a report on one output line: a text of two lines comes out as one, with a backslash and an
// n where the break was. Other characters pass unchanged.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Goes from the most exact source to the loosest: the pop's own text, then a toast's, then the
// first text found below the object, inactive ones included. An object without any text gives an
// empty string, which still prints as a pop.
std::string TextOfPop(Engine::Component& object) {
    if (auto* pop = dynamic_cast<TutorialPopObject*>(&object); pop && pop->Text()) return pop->Text()->text();
    if (auto* toast = object.GetComponent<Tamsine::UI::Tutorial::TutorialToastObject>(); toast && toast->text.Get())
        return toast->text->text();
    if (auto* text = object.GetComponentInChildren<Engine::Text>(true)) return text->text();
    return "";
}

// ---- stand-in screens

// The home: the feed's cells in the middle, the header's menu button on top and the footer's
// create, notification and profile buttons below, on a canvas of its own so that a full screen
// above stops its drawing as it stops the feed's.
class HintsHomeScreen final : public Tamsine::AbstractSubLayer {
public:
    // The builder fills these references before the layer system hands the screen out. The feed is
    // the parent of the post cells; the four buttons serve as hint anchors, while the header is
    // kept so that it can be raised above its siblings.
    Engine::ObjectRef<Engine::RectTransform> feed;
    Engine::ObjectRef<Engine::RectTransform> header;
    Engine::ObjectRef<Engine::RectTransform> menu;
    Engine::ObjectRef<Engine::RectTransform> create;
    Engine::ObjectRef<Engine::RectTransform> notice;
    Engine::ObjectRef<Engine::RectTransform> profile;
};

// A full screen with the notification top view and its activity list.
class HintsNoticeScreen final : public Tamsine::AbstractSubLayer {
public:
    // The way from the screen to its activity list, used by the `activity open` line and handed to
    // the tutorials when the screen opens.
    Engine::ObjectRef<NotificationTopView> view;
};

// The home is the feed's screen; the notification screen its own.
constexpr SubLayerType HomeKindOfHints = SubLayerType::PostView;
// These kinds also decide the resource paths under which the two builders below are registered, so
// asking the layers for one of them yields this scene's screen. Changing a kind changes
// registration, opening and unregistration together.
constexpr SubLayerType NoticeKindOfHints = SubLayerType::NotificationTopView;

// Common base of both screens: a stretched root with its own canvas, so that drawing can be
// switched per screen. ShowLikeWhenDrawn depends on that canvas when it waits for the feed to draw
// again.
Engine::GameObject* ScreenRootOfHints(const std::string& name, Engine::Transform* parent, Engine::Color color) {
    Engine::GameObject* root = Engine::GameObject::CreateUI(name, parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(root->transform()));
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* backdrop = root->AddComponent<Engine::Image>();
    backdrop->SetColor(color);
    // The backdrop is there to be seen, not hit: with raycasts off it takes no pointer input meant
    // for something else.
    backdrop->SetRaycastTarget(false);
    return root;
}

// A W x H box centred at X Y of the 750 x 1334 screen (from its bottom-left).
Engine::RectTransform* BoxOfHints(const std::string& name, Engine::Transform* parent, float x, float y, float w, float h,
                                  Engine::Color color) {
    Engine::GameObject* go = Engine::GameObject::CreateUI(name, parent);
    auto* image = go->AddComponent<Engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    // Both anchors in the parent's bottom-left corner and the pivot in the middle make the
    // anchored position the box's centre. Create, at (375, 60) and 100 x 100, therefore covers x
    // 325 to 425 and y 10 to 110.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta({w, h});
    rect->SetAnchoredPosition({x, y});
    return rect;
}

Engine::GameObject* BuildHomeOfHints(Engine::Transform* parent) {
    Engine::GameObject* root = ScreenRootOfHints("HintsHome", parent, {0.96f, 0.95f, 0.93f, 1});
    auto* screen = root->AddComponent<HintsHomeScreen>();
    // Made before the bars and buttons, so as the first sibling it is drawn beneath them.
    Engine::GameObject* feed = Engine::GameObject::CreateUI("Feed", root->transform());
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(feed->transform()));
    screen->feed = static_cast<Engine::RectTransform*>(feed->transform());
    const Engine::Color bar{0.2f, 0.22f, 0.3f, 1};
    const Engine::Color button{0.35f, 0.55f, 0.85f, 1};
    // Centred at 1284 and 100 high, the header runs from 1234 to 1334 and ends flush with the top
    // of the screen.
    Engine::RectTransform* header = BoxOfHints("Header", root->transform(), 375, 1284, 750, 100, bar);
    screen->header = header;
    // Far enough from the left edge that the side-menu bubble, pushed right of it, stays on screen.
    screen->menu = BoxOfHints("Menu", root->transform(), 160, 1284, 80, 80, button);
    // Centred at 60 and 120 high, the footer runs from 0 to 120, and its three buttons stand
    // inside it with 50 units between them: 325 to 425, 475 to 575 and 625 to 725.
    Engine::RectTransform* footer = BoxOfHints("Footer", root->transform(), 375, 60, 750, 120, bar);
    (void)footer;
    screen->create = BoxOfHints("Create", root->transform(), 375, 60, 100, 100, button);
    screen->notice = BoxOfHints("Notice", root->transform(), 525, 60, 100, 100, button);
    screen->profile = BoxOfHints("Profile", root->transform(), 675, 60, 100, 100, button);
    return root;
}

Engine::GameObject* BuildNoticeOfHints(Engine::Transform* parent) {
    Engine::GameObject* root = ScreenRootOfHints("HintsNotice", parent, {1, 1, 1, 1});
    auto* screen = root->AddComponent<HintsNoticeScreen>();
    auto* view = root->AddComponent<NotificationTopView>();
    Engine::GameObject* list = Engine::GameObject::CreateUI("ActivityList", root->transform());
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(list->transform()));
    // The list is attached to the view and the view to the screen before the root is returned, so
    // whoever opens the screen can go through both without a wait.
    view->activityList = list->AddComponent<Tamsine::UI::Notification::ActivityListContent>();
    screen->view = view;
    return root;
}

// The home's activity model; its first-page load hands over the rows the script gives it.
class HintsActivityModel final : public Tamsine::Notification::ActivityModel {
public:
    using ActivityModel::ActivityModel;
    // Replaces the whole list, so a second load does not add to the first. The publish comes last,
    // when the list is complete, so listeners do not see it half filled.
    void LoadWith(const std::vector<Record>& rows) {
        viewList.Clear();
        for (const Record& row : rows) viewList.Add(row);
        PublishListInit();
    }
};

class HintsScene final : public Scene {
public:
    // db_ opens the user's data before bundle_ takes its accessor; the member declarations fix
    // that order, not this list. The body then goes from process-wide state to templates, items,
    // presenters and at last the home screen, each step using what came before.
    explicit HintsScene(const std::string& user)
        : stage_(750, 1334), user_(user), db_(user), bundle_(db_.TutorialDataAccessor()) {
        // Zone and server clock are pinned before the models and presenters are built, so a run
        // gives the same times on any machine.
        Engine::TimeZoneInfo::SetLocal(Engine::TimeZoneInfo::Utc());
        Tamsine::TimeUtility::UpdateServerTime(ServerStartMs);
        // The trackers are started as the app starts them; the probe sees what they are handed.
        analytics_ = std::make_shared<Tamsine::PushAnalyticsCore>("", false, false);
        Tamsine::UserEventTracker::Initialize(Tamsine::ClientBuildKey::Develop, analytics_);
        analytics_->Initialize();
        // The observer is process-wide and captures this, so the destructor has to take it out
        // again before the scene goes.
        Tamsine::UserEventTracker::SetEventObserver([this](Tamsine::UserEvent event, std::string_view) {
            Say("track " + Engine::Enums::ToString(event));
        });
        // The layers make their views from registered templates, so these calls must come before
        // the first line that opens one of the views.
        Tamsine::UI::CurrencyHeader::RegisterTemplate();
        Tamsine::UI::ShopSpinConfirmView::RegisterTemplate();
        Tamsine::UI::GachaDetailView::RegisterTemplate();
        Tamsine::UI::Chat::NativeChatView::RegisterTemplate();

        // The items have to be in the master before a line asks for them, since both the item
        // detail and the inventory look them up by id.
        items_.Add(ItemOfHints(WishItem, pb::AVATAR));
        items_.Add(ItemOfHints(NoWishItem, pb::DECO));
        items_.Add(ItemOfHints("gacha-a", pb::AVATAR));
        wishes_ = std::make_unique<Tamsine::UserWishModel>();
        // An empty client getter leaves the model without a server to call; item data comes from
        // items_ through the lookup, which runs at each request and not now.
        inventory_ = std::make_unique<Tamsine::UserInventoryModel>(
            Tamsine::UserInventoryModel::ClientGetter{}, [this](const std::string& id) { return items_.GetOrDefault(id); });

        Tamsine::LayerHandler& layers = stage_.Layers();
        shop_ = std::make_unique<Tamsine::Tutorial::ShopTutorialPresenter>(Engine::Guid::NewGuid(), bundle_.ShopModel(),
                                                                           layers);
        chat_ = std::make_unique<Tamsine::Tutorial::ChatTutorialPresenter>(Engine::Guid::NewGuid(), layers);
        itemDetail_ = std::make_unique<Tamsine::ItemDetail::ItemDetailService>(
            [] { return std::shared_ptr<Brivel::Net::GrpcClient>(); }, layers, items_, themes_, *wishes_, *inventory_,
            db_.TutorialDataAccessor());
        // Comes after the shop presenter is made and before any shop line can run, so the first
        // draw confirmation finds its subscriber waiting.
        WireShop();

        activity_ = std::make_unique<HintsActivityModel>(Tamsine::Notification::ActivityModel::ClientGetter{},
                                                         userActivity_, follow_, temporary_);
        postView_ = std::make_unique<Tamsine::Tutorial::PostViewTutorialPresenter>(Engine::Guid::NewGuid(),
                                                                                   bundle_.PostViewModel(), layers);
        postCreate_ = std::make_unique<Tamsine::Tutorial::PostCreateTutorialPresenter>(Engine::Guid::NewGuid(),
                                                                                      bundle_.PostCreateModel(), layers);
        // The home presenter is passed as a function, so each use reads postCreate_ afresh and
        // gets null once it has been reset. The frame function goes through Frames, so overlays
        // that appear while a screen opens are printed at their own time.
        postCreateHints_ = std::make_unique<HintsPostCreate>(
            stage_, db_.TutorialDataAccessor(), [this] { return postCreate_.get(); }, [this] { Frames(1); });
        Tamsine::UI::PostSharing::PostSharingView::RegisterTemplate();
        Tamsine::UI::PostRelationGroupItem::RegisterTemplate();
        // Must be in place before OpenHome, which asks the layers for the home's kind.
        Engine::Templates::Register(Tamsine::SubLayerTypeExtension::ToResourcePath(HomeKindOfHints), &BuildHomeOfHints);
        Engine::Templates::Register(Tamsine::SubLayerTypeExtension::ToResourcePath(NoticeKindOfHints), &BuildNoticeOfHints);
        // Built on the outfit presenter that postCreateHints_ owns, so it is made after that
        // object and has to be destroyed before it.
        finish_ = std::make_unique<FinishHints>(layers, postCreateHints_->OutfitPresenter(), [this] {
            stage_.Frame();
            Scan();
        });
        // Last on purpose: opening runs frames and scans, and a scan that names a pop's anchor
        // goes through finish_.
        OpenHome();
    }

    // Tears down in the reverse of the dependencies: first everything that could print or call
    // back, then the presenters' subscriptions, then the objects, then the stage and the
    // process-wide state.
    ~HintsScene() override {
        // Silences Say first, so the overlays closed by the teardown add no lines to the output.
        quiet_ = true;
        *alive_ = false;
        Tamsine::UserEventTracker::SetEventObserver({});
        // The wirings go while the presenters still exist, since their handlers call into them.
        sharingWiring_.Dispose();
        chatWiring_.Dispose();
        wiring_.Dispose();
        feedWiring_.Dispose();
        if (postView_) postView_->Dispose();
        if (shop_) shop_->Dispose();
        if (chat_) chat_->Dispose();
        if (itemDetail_) itemDetail_->Dispose();
        // One bare frame between disposing the presenters and destroying them. Frames is not used
        // because its scan would look for anchors on screens that are being taken down.
        stage_.Frame();
        // Goes before postCreateHints_, whose outfit presenter it refers to, and postCreateHints_
        // in turn goes before postCreate_, which its home function reads.
        finish_.reset();
        postView_.reset();
        postCreateHints_.reset();
        postCreate_.reset();
        itemDetail_.reset();
        chat_.reset();
        shop_.reset();
        stage_.Shutdown();
        // The registrations are shared by the process, so they are undone here; a builder left
        // behind would go on answering for the app's own screen kinds.
        Engine::Templates::Unregister(Tamsine::SubLayerTypeExtension::ToResourcePath(HomeKindOfHints));
        Engine::Templates::Unregister(Tamsine::SubLayerTypeExtension::ToResourcePath(NoticeKindOfHints));
        activity_->Dispose();
        bundle_.Dispose();
        // The tracker and the clock keep static state; resetting both lets a scene made later in
        // the same process start from the same point as this one.
        Tamsine::UserEventTracker::ResetForTesting();
        Tamsine::TimeUtility::ResetAllForTesting();
    }

    // Picks the command by the first word and scans once after it, so a change that needed no
    // frame still prints before the next line runs. A ScriptError leaves before that scan, and
    // whatever had changed by then prints at the next one.
    void Run(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "frames") {
            ExpectWords(words, 2, "N");
            Frames(ParseInteger(words[1], "frames", 0, 1'000'000));
        } else if (command == "advance") {
            ExpectWords(words, 2, "S");
            const float seconds = ParseCoordinate(words[1], "advance");
            if (seconds < 0 || seconds > 100000) throw ScriptError{"advance takes seconds from 0 to 100000"};
            // The stage counts 60 frames to the second and the result is rounded to whole frames:
            // 0.5 s gives 30, 0.01 s gives 0.6 and so one frame, 0.008 s gives 0.48 and so none.
            Frames(static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 60.0)));
        } else if (command == "record") {
            ExpectWords(words, 1, "nothing more");
            // Takes the user and not the scene's own accessor, so it prints what has reached the
            // store, not what is merely held in memory.
            PrintStoredRecord(user_);
        } else if (command == "dispose") {
            ExpectWords(words, 1, "nothing more");
            Dispose();
        } else if (command == "load") {
            ExpectWords(words, 1, "nothing more");
            Load();
        } else if (command == "swipe") {
            ExpectWords(words, 1, "nothing more");
            Swipe();
        } else if (command == "tab") {
            ExpectWords(words, 1, "nothing more");
            // Any home tab other than the recommended feed.
            tabChanges_.OnNext(Tamsine::Home::UiEvent::Home);
        } else if (command == "current") {
            ExpectWords(words, 2, "POST");
            const int post = PostOf(words[1]);
            // The cell is switched on before it is announced, so subscribers find it active.
            // Unlike `swipe`, this line leaves feedIndex_ where it was.
            ShowCell(post);
            currentCells_.OnNext(Cell(post));
        } else if (command == "like") {
            ExpectWords(words, 2, "POST");
            // The post's number goes out with the like; the model and the hints listen once `load`
            // has wired them.
            likes_.OnNext(PostOf(words[1]));
        } else if (command == "createbutton") {
            ExpectWords(words, 1, "nothing more");
            CreateButton();
        } else if (command == "notice") {
            ExpectWords(words, 2, "open|close");
            Notice(words[1]);
        } else if (command == "activity") {
            ExpectWords(words, 3, "load challenge|achievement|none | open challenge|achievement");
            Activity(words[1], words[2]);
        } else if (command == "profile") {
            ExpectWords(words, 2, "open");
            if (words[1] != "open") throw ScriptError{"profile takes open, not " + words[1]};
            // No profile screen opens here: the line sends the signal that the feed's hints listen
            // for. Subjects do not replay, so before `load` has subscribed anyone the signal is
            // lost. The submenu and post lines work in the same way.
            selfProfileOpened_.OnNext({});
        } else if (command == "submenu") {
            ExpectWords(words, 2, "open");
            if (words[1] != "open") throw ScriptError{"submenu takes open, not " + words[1]};
            uiEvents_.OnNext(Tamsine::Home::UiEvent::OpenMenu);
        } else if (command == "post") {
            ExpectWords(words, 2, "tap");
            if (words[1] != "tap") throw ScriptError{"post takes tap, not " + words[1]};
            // Reaches two listeners when the sharing view has not been opened before: the sharing
            // hint and the one that marks the view as opened.
            postSharingOpens_.OnNext({});
        } else if (command == "share") {
            Share(words);
        } else if (command == "shop") {
            ExpectWords(words, 2, "confirm|confirmclose|detail|detailclose|gaugetap");
            Shop(words[1]);
        } else if (command == "chat") {
            ExpectWords(words, 2, "open|voice|close");
            Chat(words[1]);
        } else if (command == "item") {
            // This and `share` take a varying number of words, so the check of the count is left
            // to the method.
            Item(words);
        } else if (HintsPostCreate::Handles(command)) {
            // Asked after the scene's own names, so one of those would win if the same name were
            // ever used in both places.
            postCreateHints_->Run(words);
        } else if (command == "finish") {
            finish_->Run(words);
        } else {
            throw ScriptError{"not a command of the hints scene: " + command};
        }
        // Catches overlays and texts that the command changed at once, without a frame.
        Scan();
    }

private:
    // ---- frames and lines

    void Frames(std::int64_t count) {
        // Scanning after each single frame, and not once at the end, gives every line the time of
        // the frame in which its change appeared.
        for (std::int64_t i = 0; i < count; ++i) {
            stage_.Frame();
            Scan();
        }
    }

    // Lets an opening finish; the frames it takes print as any other.
    template <class T>
    T* Await(Engine::Task<T*> opening, const std::string& what) {
        // The wait is bounded by Stage::OpeningFrames, so an opening that hangs ends the command
        // instead of the whole probe standing still.
        for (int i = 0; i < Stage::OpeningFrames && !opening.IsCompleted(); ++i) {
            stage_.Frame();
            Scan();
        }
        if (!opening.IsCompleted()) throw Engine::InvalidOperationException(what + " did not open");
        // Asking a faulted task for its result throws the failure it carries, which tells more
        // than the general message below.
        if (opening.IsFaulted()) opening.Result();
        T* view = opening.Result();
        if (!view) throw Engine::InvalidOperationException(what + " did not open");
        return view;
    }

    // The one way out for the scene's lines, which is why a single flag is enough to silence the
    // teardown. The stamp is game time, so it moves with the stage's frames and not with the wall
    // clock.
    void Say(const std::string& line) {
        if (quiet_) return;
        std::cout << "t=" << Fixed2(Engine::Time::timeAsDouble()) << ' ' << line << '\n';
    }

    // Finds the layer by ancestry, so it also works for an overlay nested deep below the layer's
    // canvas. A dash stands for an overlay that lies under none of the three.
    std::string LayerOf(TutorialOverlayPopup& overlay) {
        for (LayerType layer : {LayerType::Back, LayerType::Middle, LayerType::Front}) {
            Engine::RectTransform* canvas = stage_.Layers().GetCanvasTransform(layer);
            if (canvas && overlay.transform()->IsChildOf(canvas)) return Engine::Enums::ToString(layer);
        }
        return "-";
    }

    // The root canvas decides and not the nearest one, since the home and notification screens
    // carry canvases of their own. Null means that the canvas is drawn straight onto the screen or
    // that there is none, so no camera takes part in the conversion.
    static Engine::Camera* CameraOf(Engine::Transform* object) {
        Engine::Canvas* canvas = object->GetComponentInParent<Engine::Canvas>();
        Engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        return root && root->renderMode() != Engine::RenderMode::ScreenSpaceOverlay ? root->worldCamera() : nullptr;
    }

    // Measures the object's position, which for a rect is its pivot. Anchor and pop may sit on
    // different canvases, so they can be compared only after both have become screen points.
    static Engine::Vector2 ScreenPointOf(Engine::Transform* object) {
        return Engine::RectTransformUtility::WorldToScreenPoint(CameraOf(object), object->position());
    }

    // The stand-in anchor a pop sits on: the one it follows, else the one whose pivot it was put on.
    std::string AnchorName(BaseTutorialObject& pop) {
        // Tries the exact answer first, the rect that the pop says it follows. A question mark
        // means that it follows something outside the list, a dash that it follows nothing and no
        // pivot lies where it sits.
        std::vector<std::pair<std::string, Engine::RectTransform*>> anchors = Anchors();
        if (Engine::RectTransform* followed = pop.FollowedAnchor()) {
            for (const auto& [name, rect] : anchors)
                if (rect == followed) return name;
            return "?";
        }
        const Engine::Vector2 at = ScreenPointOf(pop.transform());
        // The first match in list order wins, so of two anchors at the same point the one added
        // earlier gives the name.
        for (const auto& [name, rect] : anchors) {
            if (!rect) continue;
            const Engine::Vector2 pivot = ScreenPointOf(rect);
            // Allows for rounding in the conversions, on each axis apart. With a pivot at (375,
            // 60) a pop at (376, 59) matches, while one at (377, 60) does not.
            if (std::abs(pivot.x - at.x) < 1.5f && std::abs(pivot.y - at.y) < 1.5f) return name;
        }
        return "-";
    }

    // Every anchor a hint may point at, by the name it prints with.
    std::vector<std::pair<std::string, Engine::RectTransform*>> Anchors() {
        // Built anew at each call because screens come and go between scans. A rect may be null;
        // AnchorName skips it when it compares positions.
        std::vector<std::pair<std::string, Engine::RectTransform*>> anchors;
        if (auto* header = currencyHeader_.Get()) anchors.emplace_back("currency", header->CurrencyRect());
        if (auto* detail = gachaDetail_.Get()) anchors.emplace_back("gauge", detail->BonusGaugeTutorialPopRect());
        if (auto* chat = chatView_.Get()) anchors.emplace_back("voice", chat->VoiceMessageTutorialRect());
        if (auto* item = itemDetail_ ? itemDetail_->Layer() : nullptr) anchors.emplace_back("wish", item->WishToggleRect());
        // OpenHome sets home_ and fills all the cells without a frame in between, so once home_
        // resolves, every Cell lookup below has an entry.
        if (HintsHomeScreen* home = home_.Get()) {
            anchors.emplace_back("create", home->create.Get());
            anchors.emplace_back("notice", home->notice.Get());
            anchors.emplace_back("profile", home->profile.Get());
            anchors.emplace_back("menu", home->menu.Get());
            // Hidden cells are included, so a pop left on a post that has been swiped away still
            // gets that post's name, such as post3.like.
            for (int post = 1; post <= FeedPosts; ++post)
                if (auto* cell = Cell(post)) anchors.emplace_back("post" + std::to_string(post) + ".like", cell->LikeTutorialPosRect());
        }
        if (auto* view = sharing_.Get()) {
            anchors.emplace_back("capture", view->ShareTutorialPopRect());
            anchors.emplace_back("itemlist", view->ItemListTutorialPopRect());
        }
        if (postCreateHints_)
            for (const auto& anchor : postCreateHints_->Anchors()) anchors.push_back(anchor);
        finish_->AddAnchors(anchors);
        return anchors;
    }

    // Compares the overlays now in the scene with what was printed before and reports the
    // differences. New overlays are numbered first, so the second loop already reports their
    // hidden state and pops in the same scan. Inactive objects are searched too, or a hidden
    // overlay could not be found.
    void Scan() {
        for (TutorialOverlayPopup* overlay : stage_.CanvasRoot()->GetComponentsInChildren<TutorialOverlayPopup>(true)) {
            // A new overlay may take the address of one destroyed before.
            const auto found = known_.find(overlay);
            if (found == known_.end() || found->second->screen.Get() != overlay) Watch(*overlay);
        }
        for (auto& watched : watched_) {
            TutorialOverlayPopup* overlay = watched->screen.Get();
            // A closing overlay may live on for some frames while it fades; nothing more is
            // reported about it after its close line.
            if (!overlay || watched->closed) continue;
            const bool hidden = !overlay->gameObject()->activeSelf();
            if (hidden != watched->hidden) {
                watched->hidden = hidden;
                Say((hidden ? "hide " : "show ") + std::to_string(watched->number));
            }
            // Runs for hidden overlays as well, so a text that changes meanwhile is printed at the
            // frame of the change.
            ScanPops(*watched, *overlay);
        }
    }

    void Watch(TutorialOverlayPopup& overlay) {
        auto watched = std::make_shared<WatchedOverlay>();
        // watched_ never shrinks, so numbers are not used twice even when overlays close: after
        // two overlays the next one is 3.
        watched->number = static_cast<int>(watched_.size()) + 1;
        watched->screen = &overlay;
        // Replaces the entry of a destroyed overlay that had the same address; the old record
        // lives on in watched_.
        known_[&overlay] = watched;
        watched_.push_back(watched);
        Say("open " + std::to_string(watched->number) + ' ' + LayerOf(overlay));
        // Shared by the two subscriptions below. It owns the record by shared pointer, so the
        // closed flag can be set even after the overlay itself has gone.
        const auto closing = [this, watched] {
            if (watched->closed) return;
            watched->closed = true;
            Say("close " + std::to_string(watched->number));
        };
        overlay.ClosingObservable()
            .Where([](bool starting) { return starting; })
            .Subscribe([closing](bool) { closing(); })
            .AddTo(overlaySubscriptions_);
        // Covers an overlay that is destroyed without announcing a close first. For one that did
        // announce it, the flag makes this second signal silent.
        overlay.OnDestroyAsObservable().Subscribe([closing](Unit) { closing(); }).AddTo(overlaySubscriptions_);
    }

    void ScanPops(WatchedOverlay& watched, TutorialOverlayPopup& overlay) {
        // Prints a pop when it is first seen and again each time its text differs from the one
        // last printed. The map's keys serve as identities and are never followed as pointers.
        const auto report = [&](Engine::Component* object, const std::string& field, bool tail) {
            if (!object) return;
            // A fixed object counts once it was set up (shown); a tail pop from its copy on.
            if (!tail && !object->gameObject()->activeSelf()) return;
            const std::string text = TextOfPop(*object);
            const auto found = watched.printed.find(object);
            if (found != watched.printed.end() && found->second == text) return;
            watched.printed[object] = text;
            auto* named = object->GetComponent<BaseTutorialObject>();
            // The template's name is preferred, since it tells which design was used; the field's
            // name stands in where the object has no tutorial component or an unnamed template.
            const std::string name = named && !named->TemplateName().empty() ? named->TemplateName() : field;
            const std::string anchor = named ? AnchorName(*named) : "-";
            Say("pop " + std::to_string(watched.number) + ' ' + name + ' ' + anchor + ' ' + Escaped(text));
        };
        report(overlay.centerPop.Get(), "centerPop", false);
        report(overlay.topPop.Get(), "topPop", false);
        report(overlay.shopPopObject.Get(), "shopPopObject", false);
        report(overlay.toastPop.Get(), "toastPop", false);
        for (const auto& [panel, name] : {std::pair{overlay.coordDescriptionPop.Get(), "coordDescriptionPop"},
                                          std::pair{overlay.multiCoordDescriptionPop.Get(), "multiCoordDescriptionPop"}}) {
            // These panels are plain objects with no single text to compare, so presence in the
            // map alone decides and each prints once, at the first scan that finds it active.
            if (!panel || !panel->activeSelf() || watched.printed.contains(panel)) continue;
            watched.printed[panel] = "";
            Say("pop " + std::to_string(watched.number) + ' ' + name + " - ");
        }
        for (TutorialPopObject* pop : overlay.GetComponentsInChildren<TutorialPopObject>(true)) {
            // Both were handled above under the rule for fixed objects. Taken as tail pops, they
            // would print even before they were set up.
            if (pop == overlay.centerPop.Get() || pop == overlay.topPop.Get()) continue;
            report(pop, "tailPop", true);
        }
    }

    // ---- the home feed

    static constexpr int FeedPosts = 30;

    void OpenHome() {
        // home_ stays null during the opening, so the scans that run in this wait do not ask for
        // cells that have yet to be made.
        home_ = Await(stage_.Layers().AddAsync<HintsHomeScreen>(LayerType::Back, HomeKindOfHints), "the home");
        for (int post = 1; post <= FeedPosts; ++post) {
            Tamsine::UI::PostRelationGroupItem* cell =
                Engine::Template<Tamsine::UI::PostRelationGroupItem>::Load(Tamsine::UI::PostRelationGroupItem::TemplatePath)
                    .Instantiate(home_->feed.Get());
            // Matches feedIndex_, which starts at 0 and so stands for post 1.
            cell->gameObject()->SetActive(post == 1);
            cells_.emplace_back(cell);
        }
        // The header above the feed's cells.
        home_->header->SetAsLastSibling();
        // The menu button is the header's sibling, not its child, and lies on the same spot, so it
        // has to be raised second or the bar would cover it.
        home_->menu->SetAsLastSibling();
    }

    int PostOf(const std::string& word) const {
        // Posts are counted from 1: for `post7` the part after the four letters is 7, and numbers
        // outside 1 to 30 are left to ParseInteger to refuse.
        if (!word.starts_with("post")) throw ScriptError{"a post is post1 to post" + std::to_string(FeedPosts) + ", not " + word};
        return static_cast<int>(ParseInteger(word.substr(4), "POST", 1, FeedPosts));
    }

    // Turns the script's count from 1 into the vector's count from 0, so post 1 is entry 0. A
    // number outside the feed throws from at(); a cell that has been destroyed gives null.
    Tamsine::UI::PostRelationGroupItem* Cell(int post) const { return cells_.at(static_cast<std::size_t>(post - 1)).Get(); }

    // The feed shows one post at a time.
    void ShowCell(int post) {
        for (int i = 1; i <= FeedPosts; ++i)
            if (auto* cell = Cell(i)) cell->gameObject()->SetActive(i == post);
    }

    void Swipe() {
        // The index counts from 0 and posts from 1, so the first swipe sets the index to 1 and
        // shows post 2. From index 29, which is post 30, the next value would be 30 and the line
        // is refused before anything has changed.
        const int next = feedIndex_.Value() + 1;
        if (next >= FeedPosts) throw ScriptError{"the feed holds " + std::to_string(FeedPosts) + " posts"};
        // Shown first, then counted, then announced: index listeners find the new cell already
        // active, and listeners for the current cell find the index already moved.
        ShowCell(next + 1);
        feedIndex_.SetValue(next);
        currentCells_.OnNext(Cell(next + 1));
    }

    // What the home scene wires at load, in its order.
    void Load() {
        // A second run would subscribe everything twice and count each swipe and like double.
        if (loaded_) throw ScriptError{"the home has loaded already"};
        loaded_ = true;
        using Presenter = Tamsine::Tutorial::PostViewTutorialPresenter;
        Tamsine::Tutorial::PostViewTutorialModel& viewModel = bundle_.PostViewModel();
        Tamsine::Tutorial::PostCreateTutorialModel& createModel = bundle_.PostCreateModel();
        // The step numbers below follow the order of the wiring. Each step is skipped when the
        // record says that it is done, so a user with a finished record gets just the like counter
        // at the end.
        Presenter* viewTutorial = postView_.get();
        Engine::CompositeDisposable& keep = feedWiring_;

        // A reactive property gives its present value on subscription. After three swipes a new
        // subscriber gets 3 at once, while swipes, which skips that first value, starts with 4 at
        // the next swipe.
        const Engine::Rx::Observable<std::int32_t> index = feedIndex_.AsObservable();
        const Engine::Rx::Observable<std::int32_t> swipes = index.Skip(1);
        // Unlike swipes, this includes the present value, so a step built on it can begin at load
        // without waiting for a swipe.
        const Presenter::Units steps = index.AsUnitObservable();
        const Presenter::TabChanges tabChanges = tabChanges_.AsObservable();
        // Every post of the stand-in feed has an owner.
        const Presenter::CurrentCell cells = currentCells_.AsObservable();
        const Presenter::Units likes = likes_.AsUnitObservable();
        // Nothing keeps the subject, so this stream never gives a value.
        const Presenter::Units ownerless = Engine::Rx::Subject<Unit>().AsObservable();

        // Swipe counting, subscribed first: a swipe is counted before the tutorials see it, so a
        // hint waiting for more than 4 opens at the fifth.
        if (!viewModel.IsOpenSubMenu())
            keep.Add(steps.Skip(1)
                         .TakeWhile([&viewModel](Unit) { return !viewModel.IsOpenSubMenu(); })
                         .Subscribe([this, &viewModel, &createModel](Unit) {
                             // The first swipe goes by the two tests below. After it, counting
                             // pauses until the create button has been used once and then until
                             // one like is counted, so the later hints cannot come due while an
                             // earlier step is open.
                             const bool swiped = viewModel.IsSwipePostFirst();
                             if (swiped && !createModel.IsClickCreateButtonPostOnce()) return;
                             if (swiped && viewModel.GetLikeCount() < 1) return;
                             // While the profile hint is up a swipe does not count either.
                             // postView_ is tested because the subscription holds this and not the
                             // presenter.
                             if (postView_ && postView_->HasProfileTutorialLayer()) return;
                             viewModel.IncrementPostSwipeCount();
                         }));
        // 1.
        if (!viewModel.IsSwipePostFirst()) viewTutorial->ShowPostSwipeTutorial(swipes, tabChanges).Forget();
        // 2.
        if (!createModel.IsClickCreateButtonPostOnce()) postCreate_->SetupPostCreateTutorial(swipes.AsUnitObservable(), home_->create.Get());
        // 3.
        if (!viewModel.IsRewardActivitySelected()) {
            // Fires on the feed's steps once the create button has been used, and also at the
            // moment the post menu opens, so the notification hint need not wait for another
            // swipe.
            const Presenter::Units createdSteps =
                steps.Where([&createModel](Unit) { return createModel.IsClickCreateButtonPostOnce(); })
                    .Merge(createModel.OpenPostCreateMenuObservable());
            viewTutorial->SetupNotificationTutorial(*activity_, home_->notice.Get(), noticeOpens_.AsObservable(),
                                                    createdSteps, createModel.IsClickCreateButtonPostOnce());
            // TakeWhile ends the subscription for good once a reward row has been selected; Where
            // merely skips openings that the model has not yet taken note of.
            keep.Add(noticeOpens_.TakeWhile([&viewModel](NotificationTopView*) {
                                     return !viewModel.IsRewardActivitySelected();
                                 })
                         .Where([&viewModel](NotificationTopView*) { return viewModel.IsOpenNoticeView(); })
                         .Subscribe([this](NotificationTopView* view) {
                             if (postView_) postView_->ShowActivityRewardTutorial(*activity_, view).Forget();
                         }));
            keep.Add(noticeOpens_.TakeWhile([&viewModel](NotificationTopView*) {
                                     return !viewModel.IsRewardActivitySelected();
                                 })
                         .Subscribe([this, cells, likes, tabChanges](NotificationTopView*) {
                             // Depends on Notice having stored the screen before it sends this
                             // signal; otherwise the test would see the previous screen or none.
                             if (!notice_ || notice_->Closed()) return;
                             // Take(1) ties the step to the closing of this one screen, so each
                             // opening leads to one attempt at the like hint.
                             feedWiring_.Add(noticeClosed_.Take(1).Subscribe([this, cells, likes, tabChanges](Unit) {
                                 LikeStepAfterNotice(cells, likes, tabChanges);
                             }));
                         }));
        }
        // 4.
        if (viewModel.GetLikeCount() < 1)
            viewTutorial->SetupLikeTutorial(cells, likes, [this] {
                // The home header comes to the front of its layer.
                if (HintsHomeScreen* home = home_.Get()) {
                    // Same pair and order as in OpenHome: the header first, then the menu button
                    // that lies on it.
                    home->header->SetAsLastSibling();
                    home->menu->SetAsLastSibling();
                }
            }, tabChanges, index);
        // 5.
        if (!viewModel.IsOpenProfileView())
            viewTutorial->SetupOpenProfileTutorial(index, selfProfileOpened_.AsObservable(), home_->profile.Get());
        // 6.
        if (!viewModel.IsOpenSharingViewOnce()) {
            // Set up ahead of the marking below, so the hint is in place before the model can
            // learn of a tap.
            viewTutorial->SetupPostSharingTutorial(swipes.AsUnitObservable(), postSharingOpens_.AsObservable(), ownerless);
            keep.Add(postSharingOpens_.Subscribe([&viewModel](Unit) { viewModel.SetOpenSharingView(); }));
        }
        // 7.
        if (!viewModel.IsOpenSubMenu()) {
            // Held back until the profile view has been opened, which makes this the last hint of
            // the chain. The present value passes too, so a record with that step done can start
            // it at load.
            viewTutorial->SetupSubMenuTutorial(
                steps.Where([&viewModel](Unit) { return viewModel.IsOpenProfileView(); }),
                uiEvents_.Where([](Tamsine::Home::UiEvent e) { return e == Tamsine::Home::UiEvent::OpenMenu; })
                    .AsUnitObservable(),
                home_->menu.Get());
        }
        // Like counting: every like on the feed once the first swipe was counted.
        keep.Add(likes_.Subscribe([&viewModel](int) {
            // Likes given before the first swipe was counted are dropped and not caught up later.
            // This is subscribed last, so the hints wired above hear of a like before the count
            // changes.
            if (viewModel.IsSwipePostFirst()) viewModel.LikePost();
        }));
    }

    // After the notification screen has closed with the reward step over: the like hint on the
    // post on screen once the feed draws again.
    void LikeStepAfterNotice(Tamsine::Tutorial::PostViewTutorialPresenter::CurrentCell cells,
                             Tamsine::Tutorial::PostViewTutorialPresenter::Units likes,
                             Tamsine::Tutorial::PostViewTutorialPresenter::TabChanges tabChanges) {
        // The screen can also be closed without a reward row having been opened; then the reward
        // step is still pending and the like hint has to wait for another closing.
        if (!bundle_.PostViewModel().IsRewardActivitySelected()) return;
        HintsHomeScreen* home = home_.Get();
        // The index counts from 0, hence the one added to get the post on screen.
        Tamsine::UI::PostRelationGroupItem* cell = Cell(feedIndex_.Value() + 1);
        if (!home || !cell) return;
        // Passes the flag along with the bare this, as the wait may outlast the scene; the streams
        // are moved into the coroutine, which keeps them for as long as it runs.
        ShowLikeWhenDrawn(alive_, this, Engine::ObjectRef<Engine::Canvas>(home->GetCanvas()), cell, std::move(cells),
                          std::move(likes), std::move(tabChanges))
            .Forget();
    }

    static Engine::Task<void> ShowLikeWhenDrawn(std::shared_ptr<bool> alive, HintsScene* self,
                                                Engine::ObjectRef<Engine::Canvas> canvas,
                                                Tamsine::UI::PostRelationGroupItem* cell,
                                                Tamsine::Tutorial::PostViewTutorialPresenter::CurrentCell cells,
                                                Tamsine::Tutorial::PostViewTutorialPresenter::Units likes,
                                                Tamsine::Tutorial::PostViewTutorialPresenter::TabChanges tabChanges) {
        // The screen above has stopped the feed's canvas from drawing, and the hint would point at
        // an undrawn post if it came before the canvas is enabled again. Without a canvas there is
        // nothing to wait for and the hint follows at once.
        if (Engine::Canvas* waited = canvas.Get()) {
            const Engine::CancellationToken destroyed = waited->GetCancellationTokenOnDestroy();
            bool cancelled = false;
            try {
                Engine::Task<void> waiting = Engine::Tasks::WaitUntil([canvas] { return canvas && canvas->enabled(); }, destroyed);
                co_await waiting;
            } catch (const Engine::OperationCanceledException&) {
                // The canvas was destroyed during the wait, so there is no feed left to put a hint
                // on.
                cancelled = true;
            }
            if (cancelled) co_return;
        }
        // The flag comes first because self may be read only while the scene lives. The presenter
        // is tested as well, since it is created and reset apart from the scene.
        if (!*alive || !self->postView_) co_return;
        Engine::Task<void> showing = self->postView_->ShowLikeTutorial(cells, cell, likes, tabChanges);
        co_await showing;
    }

    // The footer's create button: the new-post menu opens, and the presenter counts that as the
    // button's tap in the post-creation model.
    void CreateButton() { postCreate_->OnOpenPostCreateMenu(); }

    void Notice(const std::string& what) {
        if (what == "open") {
            if (notice_ && !notice_->Closed()) throw ScriptError{"the notification screen is open"};
            HintsNoticeScreen* screen =
                Await(stage_.Layers().AddAsync<HintsNoticeScreen>(LayerType::Back, NoticeKindOfHints), "the notification screen");
            // Stored before the signal below, since a handler wired by `load` reads notice_ during
            // that call.
            notice_ = screen;
            // Its close has finished when it is gone.
            feedWiring_.Add(screen->OnDestroyAsObservable().Take(1).Subscribe([this](Unit) { noticeClosed_.OnNext({}); }));
            noticeOpens_.OnNext(screen->view.Get());
        } else if (what == "close") {
            HintsNoticeScreen* screen = notice_.Get();
            if (!screen || screen->Closed()) throw ScriptError{"the notification screen is not open"};
            // Just begins the close; noticeClosed_ follows in a later frame, when the object is
            // destroyed.
            screen->Close(false);
        } else {
            throw ScriptError{"notice takes open or close, not " + what};
        }
    }

    void Activity(const std::string& what, const std::string& kind) {
        using Rows = std::vector<Tamsine::Notification::ActivityModel::Record>;
        // Loading needs no open screen, because the rows go to the activity model and not to the
        // view.
        if (what == "load") {
            // A follow notice first, as most lists start.
            Rows rows{std::make_shared<Brivel::AsyncScrollListView::AsyncListItemData>(1)};
            if (kind == "challenge")
                rows.push_back(std::make_shared<Tamsine::UI::Notification::ActivityListChallengeItem::Data>(
                    2, "チャレンジを達成しました", Tamsine::Challenge::ChallengeTab::Post));
            else if (kind == "achievement")
                rows.push_back(std::make_shared<Tamsine::UI::Notification::ActivityListAchievementItem::Data>(2));
            else if (kind != "none")
                throw ScriptError{"activity load takes challenge, achievement or none, not " + kind};
            // Reached only after the kind has been accepted, so a mistyped line leaves the earlier
            // rows as they were. With `none` the list holds the first row alone.
            activity_->LoadWith(std::move(rows));
        } else if (what == "open") {
            HintsNoticeScreen* screen = notice_.Get();
            if (!screen || screen->Closed()) throw ScriptError{"the notification screen is not open"};
            Tamsine::UI::Notification::ActivityListContent* list = screen->view->ActivityList();
            // Calls the list's own entry points, so whatever listens to the list reacts without a
            // row having to be built and clicked.
            if (kind == "challenge") list->OpenChallenge(Tamsine::Challenge::ChallengeTab::Post);
            else if (kind == "achievement") list->OpenAchievement();
            else throw ScriptError{"activity open takes challenge or achievement, not " + kind};
        } else {
            throw ScriptError{"activity takes load or open, not " + what};
        }
    }

    void Share(const std::vector<std::string>& words) {
        ExpectAtLeast(words, 2, "open [shop]|capture|itemlist|close");
        const std::string& what = words[1];
        if (what == "open") {
            // Leaves two forms, no third word or `shop`, so that further down the word count alone
            // tells whether it is a shop post.
            if (words.size() > 3 || (words.size() == 3 && words[2] != "shop"))
                throw ScriptError{"share open takes nothing or shop"};
            if (sharing_ && !sharing_->Closed()) throw ScriptError{"a sharing view is open"};
            auto* view = Await(stage_.Layers().AddAsync<Tamsine::UI::PostSharing::PostSharingView>(
                                   LayerType::Back, SubLayerType::PostSharingView),
                               "the sharing view");
            view->SetIsShopPost(words.size() == 3);
            sharing_ = view;
            // Drops the capture subscription of an earlier view, so a picture taken now cannot ask
            // for that view's hint. Clear leaves the composite open for the subscription added
            // below, which Dispose would not.
            sharingWiring_.Clear();
            if (!postView_) return;
            postView_->ShowPostSharingTutorial(view).Forget();
            // Once more after the first picture or video is taken, while the capture step is open.
            if (!bundle_.PostViewModel().IsClickShareButtonOnce()) {
                Engine::ObjectRef<Tamsine::UI::PostSharing::PostSharingView> ref(view);
                // The hint is asked for a second time after the first capture, and not again after
                // later ones. The view is held by reference because it may close before any
                // picture is taken.
                sharingWiring_.Add(captured_.Take(1).Subscribe([this, ref](Unit) {
                    if (auto* open = ref.Get(); open && !open->Closed() && postView_)
                        postView_->ShowPostSharingTutorial(open).Forget();
                }));
            }
            return;
        }
        ExpectWords(words, 2, what + " alone");
        auto* view = sharing_.Get();
        if (!view || view->Closed()) throw ScriptError{"no sharing view is open"};
        if (what == "capture") {
            // The button's own handlers run to their end before the capture is announced, so the
            // follow-up hint sees the state that the click left behind.
            ClickOfHints(view->takeImageButton.Get());
            // The sharing presenter's picture is taken.
            captured_.OnNext({});
        } else if (what == "itemlist") {
            ClickOfHints(view->itemListButton.Get());
        } else if (what == "close") {
            view->Close(false);
        } else {
            throw ScriptError{"share takes open [shop], capture, itemlist or close, not " + what};
        }
    }

    // ---- the shop: the confirmation with its header, and the detail with its gauge

    void WireShop() {
        // Only the first draw confirmation of the home scene's life gets the shop tutorial.
        wiring_.Add(openSpinConfirm_.Take(1).Subscribe(
            [this](const std::pair<Tamsine::UI::ShopSpinConfirmView*, Tamsine::UI::CurrencyHeader*>& opened) {
                // Both views come as one pair, since the tutorial needs the confirmation and its
                // currency header together.
                if (shop_) shop_->SetupShopTutorial(opened.first, opened.second).Forget();
            }));
        // No Take here: the presenter is asked at every opening of a detail and decides for itself
        // whether a hint is due.
        wiring_.Add(openShopDetail_.Subscribe([this](Tamsine::UI::GachaDetailView* view) {
            if (shop_) shop_->SetupSpinBonusTutorial(view);
        }));
    }

    void Shop(const std::string& what) {
        Tamsine::LayerHandler& layers = stage_.Layers();
        if (what == "confirm") {
            if (spinConfirm_ && !spinConfirm_->Closed()) throw ScriptError{"a draw confirmation is open"};
            // The header is opened and filled first, because the signal at the end hands both
            // views to the tutorial.
            auto* header = Await(layers.AddOverlappingAsync<Tamsine::UI::CurrencyHeader>(LayerType::Middle,
                                                                                        SubLayerType::CurrencyHeader),
                                 "the currency header");
            header->Setup(diamonds_, tickets_,
                          Tamsine::UI::CurrencyItem::Option::PrimaryCoin | Tamsine::UI::CurrencyItem::Option::Ticket);
            // Stored before the confirmation is awaited, so that the anchor `currency` can already
            // be named in the frames which that wait runs.
            currencyHeader_ = header;
            auto* confirm = Await(layers.AddFirstAsync<Tamsine::UI::ShopSpinConfirmView>(LayerType::Middle,
                                                                                        SubLayerType::ShopSpinConfirmView),
                                  "the draw confirmation");
            spinConfirm_ = confirm;
            openSpinConfirm_.OnNext({confirm, header});
        } else if (what == "confirmclose") {
            auto* confirm = spinConfirm_.Get();
            if (!confirm || confirm->Closed()) throw ScriptError{"no draw confirmation is open"};
            confirm->Close(false);
            // The header was opened as a view of its own, so this line closes it as well.
            if (auto* header = currencyHeader_.Get()) header->Close(false);
        } else if (what == "detail") {
            if (gachaDetail_ && !gachaDetail_->Closed()) throw ScriptError{"a shop detail is open"};
            pb::ShopDetail shop;
            shop.set_shop_id("hint-shop");
            shop.set_shop_type(pb::GACHA);
            shop.set_shop_name("ヒントのガチャ");
            // On sale from one day before the clock's start to 400 days after it. One `advance`
            // line covers at most 100,000 s, a little over a day, so scripts stay well inside the
            // period.
            shop.set_start_time(ServerStartMs - DayMs);
            shop.set_end_time(ServerStartMs + 400 * DayMs);
            pb::ShopSpinGauge* gauge = shop.mutable_spin_gauge();
            gauge->set_is_enable(true);
            // Partly filled, at 35 of 100, and enabled, so the detail has a gauge for the hint to
            // point at.
            gauge->set_current_count(35);
            gauge->set_max_count(100);
            // Held in a member so the data stays while the view shows it. It is built on the
            // scene's inventory, wishes, items and banned list, which are members too.
            detailData_ = std::make_shared<Tamsine::ItemShop::DetailData>("hint-post", shop, *inventory_, *wishes_, items_,
                                                                          bannedGifs_, std::make_shared<HintsLike>(), 0, 0);
            auto* view = Await(layers.AddAsync<Tamsine::UI::GachaDetailView>(LayerType::Middle, SubLayerType::GachaDetailView),
                               "the shop detail");
            view->Setup(detailData_, {}, ownedCount_, [](const std::string&, bool) {}, wishFailed_);
            // Stored before the signal, so that the pop set up in response finds the anchor
            // `gauge` at the next scan.
            gachaDetail_ = view;
            openShopDetail_.OnNext(view);
        } else if (what == "detailclose" || what == "gaugetap") {
            auto* view = gachaDetail_.Get();
            if (!view || view->Closed()) throw ScriptError{"no shop detail is open"};
            if (what == "detailclose") view->Close(false);
            else ClickOfHints(view->bonusGaugeButton.Get());
        } else {
            throw ScriptError{"shop takes confirm, confirmclose, detail, detailclose or gaugetap, not " + what};
        }
    }

    // ---- the chat: the voice button of a partner who may not receive voice messages

    // As the chat presenter at each opening of a room: one voice hint at most every 3 s of taps.
    void WireChat() {
        // Drops the earlier room's subscription and, with the new subject, its throttle too, so
        // the first tap in a newly opened chat counts at once.
        chatWiring_.Clear();
        voiceDisabled_ = std::make_shared<Engine::Rx::Subject<Unit>>();
        // The first tap passes and opens the interval, and taps inside it are dropped, not
        // delayed: of taps at 0, 1 and 2.9 s one hint comes, and a tap at 3.1 s brings the next.
        // The game clock is used, so the interval passes with the stage's frames.
        chatWiring_.Add(
            voiceDisabled_->AsObservable()
                .ThrottleFirst(Tamsine::NativeChat::Presenter::VoiceTipIntervalSeconds, Engine::Clock::Game)
                .Subscribe([this](Unit) {
                    if (auto* view = chatView_.Get(); view && chat_)
                        chat_->ShowVoiceMessageTutorial(view, Tamsine::NativeChat::Presenter::VoiceTipSeconds).Forget();
                }));
    }

    void Chat(const std::string& what) {
        if (what == "open") {
            if (chatView_ && !chatView_->Closed()) throw ScriptError{"a chat is open"};
            chatView_ = Await(stage_.Layers().AddFirstAsync<Tamsine::UI::Chat::NativeChatView>(LayerType::Middle,
                                                                                            SubLayerType::NativeChatView),
                              "the chat");
            // Wired when the view is open; `voice` requires an open view, so voiceDisabled_ is
            // never null when that line uses it.
            WireChat();
        } else if (what == "voice" || what == "close") {
            auto* view = chatView_.Get();
            if (!view || view->Closed()) throw ScriptError{"no chat is open"};
            if (what == "voice") voiceDisabled_->OnNext({});
            else view->Close(false);
        } else {
            throw ScriptError{"chat takes open, voice or close, not " + what};
        }
    }

    // ---- the item detail with its wish toggle

    void Item(const std::vector<std::string>& words) {
        ExpectAtLeast(words, 2, "open [hiddenwish]|wish|close");
        const std::string& what = words[1];
        if (what == "open") {
            if (words.size() > 3 || (words.size() == 3 && words[2] != "hiddenwish"))
                throw ScriptError{"item open takes nothing or hiddenwish"};
            // The check above leaves `hiddenwish` as the one possible third word, so the count
            // tells which item to show.
            const bool hidden = words.size() == 3;
            Tamsine::ItemDetail::ItemDetailService::ItemDetailData data;
            data.masterData = items_.GetOrDefault(hidden ? NoWishItem : WishItem);
            // The home asks for the wish tutorial.
            Await(itemDetail_->OpenAsync(std::move(data), false, true), "the item detail");
            return;
        }
        ExpectWords(words, 2, what + " alone");
        // The service owns the view and is asked for it each time, so no second reference has to
        // be kept in step here.
        Tamsine::UI::ItemDetailView* view = itemDetail_->Layer();
        if (!view || view->Closed()) throw ScriptError{"no item detail is open"};
        if (what == "wish") {
            ClickOfHints(view->wishToggle.Get());
        } else if (what == "close") {
            view->Close(false);
        } else {
            throw ScriptError{"item takes open [hiddenwish], wish or close, not " + what};
        }
    }

    // ---- disposal

    void Dispose() {
        // Ends the presenters but destroys none of them, nor any screen: later lines still run and
        // show what a disposed tutorial does. The tests for null keep this independent of which
        // parts exist.
        if (postView_) postView_->Dispose();
        if (postCreate_) postCreate_->Dispose();
        if (postCreateHints_) postCreateHints_->Dispose();
        if (shop_) shop_->Dispose();
        if (chat_) chat_->Dispose();
        // Reaches past the service to its tutorial alone, so the item detail itself goes on
        // working; the destructor is what disposes the whole service.
        if (itemDetail_) itemDetail_->TutorialPresenter().Dispose();
    }

    // Members are destroyed from the bottom up, so the stage, declared first, outlives everything
    // below that was built on its layers.
    Stage stage_;
    std::shared_ptr<Tamsine::PushAnalyticsCore> analytics_;
    std::string user_;
    // Declared ahead of bundle_ and userActivity_, which take accessors from it while the members
    // are being initialised.
    Tamsine::SaveData::LocalDbAccessor db_;
    Tamsine::Tutorial::Model bundle_;
    Tools::ProbeItemMaster items_;
    HintsThemeMaster themes_;
    HintsBannedGifs bannedGifs_;
    std::unique_ptr<Tamsine::UserWishModel> wishes_;
    std::unique_ptr<Tamsine::UserInventoryModel> inventory_;

    std::unique_ptr<Tamsine::Tutorial::ShopTutorialPresenter> shop_;
    std::unique_ptr<Tamsine::Tutorial::ChatTutorialPresenter> chat_;
    std::unique_ptr<Tamsine::ItemDetail::ItemDetailService> itemDetail_;

    Engine::Rx::Subject<std::pair<Tamsine::UI::ShopSpinConfirmView*, Tamsine::UI::CurrencyHeader*>> openSpinConfirm_;
    Engine::Rx::Subject<Tamsine::UI::GachaDetailView*> openShopDetail_;
    Engine::ObjectRef<Tamsine::UI::ShopSpinConfirmView> spinConfirm_;
    Engine::ObjectRef<Tamsine::UI::CurrencyHeader> currencyHeader_;
    Engine::ObjectRef<Tamsine::UI::GachaDetailView> gachaDetail_;
    // Replaced at each `shop detail` line, after the check that the earlier view has closed.
    std::shared_ptr<Tamsine::ItemShop::DetailData> detailData_;
    // Fixed starting amounts for the currency header; no line of the scene changes them, so the
    // header's figures stay the same through a run.
    Engine::Rx::ReactiveProperty<Engine::Decimal> diamonds_{Engine::Decimal(1200)};
    Engine::Rx::ReactiveProperty<std::int32_t> tickets_{3};
    // This and wishFailed_ are needed to set up the detail view; the scene itself sends nothing on
    // them.
    Engine::Rx::Subject<std::int32_t> ownedCount_;
    Engine::Rx::Subject<std::string> wishFailed_;

    // Null until the first chat opens, then a new subject for each chat.
    std::shared_ptr<Engine::Rx::Subject<Unit>> voiceDisabled_;
    Engine::CompositeDisposable chatWiring_;
    Engine::ObjectRef<Tamsine::UI::Chat::NativeChatView> chatView_;

    Tamsine::TemporaryData temporary_;
    Tamsine::User::UserActivityModel userActivity_{db_.ActivityTimestampAccessor()};
    // Built without clients, as no follow request is to leave the probe.
    Tamsine::UserFollowModel follow_{{}, {}};
    std::unique_ptr<HintsActivityModel> activity_;
    std::unique_ptr<Tamsine::Tutorial::PostViewTutorialPresenter> postView_;
    std::unique_ptr<Tamsine::Tutorial::PostCreateTutorialPresenter> postCreate_;
    // The new-post menus, the choice view and the item list.
    std::unique_ptr<HintsPostCreate> postCreateHints_;
    std::unique_ptr<FinishHints> finish_;
    Engine::ObjectRef<HintsHomeScreen> home_;
    std::vector<Engine::ObjectRef<Tamsine::UI::PostRelationGroupItem>> cells_;
    // Counts from 0, while script lines and Cell count from 1. Being a reactive property, it also
    // tells late subscribers where the feed stands.
    Engine::Rx::ReactiveProperty<std::int32_t> feedIndex_{0};
    Engine::Rx::Subject<Tamsine::UI::PostRelationGroupItem*> currentCells_;
    Engine::Rx::Subject<int> likes_;
    Engine::Rx::Subject<Tamsine::Home::UiEvent> tabChanges_;
    Engine::Rx::Subject<Tamsine::Home::UiEvent> uiEvents_;
    Engine::Rx::Subject<Unit> selfProfileOpened_;
    Engine::Rx::Subject<Unit> postSharingOpens_;
    Engine::Rx::Subject<NotificationTopView*> noticeOpens_;
    // Sent when the notification screen has been destroyed, not when its close begins.
    Engine::Rx::Subject<Unit> noticeClosed_;
    Engine::ObjectRef<HintsNoticeScreen> notice_;
    Engine::ObjectRef<Tamsine::UI::PostSharing::PostSharingView> sharing_;
    Engine::Rx::Subject<Unit> captured_;
    Engine::CompositeDisposable sharingWiring_;
    Engine::CompositeDisposable feedWiring_;
    bool loaded_ = false;
    // Shared with the coroutines that may still be waiting when the scene goes; they own the flag
    // together with it and can read it afterwards.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    // Finds a record by the overlay's address, which may be used again after a destruction, so
    // Scan also compares the record's own reference. watched_ keeps every record in the order of
    // opening.
    std::map<const TutorialOverlayPopup*, std::shared_ptr<WatchedOverlay>> known_;
    std::vector<std::shared_ptr<WatchedOverlay>> watched_;
    Engine::CompositeDisposable overlaySubscriptions_;
    Engine::CompositeDisposable wiring_;
    // Set at the very start of the destructor and never cleared.
    bool quiet_ = false;
};

}  // namespace

std::unique_ptr<Scene> MakeHintsScene(const std::string& user, const std::vector<std::string>& options) {
    // Names the first unwanted option in the message; the scene is not built, so a refused call
    // leaves no process-wide state behind.
    if (!options.empty()) throw ScriptError{"the hints scene takes no options: " + options[0]};
    return std::make_unique<HintsScene>(user);
}

}  // namespace TutorialProbe
