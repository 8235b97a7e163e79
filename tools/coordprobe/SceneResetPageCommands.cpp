/*
 * Carries out one split script line by pressing the editor's own views, or prints what those
 * views, the model and the draft store hold. Run notes the dialogs on screen and hands the line to
 * a handler, which finds its view, presses it and steps frames until the expected view is ready or
 * a frame budget runs out. Views can close while frames run, so handlers look them up again after
 * waiting instead of keeping old pointers. A line that cannot be carried out leaves its handler as
 * a BadLine. Poll works beside this: it finds open panels on the layers, subscribes to them and
 * prints their reports.
 */
#include "tools/coordprobe/SceneResetPageCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/coord/UiEvent.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/MultiCoordModel.h"
#include "app/coord/model/filter/CoordFilterModel.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/PostBlurTypeExtension.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/savedata/draft/PostTempDraftAccessor.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/coord/CoordItemSettingListItem.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/MultiCoordPreviewView.h"
#include "app/ui/home/NewPostView.h"
#include "app/ui/layer/EmptyLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/scene/GameObject.h"
#include "proto/item_enum.pb.h"
#include "tools/ToolSupport.h"
#include "tools/coordprobe/ProbeLines.h"
#include "tools/coordprobe/ProbeViews.h"
#include "tools/coordprobe/RegisterLines.h"
#include "tools/coordprobe/SceneFinishCommands.h"
#include "tools/coordprobe/SceneReuseCommands.h"

namespace Tools::CoordSceneResetPage {

namespace {

using CoordSceneReuse::DialogIds;
using CoordSceneReuse::EditedModel;
using CoordSceneReuse::OutfitScene;
using CoordSceneReuse::Presenter;
using CoordSceneReuse::PresenterOrNull;
using ProbeLines::BadLine;
using ProbeLines::Bool;
using ProbeLines::Integer;
using ProbeLines::JsonText;

// Turns the seconds of `filter hold` into frames. The rate is assumed, not measured, so a hold
// lasts a fixed number of frames however fast they run.
constexpr int FramesPerSecond = 60;
// The frames a press needs to reach the presenter, and a screen that has appeared to take taps.
constexpr int SettleFrames = 4;
// A screen opens from its template within this many frames.
constexpr int MaxOpenFrames = 600;
// The longest hold a script may ask for.
constexpr double MaxHoldSeconds = 60;
// The reset choice's button that opens the settings panel.
constexpr int DetailedChoice = 1;
// The word of `filter pick` for no filter (the empty id).
constexpr const char* NoFilterWord = "none";

// Shown, not being destroyed, and past its opening transition.
template <class T>
bool IsReady(const T* view) {
    // The null test has to come first because the rest goes through the pointer. A view still
    // playing its opening transition counts as not ready, so the loops that wait on this keep
    // stepping until it ends.
    return view && !view->gameObject()->IsBeingDestroyed() && !view->Closed() && !view->ShowPlaying() &&
           view->gameObject()->activeInHierarchy();
}

// Null means either no presenter or a choice that is not ready, so a wait loop can use this as a
// plain condition. The three lookups below work the same way.
Tamsine::UI::EmptyLayer* ReadyChoice(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
    Tamsine::UI::EmptyLayer* choice = presenter ? presenter->ItemResetChoice() : nullptr;
    return IsReady(choice) ? choice : nullptr;
}

Tamsine::UI::CoordItemSetting* ReadyPanel(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
    Tamsine::UI::CoordItemSetting* panel = presenter ? presenter->ItemSettingPanel() : nullptr;
    return IsReady(panel) ? panel : nullptr;
}

Tamsine::UI::MultiCoordPreviewView* ReadyOverview(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
    Tamsine::UI::MultiCoordPreviewView* overview = presenter ? presenter->MultiCoordPreview() : nullptr;
    return IsReady(overview) ? overview : nullptr;
}

// This panel is reached through the finish presenter, not directly through the coord presenter
// like the other three views.
Tamsine::UI::CoordFilter* ReadyFilter(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::CoordPresenter* presenter = PresenterOrNull(app);
    Tamsine::UI::CoordFilter* panel = presenter ? presenter->FinishPresenter().CoordFilterView() : nullptr;
    return IsReady(panel) ? panel : nullptr;
}

// What a new page's edit waits on: the new-post menu or the choose-avatar list.
bool AsksForNewPage(Tamsine::ApplicationOperator& app) {
    // Either view is enough. Page hands this to Settle as the condition that the command now waits
    // for the user.
    auto* menu = app.Layer()->GetFirst<Tamsine::UI::NewPostView>(Tamsine::LayerType::Front,
                                                                 Tamsine::SubLayerType::NewPostView);
    auto* chooser = app.Layer()->GetFirst<Tamsine::UI::Avatar::AvatarSelectListView>(
        Tamsine::LayerType::Front, Tamsine::SubLayerType::AvatarSelectView);
    return IsReady(menu) || IsReady(chooser);
}

// Protobuf gives an empty name for a number the enum does not declare. The number is printed then,
// so the row can still be told apart.
std::string CategoryName(pb::ItemCategory category) {
    const std::string& name = pb::ItemCategory_Name(category);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(category)) : name;
}

// A blur kind by its id ("None", "BackBlur", "FrontBlur") or its number.
std::string BlurId(const std::string& word) {
    // The first character decides between number and id. The cast is needed because isdigit is
    // undefined for negative char values. "-1" does not start with a digit, so it is tried as an
    // id and refused there.
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
        const auto value = static_cast<int>(Integer(word, 0, std::numeric_limits<std::int32_t>::max()));
        // The range above only makes the number fit the enum's type. This test refuses numbers
        // that fit but are not declared.
        if (!pb::BlurOption_BlurTypeEnum_IsValid(value)) throw BadLine{"filter blur: no blur kind " + word};
        return Tamsine::PostBlurTypeExtension::ToId(static_cast<pb::BlurOption_BlurTypeEnum>(value));
    }
    // Checked by a round trip. "BackBlur" comes back as itself and passes; a misspelt "Backblur"
    // becomes NONE, comes back as "None", differs from the word and is refused.
    const pb::BlurOption_BlurTypeEnum type = Tamsine::PostBlurTypeExtension::ToEnum(word);
    // ToEnum gives NONE for anything it does not know: only "None" itself means it.
    if (Tamsine::PostBlurTypeExtension::ToId(type) != word) throw BadLine{"filter blur: no blur kind " + word};
    return word;
}

}  // namespace

// The three callbacks are owned here, but fingers is only referenced and has to outlive this
// object.
Commands::Commands(Print print, Frame frame, Raise raise, CoordSceneFinish::Commands& fingers)
    : print(std::move(print)), frame(std::move(frame)), raise(std::move(raise)), fingers(fingers) {}

// The filter callbacks write to emittedFilter, which is declared after filterWatch and so is
// destroyed before it. Disposing here ends the subscriptions while everything they touch still
// exists.
Commands::~Commands() {
    panelWatch.Dispose();
    filterWatch.Dispose();
}

bool Commands::Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    // An empty list makes at() throw std::out_of_range, so blank lines must be dropped before Run
    // is called.
    const std::string& command = words.at(0);
    // Taken before anything is pressed. Taken later, a dialog raised by the command itself would
    // be counted among those already there when Settle gets the set.
    dialogsBefore = DialogIds(app);
    // Each return uses the comma operator to call a void handler and then answer true. An unknown
    // print word answers false, which leaves the line to another command group.
    if (command == "print" && words.size() == 2) {
        if (words[1] == "resetpanel") return PrintResetPanel(app), true;
        if (words[1] == "pages") return PrintPages(app), true;
        if (words[1] == "register") return PrintRegister(app), true;
        if (words[1] == "filter") return PrintFilter(app), true;
        return false;
    }
    // The other reset commands (quick, detailed, switch) are the reuse group's.
    if (command == "reset" && words.size() == 2 &&
        (words[1] == "open" || words[1] == "settings" || words[1] == "clear"))
        return Reset(words, app), true;
    // Unlike print and reset, these two words claim every line that starts with them. A malformed
    // one ends as a BadLine with the usage text, not as false.
    if (command == "page") return Page(words, app), true;
    if (command == "filter") return Filter(words, app), true;
    return false;
}

void Commands::Frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Commands::Settle(Tamsine::ApplicationOperator& app, const std::function<bool()>& waitsForUser) {
    // With no waitsForUser given, an empty function is passed on. Callers pass one when the
    // command is meant to end with a view left open for the script's next line.
    CoordSceneReuse::Settle(app, frame, dialogsBefore, waitsForUser);
}

// ---- the item reset

void Commands::OpenReset(Tamsine::ApplicationOperator& app, const std::string& command) {
    // Called for its check only; the result is not used.
    Presenter(app, command);
    auto* list = app.Layer()->GetFirst<Tamsine::UI::CoordList>(Tamsine::LayerType::Middle,
                                                               Tamsine::SubLayerType::CoordList);
    if (!list || list->Closed()) throw BadLine{command + ": the item list is not open"};
    // The button is found by its object name below the list, so renaming that object breaks this
    // command. A missing button and a hidden one give the same message.
    Engine::GameObject* object = CoordSceneFinish::FindNamed(list->transform(), "itemReset");
    Tamsine::UI::ExButton* button = object ? object->GetComponent<Tamsine::UI::ExButton>() : nullptr;
    if (!button || !object->activeInHierarchy()) throw BadLine{command + ": the item list's reset button does not show"};
    fingers.Click(*button);
    // The choice or the panel waits for the script.
    const auto shown = [&app] { return ReadyChoice(app) || ReadyPanel(app); };
    Settle(app, shown);
    // Settle may return before the new view has finished opening, so up to 600 more frames are
    // allowed, 10 seconds at 60 per second. The test after the loop tells success from a spent
    // budget.
    for (int i = 0; i < MaxOpenFrames && !shown(); ++i) frame();
    if (!shown()) throw BadLine{command + ": neither the reset choice nor the settings panel opened"};
    Frames(SettleFrames);
}

void Commands::Reset(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    const std::string command = "reset " + words[1];
    if (words[1] == "open") return OpenReset(app, command);
    if (words[1] == "clear") {
        // Clear does not open the panel by itself; without an open one the line fails in Panel.
        Panel(app, command).PressClear();
        return Settle(app);
    }
    // settings: the panel as the choice's second button opens it.
    if (ReadyPanel(app)) return;
    // Three starting points lead to the panel. If it is open, nothing is left to do. If the choice
    // is open, its button is pressed below. Otherwise OpenReset runs, and it may bring up the
    // panel directly; then no choice is found and the wait below is met at once.
    if (!ReadyChoice(app)) OpenReset(app, command);
    if (Tamsine::UI::EmptyLayer* choice = ReadyChoice(app)) {
        // Buttons count from 0, so index 1 needs at least two entries. The size test must come
        // before the indexing, and the entry itself may be empty.
        if (choice->buttons.size() <= DetailedChoice || !choice->buttons[DetailedChoice].Get())
            throw BadLine{command + ": the reset choice has no button " + std::to_string(DetailedChoice)};
        Engine::Button* button = choice->buttons[DetailedChoice].Get();
        // The finger click takes an ExButton. A plain button has its click event invoked directly
        // instead.
        if (auto* ex = dynamic_cast<Tamsine::UI::ExButton*>(button))
            fingers.Click(*ex);
        else
            button->onClick().Invoke();
    }
    // Only the panel counts here, whereas OpenReset is also content with the choice.
    const auto shown = [&app] { return ReadyPanel(app) != nullptr; };
    Settle(app, shown);
    for (int i = 0; i < MaxOpenFrames && !shown(); ++i) frame();
    if (!shown()) throw BadLine{command + ": the settings panel did not open"};
    Frames(SettleFrames);
}

Tamsine::UI::CoordItemSetting& Commands::Panel(Tamsine::ApplicationOperator& app, const std::string& command) {
    Presenter(app, command);
    Tamsine::UI::CoordItemSetting* panel = ReadyPanel(app);
    // Reports the missing panel instead of opening it, so a script has to bring it up first, for
    // example with `reset settings`.
    if (!panel) throw BadLine{command + ": the reset settings panel is not open"};
    return *panel;
}

void Commands::PrintResetPanel(Tamsine::ApplicationOperator& app) {
    for (const auto& ref : Panel(app, "print resetpanel").Rows()) {
        // Empty references in the row list are skipped, so fewer lines than list entries can be
        // printed.
        const Tamsine::UI::CoordItemSettingListItem* row = ref.Get();
        if (!row) continue;
        print("row " + CategoryName(row->Category()) + " " + Bool(row->IsOn()) + " indent=" + Bool(row->IsIndented()) +
              " note=" + Bool(row->IsNoticeShown()));
    }
}

// ---- the pages

Tamsine::UI::MultiCoordPreviewView& Commands::Overview(Tamsine::ApplicationOperator& app, const std::string& command) {
    Presenter(app, command);
    if (Tamsine::UI::MultiCoordPreviewView* open = ReadyOverview(app)) return *open;
    // Opened by raising the menu's code, not by a finger click on a button as the item reset is.
    raise(static_cast<std::int32_t>(Tamsine::Coord::UiEvent::MultiMenu));
    const auto shown = [&app] { return ReadyOverview(app) != nullptr; };
    Settle(app, shown);
    for (int i = 0; i < MaxOpenFrames && !shown(); ++i) frame();
    if (!shown()) throw BadLine{command + ": the page overview did not open"};
    Frames(SettleFrames);
    // The settling frames may have closed the view, so it is looked up once more before a
    // reference is returned. That reference is good only until frames run again; callers that step
    // frames must ask anew.
    Tamsine::UI::MultiCoordPreviewView* open = ReadyOverview(app);
    if (!open) throw BadLine{command + ": the page overview closed again"};
    return *open;
}

Tamsine::UI::MultiCoordPreviewView& Commands::Select(Tamsine::ApplicationOperator& app, std::int32_t page,
                                                     const std::string& command) {
    Tamsine::UI::MultiCoordPreviewView& overview = Overview(app, command);
    // A page that is already selected is not tapped again, and no frames are spent.
    if (overview.SelectedIndex() == page) return overview;
    if (!overview.PressSelect(page)) throw BadLine{command + ": the overview has no page " + std::to_string(page)};
    Settle(app);
    // The reference from before Settle may no longer be valid. Asking again also proves that the
    // tap took effect.
    Tamsine::UI::MultiCoordPreviewView* still = ReadyOverview(app);
    if (!still || still->SelectedIndex() != page)
        throw BadLine{command + ": page " + std::to_string(page) + " did not become the selected one"};
    return *still;
}

void Commands::Page(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    // A lone `page` gets an empty verb, matches no branch and ends at the usage error.
    const std::string verb = words.size() >= 2 ? words[1] : "";
    const std::string command = "page " + verb;
    const auto pageOf = [&](const std::string& word, std::int32_t last) {
        // The max keeps the range from turning round when last is -1. Callers refuse an empty
        // overview first, so with three pages the words 0 to 2 are in range.
        return static_cast<std::int32_t>(Integer(word, 0, std::max<std::int32_t>(last, 0)));
    };
    if ((verb == "edit" || verb == "duplicate" || verb == "delete") && words.size() == 3) {
        Tamsine::UI::MultiCoordPreviewView& overview = Overview(app, command);
        const std::int32_t count = overview.PageCount();
        // The empty slot after the last page is the add button's.
        if (verb == "edit" && words[2] == std::to_string(count)) {
            // With pages 0 to 2, `page edit 3` presses the add button, while `page duplicate 3`
            // goes on to the range check and is out of range. This comes before the test for no
            // pages, so `page edit 0` can add the first page to an empty overview.
            if (!overview.IsAddShown()) throw BadLine{command + ": the overview shows no add button"};
            overview.PressAdd();
            return Settle(app, [&app] { return AsksForNewPage(app); });
        }
        if (count == 0) throw BadLine{command + ": the overview has no page"};
        const std::int32_t page = pageOf(words[2], count - 1);
        // The press goes to the view Select returns, because the overview found above may have
        // been replaced while frames ran.
        Tamsine::UI::MultiCoordPreviewView& selected = Select(app, page, command);
        if (verb == "edit")
            selected.PressEdit();
        else if (verb == "duplicate")
            selected.PressDuplicate();
        else
            selected.PressDelete();
        // The delete dialog is for `dialog N`.
        return Settle(app, [&app] { return AsksForNewPage(app); });
    }
    if (verb == "move" && words.size() == 4) {
        const std::int32_t count = Overview(app, command).PageCount();
        if (count == 0) throw BadLine{command + ": the overview has no page"};
        const std::int32_t from = pageOf(words[2], count - 1);
        const std::int32_t to = pageOf(words[3], count - 1);
        // The page has to be selected first, as the move buttons belong to the selected page. With
        // FROM equal to TO this selection is all that happens.
        Select(app, from, command);
        // One place per press of the selected page's previous or next button.
        for (std::int32_t at = from; at != to;) {
            Tamsine::UI::MultiCoordPreviewView* overview = ReadyOverview(app);
            if (!overview) throw BadLine{command + ": the page overview closed"};
            // `page move 0 2` presses next at 0 and at 1; `page move 2 0` presses previous at 2
            // and at 1. Both end when at reaches TO.
            const bool pressed = to > at ? overview->PressNext(at) : overview->PressPrev(at);
            if (!pressed) throw BadLine{command + ": page " + std::to_string(at) + " shows no move button"};
            Settle(app);
            at += to > at ? 1 : -1;
            Tamsine::UI::MultiCoordPreviewView* moved = ReadyOverview(app);
            // The selection has to follow the moved page. If it did not, the next press would move
            // a different page.
            if (!moved || moved->SelectedIndex() != at)
                throw BadLine{command + ": the moved page is not selected at " + std::to_string(at)};
        }
        return;
    }
    // Also reached by a known verb with the wrong number of words.
    throw BadLine{"page takes edit|duplicate|delete I or move FROM TO (see --help)"};
}

void Commands::PrintPages(Tamsine::ApplicationOperator& app) {
    Tamsine::Coord::Model& model = EditedModel(app, "print pages");
    // An open overview is asked for its own count and selection. Otherwise both come from the
    // model, where the selected page is the post being edited.
    if (Tamsine::UI::MultiCoordPreviewView* overview = ReadyOverview(app))
        print("pages " + std::to_string(overview->PageCount()) + " selected=" + std::to_string(overview->SelectedIndex()));
    else
        print("pages " + std::to_string(model.MultiCoordModel().DraftModels().size()) +
              " selected=" + std::to_string(model.CurrentPostIndex()));
    // As stored: the store's working drafts in picture-index order.
    auto stored = app.LocalDbAccessor()->PostTempDraftAccessor().GetAll();
    // Sorts a local copy, so the store's order is untouched. The stable sort keeps drafts that
    // share an index in the order the store gave them.
    std::stable_sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.PostIndex < b.PostIndex; });
    // These lines come from the store and not from the source of the count above, so the two can
    // be compared.
    for (const auto& page : stored)
        print("page " + std::to_string(page.PostIndex) + " draft=" + std::to_string(page.Id));
}

void Commands::PrintRegister(Tamsine::ApplicationOperator& app) {
    for (const std::string& line : RegisterLines::Lines(EditedModel(app, "print register").Avatar())) print(line);
}

// ---- the filter panel

Tamsine::UI::CoordFilter& Commands::FilterPanel(Tamsine::ApplicationOperator& app, const std::string& command) {
    Presenter(app, command);
    Tamsine::UI::CoordFilter* panel = ReadyFilter(app);
    if (!panel) throw BadLine{command + ": the filter panel is not open"};
    return *panel;
}

void Commands::Filter(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app) {
    using Tab = Tamsine::UI::CoordFilter::TabType;
    const std::string verb = words.size() >= 2 ? words[1] : "";
    const std::string command = "filter " + verb;
    if (verb == "open" && words.size() == 2) {
        Presenter(app, command);
        if (ReadyFilter(app)) return;
        // Uses the finish group's own press command. Its result is not looked at; the wait below
        // decides whether the panel opened.
        fingers.Run({"press", "filter"}, app, OutfitScene(app));
        const auto shown = [&app] { return ReadyFilter(app) != nullptr; };
        for (int i = 0; i < MaxOpenFrames && !shown(); ++i) frame();
        if (!shown()) throw BadLine{command + ": the filter panel did not open"};
        // The panel turns to the tab last used two frames after it opens.
        return Settle(app);
    }
    if ((verb == "pick" || verb == "blur") && words.size() == 3) {
        const Tab tab = verb == "pick" ? Tab::Filter : Tab::Blur;
        // `none` becomes the empty id. A blur word is resolved before the panel is looked up, so a
        // wrong one is reported as such even when no panel is open.
        const std::string id = verb == "pick" ? (words[2] == NoFilterWord ? std::string() : words[2]) : BlurId(words[2]);
        Tamsine::UI::CoordFilter& panel = FilterPanel(app, command);
        // The tab is pressed only when another one is current, and the frames after it let that
        // press take effect before a cell is pressed.
        if (panel.CurrentTabTypeRp().Value() != tab) {
            panel.PressTab(tab);
            Frames(SettleFrames);
        }
        // The panel is looked up again because the frames after a tab press may have closed it.
        if (!FilterPanel(app, command).PressCell(tab, id))
            throw BadLine{command + ": the panel's list has no cell " + words[2]};
        return Settle(app);
    }
    if (verb == "hold" && words.size() == 3) {
        const auto seconds = Tools::ScriptNumber(words[2], MaxHoldSeconds);
        // The upper limit is handed to ScriptNumber; negative values are refused here.
        if (!seconds || *seconds < 0) throw BadLine{"filter hold takes seconds from 0: " + words[2]};
        FilterPanel(app, command).PressHold();
        // Rounded to the nearest frame: 0.5 seconds give 30 frames, 0.01 give 0.6 and so 1, and 0
        // releases with no frame between. The limit of 60 seconds gives 3600, well within int.
        Frames(static_cast<int>(std::lround(*seconds * FramesPerSecond)));
        // The finger lifts even where the panel has gone meanwhile.
        if (Tamsine::UI::CoordFilter* panel = ReadyFilter(app)) panel->ReleaseHold();
        return Settle(app);
    }
    if (verb == "close" && words.size() == 2) {
        // Called only to fail when the panel is not open. The back key goes to the whole app, so
        // without this check it would be sent with no filter panel to close.
        FilterPanel(app, command);
        // The back key, as a user closes the panel.
        app.OnBack();
        // Runs until the panel stops being ready, which is already so once it is marked closed or
        // is being destroyed. Settle then covers the work that follows.
        for (int i = 0; i < MaxOpenFrames && ReadyFilter(app); ++i) frame();
        if (ReadyFilter(app)) throw BadLine{command + ": the back key did not close the filter panel"};
        return Settle(app);
    }
    throw BadLine{"filter takes open, pick ID|none, blur N, hold S or close (see --help)"};
}

void Commands::PrintFilter(Tamsine::ApplicationOperator& app) {
    // Read from the edited model, not from the panel, so it works with the panel closed and can be
    // compared with the `filter emit` lines. The blur prints as its number, a form `filter blur`
    // also accepts.
    auto& filter = EditedModel(app, "print filter").FilterModel();
    print("filter " + JsonText(filter.SelectedFilterId().Value()) +
          " blur=" + std::to_string(static_cast<int>(filter.SelectedBlurType().Value())));
}

// ---- the lines as they happen

void Commands::Poll(Tamsine::ApplicationOperator& app) {
    // Without layers there is nothing to search, and the present subscriptions stay as they are.
    if (!app.Layer()) return;
    // Found on the layers: asking the scene for its presenter would build one.
    Tamsine::UI::CoordItemSetting* panel = ProbeViews::FindOpen<Tamsine::UI::CoordItemSetting>(*app.Layer());
    // Subscribes only when the id changes, so a panel that stays open is not subscribed to again
    // each frame. A closed panel gives id 0, which differs from the watched one and drops the old
    // subscription. Ids are compared because a new panel could get the address of an old one.
    if (const std::int32_t id = panel ? panel->GetInstanceID() : 0; id != watchedPanel) {
        panelWatch.Clear();
        watchedPanel = id;
        if (panel)
            panelWatch.Add(panel->ChangeObservable().Subscribe([print = print](const auto& change) {
                print("reset change " + CategoryName(change.first) + " " + Bool(change.second));
            }));
    }
    Tamsine::UI::CoordFilter* filter = ProbeViews::FindOpen<Tamsine::UI::CoordFilter>(*app.Layer());
    if (const std::int32_t id = filter ? filter->GetInstanceID() : 0; id != watchedFilter) {
        filterWatch.Clear();
        watchedFilter = id;
        // Nothing to subscribe to. The emitted values go stale here and are set again when the
        // next panel is found.
        if (!filter) return;
        // Both halves start from the panel's present choice, because a report brings only one of
        // them. If the panel opens with filter "a" and a blur numbered 1, picking "b" prints "b"
        // together with 1. This must precede subscribing, or an early report would print old
        // values.
        emittedFilter = filter->SelectedFilterId();
        emittedBlur = Tamsine::PostBlurTypeExtension::ToEnum(filter->SelectedBlurId());
        const auto report = [this] {
            print("filter emit " + JsonText(emittedFilter) + " " + std::to_string(static_cast<int>(emittedBlur)));
        };
        // Captures report by value, since it is a local that is gone when the callback runs, and
        // this for the stored halves.
        filterWatch.Add(filter->SelectFilterObs().Subscribe([this, report](const std::string& filterId) {
            emittedFilter = filterId;
            report();
        }));
        // The blur arrives as an id and is kept as its enum value, so an id that ToEnum does not
        // know prints as the number of NONE.
        filterWatch.Add(filter->SelectBlurObs().Subscribe([this, report](const std::string& blurId) {
            emittedBlur = Tamsine::PostBlurTypeExtension::ToEnum(blurId);
            report();
        }));
    }
}

}  // namespace Tools::CoordSceneResetPage
