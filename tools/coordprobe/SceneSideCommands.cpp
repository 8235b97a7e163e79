/*
 * Runs script commands on three parts of the outfit editor's screen: the worn-item column, the
 * theme list and the adjust panel. Run matches the words of a line, finds the live view by
 * searching the layers, works it as a user would and prints the outcome. FindSide must come before
 * PrintSide or Drag, since both read the references it stores. The adjust commands go through
 * Panel, which opens the panel if need be and subscribes to its reports once, so values print as
 * they arrive, also during later commands. Time passes only through the frame callback.
 */
#include "tools/coordprobe/SceneSideCommands.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/coord/model/CoordListItemData.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/model/Model.h"
#include "app/coord/model/ThemeInfo.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterModel.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/coord/CoordAdjust.h"
#include "app/ui/coord/CoordEquipListItem.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordListLeftSideMenu.h"
#include "app/ui/coord/ThemeList.h"
#include "app/ui/coord/ThemeListItems.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Slider.h"
#include "tools/coordprobe/ProbeLines.h"

namespace Tools::CoordSceneSide {

const char* const Usage =
    "  print side                     -> side ROWS (the worn-item column top to bottom: ids, - for an empty slot,\n"
    "                                    once its animations ended) and sidelocked ROWS (the locked ones, or none)\n"
    "  side drag FROM TO              (a row dragged from sibling place FROM to TO, reported a place at a time)\n"
    "                                 -> side pair A B per step | side pair none where a step maps to no pair\n"
    "  print themes                   -> row name NAME-JSON | row label TEXT-JSON | row tiles IDS, per theme-list row\n"
    "  adjust tab NAME                (a tab of the adjust panel, opened when the editor has not: Hair Eye Eyebrow\n"
    "                                  Nose Lip Faceline)\n"
    "  slider NAME VALUE              (size position distance hairBrightness headRotate headScale colorTint;\n"
    "                                  eyebrowOption 0|1) as the user moves it\n"
    "  print adjust                   -> adjust TAB ROWS (the marked tab and the shown rows)\n"
    "Lines as they happen: adjust PART VALUE for each value the adjust panel reports.\n";

namespace {

using Tamsine::UI::CoordAdjust;
using Tamsine::UI::CoordEquipListItem;
using Tamsine::UI::CoordListLeftSideMenu;
using Tools::ProbeLines::BadLine;
using Tools::ProbeLines::Integer;
using Tools::ProbeLines::JsonText;
using Tools::ProbeLines::Joined;

// Bounds two waits that end differently: PrintSide prints the column as it stands when the frames
// run out, while Panel throws.
constexpr int MaxSettleFrames = 600;
// The order is a contract: the same index picks a name here and a button in categoryButtons, and
// MarkedTab's result is looked up here too. A list shorter than TabCount would still compile and
// leave null names.
constexpr const char* TabNames[CoordAdjust::TabCount] = {"Hair", "Eye", "Eyebrow", "Nose", "Lip", "Faceline"};

// %g keeps six significant digits and drops trailing zeros, so 0.5 prints as 0.5 and 1.0 as 1.
// Even a long result such as -1.17549e-38 fits the buffer easily.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Ties a script word to a slider through a pointer to member, so one table serves whichever panel
// is open, both for moving a slider and for listing the shown rows.
struct PanelPart {
    const char* name;
    Engine::ObjectRef<Engine::Slider> CoordAdjust::*slider;
};

// The table's order is the order in which print adjust lists the rows. eyebrowOption is missing
// because it is a toggle and not a slider; Run handles it separately.
constexpr PanelPart SliderParts[] = {
    {"size", &CoordAdjust::size},
    {"position", &CoordAdjust::position},
    {"distance", &CoordAdjust::distance},
    {"hairBrightness", &CoordAdjust::hairBrightness},
    {"headRotate", &CoordAdjust::headRotate},
    {"headScale", &CoordAdjust::headScale},
    {"colorTint", &CoordAdjust::colorTint},
};

// Returns the first live match, taking the layers in LayerTypes order, or null. Objects already
// being destroyed are passed over, so a closing view is not picked while its successor is on
// screen.
template <class T>
T* FindOnLayers(Tamsine::ApplicationOperator& app) {
    for (Tamsine::LayerType layer : app.Layer()->LayerTypes()) {
        Engine::RectTransform* content = app.Layer()->GetContentTransform(layer);
        if (!content) continue;
        for (T* found : content->gameObject()->GetComponentsInChildren<T>())
            if (!found->gameObject()->IsBeingDestroyed()) return found;
    }
    return nullptr;
}

}  // namespace

Commands::Commands(Print print, Frame frame) : print(std::move(print)), frame(std::move(frame)) {}

// The report callbacks capture this, so the subscriptions must end before the object does; a panel
// that outlives it would otherwise call into freed memory.
Commands::~Commands() { panelReports.Dispose(); }

// False means no command matched, which includes a known command with the wrong number of words. A
// matched command with an unusable argument or a missing view throws BadLine instead. words must
// hold at least one entry, as the first is read unchecked.
bool Commands::Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app,
                   Tamsine::Coord::CoordScene* scene) {
    const std::string& command = words[0];
    // Checked per command and not on entry, so that a line belonging to none of these commands
    // still returns false when no outfit scene is open.
    const auto needScene = [&]() -> Tamsine::Coord::CoordScene& {
        if (!scene || !scene->Model()) throw BadLine{command + ": the outfit scene is not open"};
        return *scene;
    };
    if (command == "print" && words.size() == 2 && words[1] == "side") {
        needScene();
        FindSide(app, "print side");
        PrintSide();
        return true;
    }
    if (command == "side" && words.size() == 4 && words[1] == "drag") {
        const auto from = static_cast<std::int32_t>(Integer(words[2], -1000, 1000));
        const auto to = static_cast<std::int32_t>(Integer(words[3], -1000, 1000));
        Tamsine::Coord::CoordScene& opened = needScene();
        FindSide(app, "side drag");
        Drag(from, to, opened);
        return true;
    }
    if (command == "print" && words.size() == 2 && words[1] == "themes") {
        PrintThemes(app, needScene());
        return true;
    }
    if (command == "adjust" && words.size() == 3 && words[1] == "tab") {
        CoordAdjust& panel = Panel(app, scene);
        for (std::size_t i = 0; i < CoordAdjust::TabCount; ++i)
            if (words[2] == TabNames[i]) {
                Tamsine::UI::ExButton::SetAnyProcess(false);
                if (panel.categoryButtons[i]) panel.categoryButtons[i]->onClick().Invoke();
                frame();
                return true;
            }
        throw BadLine{"adjust tab takes Hair, Eye, Eyebrow, Nose, Lip or Faceline: " + words[2]};
    }
    if (command == "slider" && words.size() == 3) {
        CoordAdjust& panel = Panel(app, scene);
        if (words[1] == "eyebrowOption") {
            const bool on = Integer(words[2], 0, 1) == 1;
            if (panel.eyebrowOption) panel.eyebrowOption->SetIsOn(on);
            frame();
            return true;
        }
        for (const PanelPart& part : SliderParts)
            if (words[1] == part.name) {
                // Sliders take whole numbers only. The limit of 1000000 is below 2^24 (16777216),
                // so the conversion to float is exact.
                const auto value = static_cast<float>(Integer(words[2], -1000000, 1000000));
                if (Engine::Slider* slider = (panel.*part.slider).Get()) slider->SetValue(value);
                frame();
                return true;
            }
        throw BadLine{"slider: no part named " + words[1]};
    }
    if (command == "print" && words.size() == 2 && words[1] == "adjust") {
        CoordAdjust& panel = Panel(app, scene);
        // A negative index means no tab is marked and prints as a dash.
        const std::int32_t tab = panel.MarkedTab();
        std::vector<std::string> rows;
        for (const PanelPart& part : SliderParts)
            if (CoordAdjust::RowShown((panel.*part.slider).Get())) rows.push_back(part.name);
        if (CoordAdjust::RowShown(panel.eyebrowOption.Get())) rows.push_back("eyebrowOption");
        print(std::string("adjust ") + (tab >= 0 ? TabNames[tab] : "-") + " " + (rows.empty() ? "-" : Joined(rows)));
        return true;
    }
    return false;
}

// The item list screen's own column, as the editor fills it after each step.
void Commands::FindSide(Tamsine::ApplicationOperator& app, const std::string& command) {
    // Looked up afresh for each command, so a screen that was closed and reopened in between is
    // not confused with the old one.
    auto* list = FindOnLayers<Tamsine::UI::CoordList>(app);
    if (!list || !list->LeftSideMenu()) throw BadLine{command + ": the editor has no item list screen"};
    side = Engine::ObjectRef<CoordListLeftSideMenu>(list->LeftSideMenu());
    screen = Engine::ObjectRef<Tamsine::UI::CoordList>(list);
}

void Commands::PrintSide() {
    // Rows on their way out count as well as moving ones; otherwise the column could be printed
    // before a removal has finished.
    const auto busy = [this] {
        if (!side->LeavingRows().empty()) return true;
        for (CoordEquipListItem* row : side->Rows())
            if (row->IsAnimating()) return true;
        return false;
    };
    for (int i = 0; i < MaxSettleFrames && busy(); ++i) frame();
    std::vector<std::string> rows, locked;
    for (CoordEquipListItem* row : side->Rows()) {
        const std::string shown = row->ItemId().empty() ? "-" : row->ItemId();
        rows.push_back(shown);
        if (row->IsLocked()) locked.push_back(shown);
    }
    print("side " + (rows.empty() ? std::string("-") : Joined(rows)));
    print("sidelocked " + (locked.empty() ? std::string("none") : Joined(locked)));
}

// A row dragged from place FROM to TO, as the reorder view reports it: one step of one place at a
// time, the row dropped one place on, then the editor's own handling of the report. A step that
// maps to no pair ends the drag there, as the view refuses a drop onto a locked slot.
void Commands::Drag(std::int32_t from, std::int32_t to, Tamsine::Coord::CoordScene& scene) {
    // From 1 to 3 the loop asks for the pairs (1, 2) and (2, 3); from 3 to 1 for (3, 2) and (2,
    // 1).
    const std::int32_t step = to > from ? 1 : -1;
    for (std::int32_t place = from; place != to; place += step) {
        // The pair is asked for before the row moves, while the places still describe the order
        // ahead of this step.
        const auto [first, second] = screen->GetChangeItemIdPair(place, place + step);
        if (first.empty() || second.empty()) {
            print("side pair none");
            break;
        }
        print("side pair " + first + " " + second);
        // Read again on each step, because the presenter's handling of the step before may have
        // refilled the column.
        const std::vector<CoordEquipListItem*> rows = side->Rows();
        Engine::Transform* content = rows.empty() ? nullptr : rows.front()->transform()->parent();
        // A negative place turns into a huge unsigned value here and fails the comparison, so it
        // moves nothing.
        if (content && static_cast<std::size_t>(place) < content->childCount())
            content->GetChild(static_cast<std::size_t>(place))->SetSiblingIndex(place + step);
        // Told only after the row has its new sibling place, the order in which a real drop
        // reaches the editor.
        if (Tamsine::Coord::CoordPresenter* presenter = scene.CoordPresenter().Presenter())
            presenter->ChangeEquipListIndex({place, place + step});
    }
    // With equal places the loop never ran, so the line a script waits for is printed here.
    if (from == to) print("side pair none");
    frame();
}

// The screen's own theme list shows every theme's rows for the printing; the grid comes back
// afterwards when it was showing.
void Commands::PrintThemes(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene& scene) {
    auto* screenList = FindOnLayers<Tamsine::UI::CoordList>(app);
    if (!screenList || !screenList->ThemeLayout()) throw BadLine{"print themes: the editor has no item list screen"};
    Tamsine::UI::ThemeList* themes = screenList->ThemeLayout();
    // Must be read before CreateThemeList, which brings the theme list up and would hide the
    // earlier state.
    const bool wasShown = screenList->IsThemeListShown();
    Tamsine::Filter::FilterModel filter(app.Master() ? &app.Master()->Item() : nullptr);
    const auto list = scene.Model()->Coord().Theme().GetThemeInfoList(pb::THEME_ALL, filter, true);
    screenList->CreateThemeList(list, 0);
    frame();
    // The records are taken out before the grid returns, so the printing does not depend on what
    // hiding does to the list's data.
    std::vector<Brivel::AsyncScrollListView::AsyncScrollListView::Record> rows;
    if (themes->DisplayData()) rows = themes->DisplayData()->Items();
    if (!wasShown) screenList->ShowThemeList(false);
    for (const auto& record : rows) {
        if (const auto* name = dynamic_cast<const Tamsine::UI::ThemeNameItem::Data*>(record.get())) {
            print("row name " + JsonText(name->label));
        } else if (const auto* label = dynamic_cast<const Tamsine::UI::ThemeItemOwnerLabelItem::Data*>(record.get())) {
            print("row label " + JsonText(label->isRental ? Tamsine::UI::ThemeItemOwnerLabelItem::RentalText
                                                          : Tamsine::UI::ThemeItemOwnerLabelItem::OwnText));
        } else if (const auto* group = dynamic_cast<const Tamsine::UI::ThemeItemGroup::Data*>(record.get())) {
            std::vector<std::string> ids;
            for (const auto& item : group->ItemList) ids.push_back(item->ItemId());
            print("row tiles " + Joined(ids));
        }
    }
}

// The open panel; the first time it is seen its reports are printed from then on. An editor that
// does not open it on its Adjust code has it opened here, set up on the current category.
CoordAdjust& Commands::Panel(Tamsine::ApplicationOperator& app, Tamsine::Coord::CoordScene* scene) {
    CoordAdjust* panel = FindOnLayers<CoordAdjust>(app);
    if (!panel) {
        if (!scene || !scene->Model()) throw BadLine{"the adjust panel needs the outfit scene"};
        auto open = app.Layer()->AddFirstAsync<CoordAdjust>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::CoordAdjust);
        // The opening advances with the frames, so waiting without running them would never end
        // it.
        for (int i = 0; i < MaxSettleFrames && !open.IsCompleted(); ++i) frame();
        panel = open.IsCompleted() ? open.Result() : nullptr;
        if (!panel) throw BadLine{"the adjust panel could not be opened"};
        const pb::ItemCategory category = scene->Model()->Coord().CurrentCategory();
        // The callbacks return zeros, so a panel opened here does not start from the outfit's own
        // values. With no current category it is set up for hair.
        panel->Setup(category == pb::ITEM_CATEGORY_NONE ? pb::HAIR : category, {},
                     [](pb::ItemCategory) { return std::array<std::int32_t, 3>{}; }, false, [] { return 0.0f; }, 0, 0,
                     0);
        // The subscriptions come after these frames, so values reported while the panel settles
        // have no listener here yet.
        for (int i = 0; i < 30; ++i) frame();
    }
    // Subscribing on each command would print every value several times. A different panel
    // replaces the old subscriptions, which belong to a view no longer used.
    if (heardPanel.Get() != panel) {
        panelReports.Clear();
        heardPanel = Engine::ObjectRef<CoordAdjust>(panel);
        const auto report = [this](const char* name) {
            // The inner callback copies name, since report itself is gone when values arrive; the
            // pointer stays valid because the names are string literals.
            return [this, name](const float& value) { print(std::string("adjust ") + name + " " + Number(value)); };
        };
        panelReports.Add(panel->sizeSubject.Subscribe(report("size")));
        panelReports.Add(panel->positionSubject.Subscribe(report("position")));
        panelReports.Add(panel->distanceSubject.Subscribe(report("distance")));
        panelReports.Add(panel->hairBrightnessSubject.Subscribe(report("hairBrightness")));
        panelReports.Add(panel->headRotateSubject.Subscribe(report("headRotate")));
        panelReports.Add(panel->headScaleSubject.Subscribe(report("headScale")));
        panelReports.Add(panel->colorTintSubject.Subscribe(report("colorTint")));
        panelReports.Add(panel->eyebrowOptionSubject.Subscribe(
            [this](const bool& on) { print(std::string("adjust eyebrowOption ") + (on ? "1" : "0")); }));
    }
    return *panel;
}

}  // namespace Tools::CoordSceneSide
