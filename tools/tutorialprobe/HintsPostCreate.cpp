/*
 * Turns script lines into openings, presses and closings of the post-creation screens on the
 * stage's layers, and asks the home's or the outfit scene's presenter for the hint that belongs to
 * them. An opening runs frames until its task ends, so lines print while the command is still at
 * work. Screens are remembered by object references, which are tested before use because a screen
 * can go at any frame. The subscriptions that close hint overlays collect in wiring_, disposed
 * before the presenter goes. The item list's hints start from a coroutine that can outlast its
 * command, so it carries the shared alive_ flag.
 */
#include "tools/tutorialprobe/HintsPostCreate.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <set>

#include "app/coord/UiEvent.h"
#include "app/coord/model/AIData.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/savedata/TutorialDataAccessor.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordAI.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Guid.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "proto/item_enum.pb.h"
#include "tools/tutorialprobe/Script.h"
#include "tools/tutorialprobe/Stage.h"

namespace TutorialProbe {

using Tamsine::AbstractSubLayer;
using Tamsine::LayerType;
using Tamsine::SubLayerType;

HintsPostCreate::HintsPostCreate(Stage& stage, Tamsine::SaveData::TutorialData::TutorialDataAccessor& record,
                                 HomePresenter home, Frame frame)
    : stage_(stage), record_(record), home_(std::move(home)), frame_(std::move(frame)) {
    // Both templates have to be known before a script line asks the layers for the views made from
    // them.
    Tamsine::UI::CoordScreenTemplates::Register();
    Tamsine::UI::NewPostView::RegisterTemplate();
    // The scene's own store holds the record from the start, so that a record read through a
    // second store of the file (the record command) never races it to making the collection.
    (void)record_.GetPostCreationData();
    // The outfit scene's own model and presenter over the same record.
    outfitModel_ = std::make_unique<Tamsine::Tutorial::PostCreateTutorialModel>(record_);
    // The presenter is handed the model itself, not the owning pointer, so the model is built
    // first and must stay in place for as long as the presenter lives.
    outfit_ = std::make_unique<Tamsine::Tutorial::PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *outfitModel_,
                                                                              stage_.Layers());
}

// The order is part of the contract. The flag falls first, so that a waiting StartWhenAlone stops
// before it touches this object; the wiring then closes the overlays still open while the
// presenter exists; the presenter goes before the model it was built on.
HintsPostCreate::~HintsPostCreate() {
    *alive_ = false;
    wiring_.Dispose();
    outfit_.reset();
    outfitModel_.reset();
}

// The names here and the branches of Run have to agree: Run has no closing else, so a name added
// here without a branch there would be accepted and do nothing.
bool HintsPostCreate::Handles(const std::string& command) {
    static const std::set<std::string> commands{"newpost", "choice", "editor", "category", "select", "changeavatar",
                                                "cover", "uncover", "setcount"};
    return commands.contains(command);
}

// Expects a line whose first word Handles has accepted, so words is never empty here. Each branch
// checks its word count before it reads further words.
void HintsPostCreate::Run(const std::vector<std::string>& words) {
    const std::string& command = words[0];
    if (command == "newpost") {
        ExpectWords(words, 2, "open|close|multi");
        NewPost(words[1]);
    } else if (command == "choice") {
        ExpectAtLeast(words, 2, "open solo|mix|mashup | customise | close");
        Choice(words[1], words);
    } else if (command == "editor") {
        Editor(words);
    } else if (command == "category") {
        ExpectWords(words, 2, "NAME");
        pb::ItemCategory category{};
        // The word must be the enum value's own name, as protobuf's generated parser reads it. The
        // NONE value parses as well, so it is turned away by a test of its own.
        if (!pb::ItemCategory_Parse(words[1], &category) || category == pb::ITEM_CATEGORY_NONE)
            throw ScriptError{"not an item category: " + words[1]};
        Tamsine::UI::CoordList& list = OpenList();
        // The script names just the category; the item type that goes with it is derived, so the
        // two cannot disagree.
        list.ChangeCategory(Tamsine::ItemTypeExtension::GetItemType(category), category);
    } else if (command == "select") {
        ExpectWords(words, 2, "ID");
        OpenList().selectSubject.OnNext({words[1], false});
    } else if (command == "changeavatar") {
        ExpectWords(words, 1, "nothing more");
        Tamsine::UI::CoordList& list = OpenList();
        Engine::GameObject* button = list.avatarChangeBtn.Get();
        Tamsine::UI::CoordUIEvent* event = list.FindEventButton(Tamsine::Coord::UiEvent::ChangeAvatar);
        // Editor hands its `second` flag to ShowAvatarChangeButton, so the button's state depends
        // on how the list was opened. activeInHierarchy also catches a button that is on itself
        // but sits under a parent that is off.
        if (!button || !button->activeInHierarchy() || !event)
            throw ScriptError{"the item list shows no change-avatar button"};
        Tamsine::UI::CoordViewBase::PressAsFinger(event->Button());
    } else if (command == "cover" || command == "uncover") {
        ExpectWords(words, 1, "nothing more");
        Cover(command == "cover");
    } else if (command == "setcount") {
        ExpectWords(words, 2, "N");
        SetCount(words[1]);
    }
}

// The order of the entries matters to a caller that takes the first match. A rect in the list may
// be null, and a view counts for as long as its reference resolves, even while it is closing.
std::vector<std::pair<std::string, Engine::RectTransform*>> HintsPostCreate::Anchors() const {
    std::vector<std::pair<std::string, Engine::RectTransform*>> anchors;
    if (auto* choice = choice_.Get()) anchors.emplace_back("custom", choice->customButtonPos.Get());
    if (auto* list = list_.Get()) {
        anchors.emplace_back("changeavatar", list->ChangeAvatarTutorialPos());
        anchors.emplace_back("itemselect", list->ItemSelectTutorialPos());
        anchors.emplace_back("categorytab", list->CategoryTabPos());
        anchors.emplace_back("accessory", list->AccessoryListPos());
        anchors.emplace_back("translate", list->TranslateButtonPos());
        anchors.emplace_back("finishbutton", list->FinishButtonPos());
    }
    return anchors;
}

void HintsPostCreate::Dispose() {
    // Disposes the presenter but keeps the object, so that references handed out by
    // OutfitPresenter() stay valid until the destructor.
    if (outfit_) outfit_->Dispose();
}

template <class T>
T* HintsPostCreate::Wait(Engine::Task<T*> task, const std::string& what) {
    // A task that is already complete costs no frame, and one that never ends gives up after
    // Stage::OpeningFrames of them. That case is an InvalidOperationException, not a ScriptError,
    // because the script line itself was good.
    for (int i = 0; i < Stage::OpeningFrames && !task.IsCompleted(); ++i) frame_();
    if (!task.IsCompleted()) throw Engine::InvalidOperationException(what + " did not end");
    return task.Result();
}

// ---- the new-post menus

void HintsPostCreate::NewPost(const std::string& what) {
    if (what == "close") {
        Tamsine::UI::NewPostView* menu = menu_.Get();
        if (!menu || menu->Closed()) throw ScriptError{"no new-post menu is open"};
        menu->Close(false);
        return;
    }
    if (what != "open" && what != "multi") throw ScriptError{"newpost takes open, close or multi, not " + what};
    // A menu that has closed does not block a new one; its reference is simply replaced further
    // down.
    if (menu_ && !menu_->Closed()) throw ScriptError{"a new-post menu is open"};
    Tamsine::UI::NewPostView* menu = Wait(stage_.Layers().AddFirstAsync<Tamsine::UI::NewPostView>(
                                              LayerType::Front, SubLayerType::NewPostView),
                                          "the new-post menu");
    if (!menu) throw Engine::InvalidOperationException("the new-post menu did not open");
    // Stored before the hint is awaited, so if that wait throws, the menu that did open can still
    // be closed by a script line.
    menu_ = menu;
    Tamsine::Tutorial::PostCreateTutorialPresenter* presenter = nullptr;
    Engine::Task<AbstractSubLayer*> panel;
    if (what == "open") {
        // The home's menu: the create button counts as tapped, then the description panel.
        presenter = home_();
        // Without a home presenter the menu stays open and gets no hint; that is not an error.
        if (!presenter) return;
        presenter->OnOpenPostCreateMenu();
        panel = presenter->SetupPostCreateMenuTutorial();
    } else {
        // The editor's menu for a further page of a post of several pictures, none made yet.
        menu->SetupMultiMode();
        presenter = outfit_.get();
        panel = presenter->SetupMultiPostCreateMenuTutorial();
    }
    AbstractSubLayer* overlay = Wait(std::move(panel), "the new-post menu's hint");
    // A null overlay means that the presenter had no hint to show, so there is nothing to wire.
    if (!overlay) return;
    // Kept by the scene too, and closed as the menu starts closing.
    const Engine::ObjectRef<AbstractSubLayer> overlayRef(overlay);
    // The lambda holds the reference by value because it runs long after this call has returned.
    // It and the subscription below may both get to act, so each tests Closed() first and the
    // later one does nothing.
    wiring_.Add(Engine::Disposable::Create([overlayRef] {
        if (AbstractSubLayer* open = overlayRef.Get(); open && !open->Closed()) open->Close(true);
    }));
    // The observable gives true as the close starts and false once it has finished; acting on true
    // takes the hint away together with the menu.
    wiring_.Add(menu->ClosingObservable().Subscribe([overlayRef](const bool& closing) {
        if (AbstractSubLayer* open = overlayRef.Get(); closing && open && !open->Closed()) open->Close(false);
    }));
}

// ---- the choice view

void HintsPostCreate::Choice(const std::string& what, const std::vector<std::string>& words) {
    if (what != "open") {
        ExpectWords(words, 2, what + " alone");
        Tamsine::UI::CoordAI* panel = choice_.Get();
        if (!panel || panel->Closed()) throw ScriptError{"no choice view is open"};
        if (what == "customise") panel->PressCustom();
        else if (what == "close") panel->Close(false);
        else throw ScriptError{"choice takes open, customise or close, not " + what};
        return;
    }
    ExpectWords(words, 3, "open solo|mix|mashup");
    const std::string& kind = words[2];
    if (kind != "solo" && kind != "mix" && kind != "mashup")
        throw ScriptError{"choice open takes solo, mix or mashup, not " + kind};
    if (choice_ && !choice_->Closed()) throw ScriptError{"a choice view is open"};
    Tamsine::UI::CoordAI* panel =
        Wait(stage_.Layers().AddFirstAsync<Tamsine::UI::CoordAI>(LayerType::Front, SubLayerType::CoordAI),
             "the choice view");
    if (!panel) throw Engine::InvalidOperationException("the choice view did not open");
    panel->Setup(false, {}, {});
    // The suggestions have come, the first chosen: customise can be tapped.
    std::vector<std::shared_ptr<Tamsine::Coord::AIData>> suggestions;
    // One blank suggestion per slot, so the view is full and index 0 exists for the selection that
    // follows.
    for (std::int32_t i = 0; i < Tamsine::UI::CoordAI::SlotCount; ++i)
        suggestions.push_back(std::make_shared<Tamsine::Coord::AIData>());
    panel->Reload(suggestions);
    panel->OnSelect(0);
    // Set before the hint is awaited: the frames run by that wait can print a pop, and its anchor
    // name `custom` is looked up through choice_.
    choice_ = panel;
    // Mixes and mash-ups have no customise hint.
    if (kind != "solo") return;
    Tamsine::Tutorial::PostCreateTutorialPresenter* tutorial = outfit_.get();
    AbstractSubLayer* popup = Wait(tutorial->SetupChoiceTutorial(panel->customButtonPos.Get()), "the choice hint");
    if (!popup) return;
    const Engine::ObjectRef<AbstractSubLayer> popupRef(popup);
    // Both subscriptions below share this composite. Whichever comes first, the customise tap or
    // the finished close, disposes the pair, so the other can no longer act.
    auto hint = std::make_shared<Engine::CompositeDisposable>();
    wiring_.Add(Engine::Disposable::Create([popupRef, hint] {
        hint->Dispose();
        if (AbstractSubLayer* open = popupRef.Get(); open && !open->Closed()) open->Close(true);
    }));
    // The view belongs to the layers, not to this object, so its handler keeps the flag by shared
    // pointer and calls the raw presenter pointer just while the flag is true.
    const std::shared_ptr<bool> alive = alive_;
    hint->Add(panel->CustomObservable().Subscribe([alive, tutorial, popupRef, hint](const std::int32_t&) {
        if (AbstractSubLayer* open = popupRef.Get(); open && !open->Closed()) open->Close(false);
        if (*alive) tutorial->OnCustomAvatarFromChoiceView();
        hint->Dispose();
    }));
    // Once the view's close has finished.
    hint->Add(panel->ClosingObservable().Subscribe([popupRef, hint](const bool& closing) {
        if (closing) return;
        if (AbstractSubLayer* open = popupRef.Get(); open && !open->Closed()) open->Close(false);
        hint->Dispose();
    }));
}

// ---- the item list

void HintsPostCreate::Editor(const std::vector<std::string>& words) {
    ExpectAtLeast(words, 2, "open [trial] [second] | close");
    const std::string& what = words[1];
    if (what == "close") {
        ExpectWords(words, 2, "close alone");
        OpenList().Close(false);
        return;
    }
    if (what != "open") throw ScriptError{"editor takes open or close, not " + what};
    bool isIntro = false;
    bool isSecond = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        // Any word but `trial` picks isSecond, which is harmless since the next test rejects
        // unknown words before the flag is set. For `trial trial` the second round finds isIntro
        // already true and throws.
        bool& flag = words[i] == "trial" ? isIntro : isSecond;
        if ((words[i] != "trial" && words[i] != "second") || flag)
            throw ScriptError{"editor open takes trial and second, each once, not " + words[i]};
        flag = true;
    }
    if (list_ && !list_->Closed()) throw ScriptError{"an item list is open"};
    Tamsine::UI::CoordList* list =
        Wait(stage_.Layers().AddAsync<Tamsine::UI::CoordList>(LayerType::Middle, SubLayerType::CoordList), "the item list");
    if (!list) throw Engine::InvalidOperationException("the item list did not open");
    // Anchors() finds the list through this reference, so it is set before the hints are started.
    list_ = list;
    // The second-avatar trial edits one of two avatars.
    list->ShowAvatarChangeButton(isSecond);
    // Not awaited: the command returns at once, and the frames of later script lines carry the
    // coroutine on.
    StartWhenAlone(alive_, this, Engine::ObjectRef<Tamsine::UI::CoordList>(list), isIntro, isSecond).Forget();
}

bool HintsPostCreate::EditorScreenOpen() const {
    // The item list's own kind must stay out of this test, or StartWhenAlone would wait for the
    // very list it is about to serve.
    const auto open = [this](SubLayerType kind) {
        auto* screen = stage_.Layers().GetFirst<AbstractSubLayer>(kind);
        return screen && !screen->Closed();
    };
    return open(SubLayerType::CoordAI) || open(SubLayerType::CoordLog) || open(SubLayerType::CoordConfirm);
}

// Static, with everything passed by value, because the coroutine's frame keeps copies of its
// parameters across the wait. Past the wait, self may be used only after *alive has been found
// true.
Engine::Task<void> HintsPostCreate::StartWhenAlone(std::shared_ptr<bool> alive, HintsPostCreate* self,
                                                   Engine::ObjectRef<Tamsine::UI::CoordList> list, bool isIntro,
                                                   bool isSecond) {
    Tamsine::UI::CoordList* shown = list.Get();
    if (!shown) co_return;
    // The token is taken while the list certainly exists. After the wait the list is read through
    // the reference again, never through shown.
    const Engine::CancellationToken token = shown->GetCancellationTokenOnDestroy();
    bool cancelled = false;
    try {
        // The flag is tested first, so self is not touched once its owner has gone; a cleared flag
        // also ends the wait.
        Engine::Task<void> waiting =
            Engine::Tasks::WaitUntil([alive, self] { return !*alive || !self->EditorScreenOpen(); }, token);
        co_await waiting;
    } catch (const Engine::OperationCanceledException&) {
        cancelled = true;
    }
    // The tests run from left to right: self is dereferenced last, behind the flag.
    if (cancelled || !*alive || !list.Get() || !self->outfit_) co_return;
    self->outfit_->SetupAvatarSceneTutorialAsync(list.Get(), isIntro, isSecond, token).Forget();
}

Tamsine::UI::CoordList& HintsPostCreate::OpenList() const {
    Tamsine::UI::CoordList* list = list_.Get();
    if (!list || list->Closed()) throw ScriptError{"no item list is open"};
    return *list;
}

// A full screen of the editor over the list: its post history.
void HintsPostCreate::Cover(bool cover) {
    if (!cover) {
        Tamsine::UI::CoordLog* screen = cover_.Get();
        if (!screen || screen->Closed()) throw ScriptError{"the item list is not covered"};
        screen->Close(false);
        return;
    }
    if (cover_ && !cover_->Closed()) throw ScriptError{"the item list is covered already"};
    // Called for its ScriptError alone: there must be an open list to cover.
    OpenList();
    // This is one of the kinds EditorScreenOpen looks for, so a cover opened while the list's
    // hints are still waiting holds them back until it closes.
    Tamsine::UI::CoordLog* screen =
        Wait(stage_.Layers().AddAsync<Tamsine::UI::CoordLog>(LayerType::Middle, SubLayerType::CoordLog), "the cover");
    if (!screen) throw Engine::InvalidOperationException("the cover did not open");
    cover_ = screen;
}

// As the outfit model leaves it after that many posts.
void HintsPostCreate::SetCount(const std::string& word) {
    // The range given to ParseInteger, 0 to the largest 32-bit value, is what makes the narrowing
    // cast exact.
    const auto count =
        static_cast<std::int32_t>(ParseInteger(word, "setcount", 0, std::numeric_limits<std::int32_t>::max()));
    record_.GetPostCreationData()->PostCreateCount = count;
    // Saved at once, so that a read of the stored record through another store sees the new count
    // too.
    record_.Save();
}

}  // namespace TutorialProbe
