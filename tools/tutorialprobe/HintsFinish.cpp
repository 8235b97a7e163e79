// The finish screen of the hints scene: the outfit scene's post-creation presenter over the real
// finish screen (its avatars placed through the screen's own movers), the real avatar list and the
// real post dialog, wired as the finish controller wires it for a solo post.
#include "tools/tutorialprobe/HintsFinish.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/avatar/AvatarInfo.h"
#include "app/coord/UiEvent.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/avatar/AvatarScreenTemplates.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/coord/CoordPostDialog.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Guid.h"
#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ui/LayoutGroup.h"
#include "tools/tutorialprobe/Script.h"
#include "tools/tutorialprobe/Stage.h"

namespace TutorialProbe {

namespace {

using Tamsine::Dragger;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::CoordConfirm;
using Tamsine::UI::CoordPostDialog;
using Tamsine::UI::Avatar::AvatarSelectListView;
using Unit = Engine::Rx::Unit;

// The user's two avatars; the first is the one the editor was on.
constexpr std::int64_t FirstAvatarOfFinish = 41;
// Open places these in this order and the avatar list offers them in the same order, so list index
// 0 is 41 and index 1 is 42.
constexpr std::int64_t SecondAvatarOfFinish = 42;

// A left click, as the event system delivers it; a button not on screen takes none.
void ClickOfFinish(Engine::Button* button, const std::string& what) {
    // A null button is refused with the same error as a hidden one, so callers can pass on a
    // failed lookup without testing it first.
    if (!button || !button->gameObject()->activeInHierarchy())
        throw ScriptError{what + " is not on the finish screen now"};
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    // The flag belongs to the class, not to this button. It is cleared first so that a value left
    // by an earlier click does not carry over into this one.
    Tamsine::UI::ExButton::SetAnyProcess(false);
    button->OnPointerClick(data);
}

}  // namespace

// Everything the finish commands share between calls. The layer handler and the presenter are
// borrowed and must outlive it. The list's handlers capture its address, so it has to stay where
// it was created; FinishHints holds it by unique_ptr.
struct FinishHints::State {
    Tamsine::LayerHandler& layers;
    // The outfit scene's, shared with its item list.
    Tamsine::Tutorial::PostCreateTutorialPresenter* presenter;
    std::function<void()> frame;

    // Null before the first opening, and a view that has closed may still be reachable through it,
    // so users test both the pointer and Closed().
    Engine::ObjectRef<CoordConfirm> screen;
    // The two trial flags are set by Open and read by later commands: this one decides whether the
    // post dialog gets its hint, secondTrial whether the post button is gated and the avatar list
    // gets one.
    bool initialTrial = false;
    bool secondTrial = false;
    // The user's avatars in the picture, in the order they were placed.
    std::vector<std::int64_t> shown;
    // Parallel to shown: Place appends to both and Open clears both, so movers[i] belongs to
    // avatar shown[i].
    std::vector<Engine::ObjectRef<Dragger>> movers;
    // Tells the presenter that an avatar joined the picture. It outlives a single screen; each
    // Open hands the same subject's observable to the presenter.
    Engine::Rx::Subject<Unit> addShowAvatar;
    Engine::CompositeDisposable screenWiring;
    // Texts added since the screen opened, by either decolist or text add. AddText uses it to
    // number and place the next one.
    int decoCount = 0;

    Engine::ObjectRef<AvatarSelectListView> list;
    // Read by index from the list's item callback, so the order here is the order of the cells.
    std::vector<std::shared_ptr<Tamsine::AvatarInfo>> avatarRecords;
    // Appended at each opening of the list and not cleared with the records, so the name
    // properties given to earlier records stay alive.
    std::vector<std::shared_ptr<Engine::Rx::ReactiveProperty<std::string>>> avatarNames;
    Engine::CompositeDisposable listWiring;

    Engine::ObjectRef<CoordPostDialog> dialog;

    State(Tamsine::LayerHandler& layers, Tamsine::Tutorial::PostCreateTutorialPresenter& presenter,
          std::function<void()> frame)
        : layers(layers), presenter(&presenter), frame(std::move(frame)) {}

    // Runs frames until the opening ends, since nothing else advances the app while a command
    // executes. Completion is tested before each frame, so an opening that is already done costs
    // none. An opening that outlasts OpeningFrames and one that yields null are reported alike.
    template <class T>
    T* Await(Engine::Task<T*> opening, const std::string& what) {
        for (int i = 0; i < Stage::OpeningFrames && !opening.IsCompleted(); ++i) frame();
        if (!opening.IsCompleted()) throw Engine::InvalidOperationException(what + " did not open");
        // Result is called here for its exception: a faulted opening surfaces with its own error
        // instead of the general one below.
        if (opening.IsFaulted()) opening.Result();
        T* view = opening.Result();
        if (!view) throw Engine::InvalidOperationException(what + " did not open");
        return view;
    }

    // Throws ScriptError because a missing screen means the command came at the wrong moment.
    // InvalidOperationException is kept in this struct for views or parts that should have
    // appeared and did not.
    CoordConfirm& Screen() {
        CoordConfirm* view = screen.Get();
        if (!view || view->Closed()) throw ScriptError{"the finish screen is not open"};
        return *view;
    }

    // Gives the mover of the first avatar placed, not necessarily the selected one: after
    // addavatar makes 42 current, this still returns the mover of 41. The call to Screen() is
    // there only for its check.
    Dragger* Current() {
        Screen();
        Dragger* mover = movers.empty() ? nullptr : movers.front().Get();
        if (!mover) throw ScriptError{"no avatar of the user is on the finish screen"};
        return mover;
    }

    // One of the user's avatars into the picture, current, as the finish controller adds it.
    Dragger* Place(CoordConfirm& view, std::int64_t avatarId) {
        // The mover is tested before anything is recorded, so a failure leaves shown and movers
        // the same length. The avatar placed last ends up current.
        Dragger* mover = view.AddAvatarDragger(true, avatarId);
        if (!mover) throw Engine::InvalidOperationException("the finish screen made no mover");
        mover->SetEnable(true);
        mover->ChangeCurrent(mover, false);
        shown.push_back(avatarId);
        movers.emplace_back(mover);
        return mover;
    }

    // In the second-avatar trial the post button waits for two avatars.
    void CheckPostButton(CoordConfirm& view) {
        // Reads shown, so it must run after Place: with one avatar 1 > 1 is false and the button
        // is inactive, with two it becomes active. Outside the second-avatar trial the button is
        // left alone.
        if (secondTrial) view.SetActiveTutorialPostBtn(shown.size() > 1);
    }

    // Example: "finish open second avatars 2" places 41, then 42, makes 41 current again, and
    // leaves the post button active because two avatars are shown.
    void Open(const std::vector<std::string>& words) {
        if (CoordConfirm* open = screen.Get(); open && !open->Closed()) throw ScriptError{"the finish screen is open"};
        // The options are parsed into locals and stored only after the whole line is accepted, so
        // a malformed command does not disturb the state of the previous screen.
        bool initial = false;
        bool second = false;
        std::int64_t avatars = 1;
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (words[i] == "trial") initial = true;
            else if (words[i] == "second") second = true;
            else if (words[i] == "avatars" && i + 1 < words.size()) avatars = ParseInteger(words[++i], "avatars", 1, 2);
            else throw ScriptError{"finish open takes [trial] [second] [avatars N], not " + words[i]};
        }
        initialTrial = initial;
        secondTrial = second;
        shown.clear();
        movers.clear();
        decoCount = 0;
        // Clear, unlike Dispose, leaves the container usable. The previous screen's subscriptions
        // go before Await runs frames for the new one.
        screenWiring.Clear();
        CoordConfirm* view =
            Await(layers.AddAsync<CoordConfirm>(LayerType::Middle, SubLayerType::CoordConfirm), "the finish screen");
        screen = view;
        view->Setup(false, false, false, false, nullptr, {});
        if (initial || second) view->HideMenuButton();
        // ParseInteger keeps the count at 1 or 2, so movers is not empty when its front is used
        // below.
        for (std::int64_t i = 0; i < avatars; ++i) Place(*view, i == 0 ? FirstAvatarOfFinish : SecondAvatarOfFinish);
        // Back on the first, the avatar the editor was on.
        if (Dragger* first = movers.front().Get()) first->ChangeCurrent(first, false);
        view->SetupDefaultMode(false, false);
        view->EnableAddAvatarButton(true);

        // The handlers below capture this pointer and a reference to the view instead of State.
        // The view is looked up again at each call, because it may be gone by then.
        Tamsine::Tutorial::PostCreateTutorialPresenter* tutorial = presenter;
        const Engine::ObjectRef<CoordConfirm> viewRef(view);
        screenWiring.Add(view->TutorialDecoListSubject().Subscribe([tutorial, viewRef](const std::optional<Engine::Rect>& area) {
            if (CoordConfirm* open = viewRef.Get()) tutorial->SetupPostConfirmDecoListTutorial(open, area).Forget();
        }));
        screenWiring.Add(view->LayerModeBtnObservable().Subscribe([tutorial](const Unit&) {
            tutorial->OnClosePostConfirmTutorial();
        }));
        // The text editor opening over the screen hides the hint.
        screenWiring.Add(view->UiEventObservable().Subscribe([tutorial](const Tamsine::Coord::UiEvent& uiEvent) {
            if (uiEvent == Tamsine::Coord::UiEvent::Text) tutorial->ShowCoordConfirmTutorial(false);
        }));
        view->DisablePostButtonAddClickAction([tutorial, viewRef] { tutorial->ShowNotPostMessage(viewRef.Get()).Forget(); });
        // Started without waiting; the hint goes on over the frames that later commands run. The
        // avatars must already be placed, as the first mover and the count are passed in here.
        tutorial
            ->SetupPostConfirmTutorial(view, movers.front().Get(), initial, second, static_cast<std::int32_t>(shown.size()),
                                       addShowAvatar.AsObservable())
            .Forget();
        // Sets the button's starting state for the second-avatar trial; later calls follow each
        // added avatar.
        CheckPostButton(*view);
    }

    // Adds 42 without looking it up: Open has placed 41 first, so when fewer than two are shown
    // the missing one is 42.
    void AddAvatar() {
        CoordConfirm& view = Screen();
        if (shown.size() >= 2) throw ScriptError{"both avatars of the user are on the finish screen"};
        Place(view, SecondAvatarOfFinish);
        CheckPostButton(view);
        // Sent last, so that whoever listens finds the mover placed and the post button already
        // updated.
        addShowAvatar.OnNext({});
    }

    // Plays one whole gesture on the mover: press at (375, 600), a frame, begin, move by (25, 20),
    // a frame, end and release. The handlers are called directly, so what lies over the avatar on
    // screen plays no part.
    void Drag() {
        Dragger* mover = Current();
        Engine::PointerEventData finger(Engine::EventSystem::current());
        finger.SetPointerId(0);
        finger.SetButton(Engine::PointerEventData::InputButton::Left);
        finger.SetPosition({375, 600});
        finger.SetPressPosition({375, 600});
        mover->OnPointerDown(finger);
        frame();
        mover->OnBeginDrag(finger);
        finger.SetPosition({400, 620});
        mover->OnDrag(finger);
        frame();
        mover->OnEndDrag(finger);
        mover->OnPointerUp(finger);
    }

    Tamsine::UI::CoordConfirmMode& Mode() {
        Tamsine::UI::CoordConfirmMode* mode = Screen().coordConfirmMode.Get();
        if (!mode) throw Engine::InvalidOperationException("the finish screen has no mode panel");
        return *mode;
    }

    void AddText(CoordConfirm& view) {
        // Counted before use, so the first text is number 1. The factor decoCount % 4 gives
        // offsets of -100, -200, -300, 0 and then -100 again, which keeps neighbouring texts
        // apart.
        ++decoCount;
        view.AddText(0, "デコ" + std::to_string(decoCount), Engine::Color::black(), Engine::Color::white(), 0,
                     -100.0f * static_cast<float>(decoCount % 4), 1, 0, false, false, false);
    }

    // Through the layer-mode button and the chosen mode's button, as a user switches.
    void DecoList(const std::vector<std::string>& words) {
        CoordConfirm& view = Screen();
        const bool custom = words[2] == "custom";
        if (custom) {
            ExpectWords(words, 4, "custom N|normal");
            // N is the total wanted, not the number to add: with one text present, "custom 3" adds
            // two. A smaller N adds none and removes none.
            const auto wanted = static_cast<int>(ParseInteger(words[3], "decolist custom", 0, 20));
            while (decoCount < wanted) AddText(view);
        } else if (words[2] == "normal") {
            ExpectWords(words, 3, "custom N|normal");
        } else {
            throw ScriptError{"finish decolist takes custom N or normal, not " + words[2]};
        }
        Tamsine::UI::CoordConfirmMode& mode = Mode();
        ClickOfFinish(mode.layerModeBtn.Get(), "the layer-mode button");
        // ClickOfFinish refuses a button that is not active, so the layer-mode click gets a frame
        // to take effect before the mode's own button is pressed.
        frame();
        ClickOfFinish((custom ? mode.layerCustomModeBtn : mode.layerDefaultModeBtn).Get(),
                      custom ? "the custom-mode button" : "the default-mode button");
    }

    // "open" only clicks the button; the hint is hidden by the UiEvent subscription made in Open.
    // "add" plays the editor's end result and does not require "open" before it.
    void Text(const std::string& what) {
        CoordConfirm& view = Screen();
        if (what == "open") {
            Tamsine::UI::CoordUIEvent* button = view.FindEventButton(Tamsine::Coord::UiEvent::Text);
            ClickOfFinish(button ? button->Button() : nullptr, "the text button");
        } else if (what == "add") {
            // The text editor adds its text to the picture and shows the hint again.
            AddText(view);
            presenter->ShowCoordConfirmTutorial(true);
        } else {
            throw ScriptError{"finish text takes open or add, not " + what};
        }
    }

    void AvatarList(const std::string& what) {
        if (what == "open") {
            // Called only for its check: the list can be opened only over an open finish screen.
            Screen();
            if (AvatarSelectListView* open = list.Get(); open && !open->Closed()) throw ScriptError{"the avatar list is open"};
            AvatarSelectListView* opened = Await(
                layers.AddAsync<AvatarSelectListView>(LayerType::Front, SubLayerType::AvatarSelectView), "the avatar list");
            list = opened;
            avatarRecords.clear();
            for (std::int64_t id : {FirstAvatarOfFinish, SecondAvatarOfFinish}) {
                avatarNames.push_back(std::make_shared<Engine::Rx::ReactiveProperty<std::string>>("GLIMM"));
                avatarRecords.push_back(std::make_shared<Tamsine::AvatarInfo>(
                    id, Engine::Texture2D::Create(8, 8), std::shared_ptr<Engine::Texture2D>{}, *avatarNames.back()));
            }
            // The callback reads avatarRecords at the time of each call, and an index outside it
            // gives null.
            opened->Setup([this](int index) {
                return index >= 0 && index < static_cast<int>(avatarRecords.size()) ? avatarRecords[index] : nullptr;
            },
                          static_cast<int>(avatarRecords.size()));
            opened->SetTitle("GLIMMを追加").SetSubTitle("GLIMMは最大2人表示できます").SetDisplayedBadges(shown);
            listWiring.Clear();
            // The controller adds the avatar chosen, unless it is in the picture already.
            listWiring.Add(opened->SelectObservable().Take(1).Subscribe([this](std::int64_t id) {
                // Take(1) means only the first choice counts, even one that is turned down here.
                // Both tests are made at the time of the choice, as the screen may have closed or
                // addavatar may have placed the avatar while the list was open. Refusing a repeat
                // keeps the ids in shown unique.
                CoordConfirm* open = screen.Get();
                if (!open || open->Closed() || std::find(shown.begin(), shown.end(), id) != shown.end()) return;
                Place(*open, id);
                CheckPostButton(*open);
                addShowAvatar.OnNext({});
            }));
            if (secondTrial) presenter->SetupSelectAddAvatarTutorialAsync(opened).Forget();
            return;
        }
        // Tested before the word itself, so with no list open an unknown word is also answered
        // with this error.
        AvatarSelectListView* open = list.Get();
        if (!open || open->Closed()) throw ScriptError{"the avatar list is not open"};
        if (what == "choose") {
            // The first avatar not in the picture.
            for (std::size_t i = 0; i < avatarRecords.size(); ++i) {
                // With only 41 in the picture, index 0 is skipped and the cell at index 1 is
                // clicked. The click just selects; the avatar is placed by the subscription made
                // when the list opened.
                if (std::find(shown.begin(), shown.end(), avatarRecords[i]->avatarId) != shown.end()) continue;
                // The cast gives null for a missing cell or one of another type, and ClickOfFinish
                // then reports it.
                auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(
                    open->LayoutGroup()->ActiveItem(static_cast<int>(i)));
                ClickOfFinish(cell ? cell->button.Get() : nullptr, "the avatar list's avatar");
                return;
            }
            throw ScriptError{"every avatar of the list is in the picture"};
        } else if (what == "close") {
            open->Close(false);
        } else {
            throw ScriptError{"finish avatarlist takes open, choose or close, not " + what};
        }
    }

    // Three words can only mean close, which does not need the finish screen. Opening does need
    // it, and refuses a second dialog while one is open.
    void Dialog(const std::vector<std::string>& words) {
        if (words.size() == 3) {
            if (words[2] != "close") throw ScriptError{"finish dialog takes nothing or close, not " + words[2]};
            CoordPostDialog* open = dialog.Get();
            if (!open || open->Closed()) throw ScriptError{"the post dialog is not open"};
            open->Close(false);
            return;
        }
        ExpectWords(words, 2, "dialog [close]");
        Screen();
        if (CoordPostDialog* open = dialog.Get(); open && !open->Closed()) throw ScriptError{"the post dialog is open"};
        CoordPostDialog* opened =
            Await(layers.AddAsync<CoordPostDialog>(LayerType::Front, SubLayerType::CoordPostDialog), "the post dialog");
        dialog = opened;
        // Only the initial trial has a hint on this dialog. It is started without waiting, once
        // the dialog is open.
        if (initialTrial) presenter->SetupPostDialogTutorialAsync(opened).Forget();
    }
};

FinishHints::FinishHints(Tamsine::LayerHandler& layers, Tamsine::Tutorial::PostCreateTutorialPresenter& presenter,
                         std::function<void()> frame)
    : state_(std::make_unique<State>(layers, presenter, std::move(frame))) {
    // Registered here so that the templates are in place before Run can open any of these screens.
    Tamsine::UI::CoordScreenTemplates::Register();
    Tamsine::UI::Avatar::AvatarScreenTemplates::Register();
}

FinishHints::~FinishHints() {
    // The subscriptions are cut while State is still whole: the list's handler uses its members,
    // and nothing here closes the views, so they may outlast this object.
    state_->listWiring.Dispose();
    state_->screenWiring.Dispose();
}

// Each command checks its own word count before acting. Those without arguments share the last
// branch, where an unknown word followed by extra words fails on the count first.
void FinishHints::Run(const std::vector<std::string>& words) {
    ExpectAtLeast(words, 2, Usage);
    State& s = *state_;
    const std::string& what = words[1];
    if (what == "open") {
        s.Open(words);
    } else if (what == "decolist") {
        ExpectAtLeast(words, 3, "decolist custom N|normal");
        s.DecoList(words);
    } else if (what == "text") {
        ExpectWords(words, 3, "text open|add");
        s.Text(words[2]);
    } else if (what == "posttap") {
        ExpectWords(words, 3, "posttap disabled");
        if (words[2] != "disabled") throw ScriptError{"finish posttap takes disabled, not " + words[2]};
        // The click reaches the action Open registered for the disabled button. It is refused
        // while that button is hidden.
        ClickOfFinish(s.Screen().disablePostButton.Get(), "the disabled post button");
    } else if (what == "avatarlist") {
        ExpectWords(words, 3, "avatarlist open|choose|close");
        s.AvatarList(words[2]);
    } else if (what == "dialog") {
        s.Dialog(words);
    } else {
        ExpectWords(words, 2, what + " alone");
        if (what == "drag") {
            s.Drag();
        } else if (what == "deselect") {
            // Called for its checks alone, so that deselect fails when there is no screen or
            // avatar.
            s.Current();
            // Another element becoming current hides the avatar's frame.
            Dragger::ReleaseCurrent(nullptr);
        } else if (what == "select") {
            // Selects the first avatar placed, for example bringing 41 back after addavatar made
            // 42 current.
            Dragger* mover = s.Current();
            mover->ChangeCurrent(mover, false);
        } else if (what == "addavatar") {
            s.AddAvatar();
        } else if (what == "close") {
            // The reference, shown and movers keep their old values after this; the next Open
            // resets them. Until then Screen() refuses through Closed().
            s.Screen().Close(false);
        } else {
            throw ScriptError{"finish takes " + std::string(Usage) + ", not " + what};
        }
    }
}

void FinishHints::AddAnchors(std::vector<std::pair<std::string, Engine::RectTransform*>>& anchors) const {
    const State& s = *state_;
    // Tests only that the view exists, not Closed() as the commands do, so a closed view that can
    // still be reached goes on giving its places.
    if (CoordConfirm* view = s.screen.Get()) {
        anchors.emplace_back("stamp", view->stampButtonPos.Get());
        anchors.emplace_back("decotext", view->decoTextButtonPos.Get());
        anchors.emplace_back("hashtag", view->hashTagButtonPos.Get());
        anchors.emplace_back("layermode", view->layerModeChangeButtonPos.Get());
        anchors.emplace_back("decolist", view->decoListTutorialPos.Get());
        // The disabled post button stands where the post button does: the one shown names the place.
        Tamsine::UI::ExButton* disabled = view->disablePostButton.Get();
        // Both names are added either way and only their order changes: disablepost comes ahead of
        // postbutton while the disabled button is visible, and behind it otherwise. Code that
        // takes the first name matching a place therefore gets the button on show.
        const bool disabledShown = disabled && disabled->gameObject()->activeInHierarchy();
        if (disabledShown) anchors.emplace_back("disablepost", view->disablePostButtonPos.Get());
        anchors.emplace_back("postbutton", view->postButtonPos.Get());
        if (!disabledShown) anchors.emplace_back("disablepost", view->disablePostButtonPos.Get());
        anchors.emplace_back("addavatar", view->addAvatarTutorialPos.Get());
    }
    // The list and the dialog add one anchor each, and only while they exist, so the set of names
    // differs from call to call.
    if (AvatarSelectListView* list = s.list.Get()) anchors.emplace_back("avatarlist.first", list->pointerRect.Get());
    if (CoordPostDialog* dialog = s.dialog.Get()) anchors.emplace_back("dialog.save", dialog->SaveTutorialPosRectTransform());
}

}  // namespace TutorialProbe
