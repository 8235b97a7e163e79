// The filter scene: the item filter's sort, rarity and combined dialogs under the layer facade with
// their built-in templates. Each dialog opens on the Middle layer and is set up from the script;
// confirm prints its result and closes it, as the item filter does. One dialog is open at a time.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/filter/FilterDefine.h"
#include "app/filter/RarityExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/filter/FilterDialog.h"
#include "app/ui/filter/FilterMaps.h"
#include "app/ui/filter/SelectFilterDialog.h"
#include "app/ui/filter/SortDialog.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/core/EnumInfo.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/PointerEventData.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::ExToggle;
using Tamsine::UI::Filter::FilterDialog;
using Tamsine::UI::Filter::RarityMap;
using Tamsine::UI::Filter::SelectFilterDialog;
using Tamsine::UI::Filter::SortDialog;
using Tamsine::UI::Filter::SortMap;
using SortType = Tamsine::Filter::FilterDefine::SortType;
using Sort = Tamsine::Filter::FilterDefine::Sort;

// Frames an open dialog may take to load its template.
constexpr int OpenFramesOfFilter = 60;
// Frames after a switch tap: past the toggles' 0.2 s click lock.
constexpr int ToggleFramesOfFilter = 13;
// Frames after a button tap: past the buttons' 300 ms lock.
constexpr int ButtonFramesOfFilter = 19;

// The command word is not counted: "sort" with its 5 arguments is a list of 6 words. The list must
// hold at least the command, because the subtraction is unsigned.
void ArityOfFilter(const std::vector<std::string>& words, std::size_t count) {
    if (words.size() - 1 != count) throw ScriptError{words[0] + " takes " + std::to_string(count) + " arguments"};
}

// Only the two exact lower-case spellings pass; "True" or "1" is a ScriptError and not a silent
// false.
bool BoolOfFilter(const std::string& word) {
    if (word == "true") return true;
    if (word == "false") return false;
    throw ScriptError{"not true or false: " + word};
}

const char* NameOfBoolOfFilter(bool value) { return value ? "true" : "false"; }

// Turns a script word into a member of E by its name. The what argument is only the noun for the
// error message, as in "no sort key named X".
template <class E>
E MemberOfFilter(const std::string& word, const char* what) {
    const std::optional<E> value = Engine::Enums::Parse<E>(word);
    if (!value) throw ScriptError{std::string("no ") + what + " named " + word};
    return *value;
}

// "KEY=DIR,..." or "none".
SortMap SortMapOfFilter(const std::string& word) {
    // The result is filled as a list of pairs, so the order of the script is kept and a key given
    // twice stays in it twice.
    SortMap map;
    if (word == "none") return map;
    for (const std::string& pair : SplitAt(word, ',')) {
        const std::vector<std::string> parts = SplitAt(pair, '=');
        // A pair needs exactly one '='. "Release=Desc" gives the entry (Release, Desc), while
        // "Release" alone has one part and "Release=Desc=Asc" three, and both throw.
        if (parts.size() != 2) throw ScriptError{"not KEY=DIR: " + pair};
        map.emplace_back(MemberOfFilter<SortType>(parts[0], "sort key"), MemberOfFilter<Sort>(parts[1], "direction"));
    }
    return map;
}

// "N=on,R=off,..." or "none".
RarityMap RarityMapOfFilter(const std::string& word) {
    RarityMap map;
    if (word == "none") return map;
    for (const std::string& pair : SplitAt(word, ',')) {
        const std::vector<std::string> parts = SplitAt(pair, '=');
        if (parts.size() != 2) throw ScriptError{"not RARITY=on|off: " + pair};
        const pb::ItemRarity::Enum rarity = Tamsine::Filter::RarityExtension::Convert(parts[0]);
        // Converting back to the short name is the real check: a word passes only if it is exactly
        // the name of the rarity it was converted to.
        if (Tamsine::Filter::RarityExtension::ShortName(rarity) != parts[0]) throw ScriptError{"no rarity named " + parts[0]};
        if (parts[1] != "on" && parts[1] != "off") throw ScriptError{"not on or off: " + parts[1]};
        map.emplace_back(rarity, parts[1] == "on");
    }
    return map;
}

// Each entry brings its own leading space, so callers can append the text directly and an empty
// map adds nothing. Scripts write on and off but this prints true and false: N on and R off give "
// N=true R=false".
std::string RaritiesOfFilter(const RarityMap& map) {
    std::string text;
    for (const auto& [rarity, shown] : map)
        text += " " + Tamsine::Filter::RarityExtension::ShortName(rarity) + "=" + NameOfBoolOfFilter(shown);
    return text;
}

// A left click, as the event system delivers it.
template <class T>
void ClickOfFilter(T* target) {
    // A missing target is skipped without an error, so callers that must have one check for it
    // first, as confirm does.
    if (!target) return;
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    target->OnPointerClick(data);
}

// At most one of sort_, select_ and filter_ is set, and kind_ and confirm_ belong to that same
// dialog. Open and Close keep this so: each opening command goes through Open, which closes the
// old dialog first, and then fills in its own reference and subscription.
class FilterScene final : public Scene {
public:
    // The root object has to exist before the handler, which is built on its transform.
    explicit FilterScene(Harness& harness) : harness_(harness) {
        const Tamsine::UIConfiguration config = Tamsine::UIConfiguration::FromJson(
            R"({"referenceResolution": {"x": 750, "y": 1334}, "renderMode": "ScreenSpaceOverlay"})");
        // The facade's layers are root canvases of their own; the facade registers the templates.
        layerRoot_ = Engine::GameObject::CreateUI("CanvasRoot");
        layers_ = std::make_unique<Tamsine::LayerHandler>(layerRoot_->transform(), config, false);
    }

    ~FilterScene() override {
        // Teardown reports nothing: the script has ended.
        confirm_.Dispose();
        // The handler is disposed explicitly before it is destroyed. The confirm subscription is
        // already gone by then, so its handler cannot call into a scene that is being torn down.
        layers_->Dispose();
        layers_.reset();
    }

    // The result is the number of frames the command needs: 1 where nothing has to be waited for,
    // more after a tap that starts a click lock. An empty result means the word is not a command
    // of this scene.
    std::optional<int> Command(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "sort") return OpenSort(words);
        if (command == "select") return OpenSelect(words);
        if (command == "filterdlg") return OpenFilter(words);
        if (command == "toggle") return Toggle(words);
        if (command == "clearsearch") {
            ArityOfFilter(words, 0);
            FilterDialog* dialog = filter_.Get();
            if (!dialog) throw ScriptError{"clearsearch needs the filter dialog open"};
            ClickOfFilter(dialog->clearButton.Get());
            // At 60 frames a second the 300 ms lock lasts 18 frames, so after 19 the next tap
            // counts again.
            return ButtonFramesOfFilter;
        }
        if (command == "confirm") {
            ArityOfFilter(words, 0);
            // Takes the button of whichever dialog is open. The click then runs the whole path a
            // user would cause: the dialog raises its confirm, the handler made on opening prints
            // the result, and Close follows.
            Tamsine::UI::ExButton* button = sort_     ? sort_->confirmButton.Get()
                                            : select_ ? select_->confirmButton.Get()
                                            : filter_ ? filter_->confirmButton.Get()
                                                      : nullptr;
            if (!button) throw ScriptError{"confirm needs a dialog open"};
            ClickOfFilter(button);
            return ButtonFramesOfFilter;
        }
        return std::nullopt;
    }

    // Rows are printed only for the dialogs that have them; the selection dialog shows just its
    // toggles. With no dialog open nothing is printed.
    void Print() override {
        if (SortDialog* dialog = sort_.Get()) {
            PrintRow("poss", dialog->possessionsParent.Get());
            PrintRow("last", dialog->lastUseParent.Get());
            PrintRow("save", dialog->saveParent.Get());
        }
        if (FilterDialog* dialog = filter_.Get()) PrintRow("present", dialog->presentRoot.Get());
        for (const auto& [name, toggle] : Toggles())
            harness_.Answer("toggle " + name + " " + (toggle->isOn() ? "on" : "off"));
    }

private:
    // All arguments are parsed before Open is called, so a mistake in the script throws while the
    // previous dialog is still up and untouched. OpenSelect and OpenFilter keep the same order.
    int OpenSort(const std::vector<std::string>& words) {
        ArityOfFilter(words, 5);
        const SortMap map = SortMapOfFilter(words[1]);
        const bool possessions = BoolOfFilter(words[2]);
        const bool lastUse = BoolOfFilter(words[3]);
        const bool save = BoolOfFilter(words[4]);
        const bool defaultIsSave = BoolOfFilter(words[5]);
        SortDialog* dialog = Open<SortDialog>(SubLayerType::SortDialog);
        dialog->Setup("並び替え", map, possessions, lastUse, save, defaultIsSave);
        sort_ = dialog;
        // The handler holds a reference and not the bare pointer, so it can tell when the dialog
        // is gone and do nothing.
        Engine::ObjectRef<SortDialog> ref(dialog);
        confirm_ = dialog->ConfirmObservable().Subscribe([this, ref](Engine::Rx::Unit) {
            SortDialog* confirmed = ref.Get();
            if (!confirmed) return;
            // The result is copied and reported before Close, which drops both the subscription
            // and the dialog. With Release set to Desc and the save switch on, the line reads
            // "result Release=Desc save=true".
            const SortDialog::SortResult result = confirmed->Result();
            std::string line = "result";
            for (const auto& [type, sort] : result.sort)
                line += " " + std::string(Engine::Enums::ToString(type)) + "=" + std::string(Engine::Enums::ToString(sort));
            harness_.Event(line + " save=" + NameOfBoolOfFilter(result.isSave));
            Close();
        });
        return 1;
    }

    // Works like OpenSort with a single argument, the list of rarities. The event is the word
    // result followed by the text of RaritiesOfFilter.
    int OpenSelect(const std::vector<std::string>& words) {
        ArityOfFilter(words, 1);
        const RarityMap map = RarityMapOfFilter(words[1]);
        SelectFilterDialog* dialog = Open<SelectFilterDialog>(SubLayerType::SelectFilterDialog);
        dialog->Setup("レアリティ", map);
        select_ = dialog;
        Engine::ObjectRef<SelectFilterDialog> ref(dialog);
        confirm_ = dialog->ConfirmObservable().Subscribe([this, ref](Engine::Rx::Unit) {
            SelectFilterDialog* confirmed = ref.Get();
            if (!confirmed) return;
            harness_.Event("result" + RaritiesOfFilter(confirmed->Result()));
            Close();
        });
        return 1;
    }

    // The flags and the list are given to Setup in the script's order, but the search text comes
    // last, after the fixed placeholder string. On confirm, the present flag, the rarities and the
    // text are printed on one line.
    int OpenFilter(const std::vector<std::string>& words) {
        ArityOfFilter(words, 4);
        const bool fixed = BoolOfFilter(words[1]);
        const bool present = BoolOfFilter(words[2]);
        const RarityMap map = RarityMapOfFilter(words[3]);
        const std::string text = ParseText(words[4], "TEXT");
        FilterDialog* dialog = Open<FilterDialog>(SubLayerType::FilterDialog);
        dialog->Setup(fixed, present, map, "アイテム名で検索", text);
        filter_ = dialog;
        Engine::ObjectRef<FilterDialog> ref(dialog);
        confirm_ = dialog->ConfirmObservable().Subscribe([this, ref](Engine::Rx::Unit) {
            FilterDialog* confirmed = ref.Get();
            if (!confirmed) return;
            const FilterDialog::FilterResult result = confirmed->Result();
            harness_.Event(std::string("result present=") + NameOfBoolOfFilter(result.isPresent) +
                           RaritiesOfFilter(result.rarity) + " text " + Text(result.text));
            Close();
        });
        return 1;
    }

    int Toggle(const std::vector<std::string>& words) {
        ArityOfFilter(words, 2);
        if (words[2] != "on" && words[2] != "off") throw ScriptError{"not on or off: " + words[2]};
        for (const auto& [name, toggle] : Toggles()) {
            if (name != words[1]) continue;
            // The command asks for a state and not for a flip: a switch already in that state is
            // left alone and costs one frame. This comes before the hidden check, so a hidden
            // switch raises an error only if it would have to change.
            if (toggle->isOn() == (words[2] == "on")) return 1;
            // No finger reaches a switch on a hidden row.
            if (!toggle->gameObject()->activeInHierarchy()) throw ScriptError{"toggle " + name + " is hidden"};
            ClickOfFilter(toggle);
            // At 60 frames a second the 0.2 s lock lasts 12 frames, so a toggle command that
            // follows after 13 is not swallowed.
            return ToggleFramesOfFilter;
        }
        // Also reached when no dialog is open, because Toggles() then returns an empty list.
        throw ScriptError{"no toggle named " + words[1] + " in the open dialog"};
    }

    // The open dialog's switches by their script names, in print order.
    std::vector<std::pair<std::string, ExToggle*>> Toggles() const {
        // Built anew on each call from the dialog that is open, so no switch pointer outlives its
        // dialog here. Toggle and Print share the list, so each name that Print shows is one the
        // toggle command accepts.
        std::vector<std::pair<std::string, ExToggle*>> toggles;
        // A switch the dialog does not have is left out of the list and not kept as a null, so
        // callers can use each pointer without a test.
        auto add = [&toggles](std::string name, ExToggle* toggle) {
            if (toggle) toggles.emplace_back(std::move(name), toggle);
        };
        if (SortDialog* dialog = sort_.Get()) {
            const std::pair<const char*, SortType> keys[] = {{"acq", SortType::AcquisitionTime},
                                                             {"rel", SortType::Release},
                                                             {"poss", SortType::Possessions},
                                                             {"last", SortType::LastUseTime}};
            // Each sort key has two switches, index 0 for ascending and 1 for descending, so "acq"
            // yields acq-asc and acq-desc.
            for (const auto& [prefix, type] : keys) {
                add(std::string(prefix) + "-asc", dialog->Toggles(type)[0].Get());
                add(std::string(prefix) + "-desc", dialog->Toggles(type)[1].Get());
            }
            add("save", dialog->saveToggle.Get());
        }
        // Points at the dialog's own list to avoid a copy, and stays null for the sort dialog,
        // which has no rarity rows.
        const std::vector<Engine::ObjectRef<Tamsine::UI::Filter::SelectFilterItem>>* rows = nullptr;
        if (SelectFilterDialog* dialog = select_.Get()) rows = &dialog->ItemList();
        if (FilterDialog* dialog = filter_.Get()) {
            add("present", dialog->presentToggle.Get());
            rows = &dialog->ItemList();
        }
        if (rows)
            for (const auto& row : *rows)
                if (row) add("rarity-" + row->Key(), row->toggle.Get());
        return toggles;
    }

    void PrintRow(const char* name, const Engine::GameObject* row) {
        // Tests the whole chain of parents, so a row under an inactive object is hidden too. A row
        // that does not exist also prints as hidden.
        harness_.Answer(std::string("row ") + name + " " + (row && row->activeInHierarchy() ? "shown" : "hidden"));
    }

    // Opens a dialog of the kind in place of the open one and runs frames until it is there.
    template <class D>
    D* Open(SubLayerType kind) {
        // Closing first means that a failed opening leaves the scene with no dialog, not with the
        // old one.
        Close();
        Engine::Task<D*> opening = layers_->AddAsync<D>(LayerType::Middle, kind);
        // Loading advances only while frames run, so this runs them one by one and stops as soon
        // as the task is done, or after 60. A task that is complete at once costs no frame.
        for (int i = 0; i < OpenFramesOfFilter && !opening.IsCompleted(); ++i) harness_.RunFrames(1);
        // Result is read only from a task that finished successfully. One still running or one
        // that failed gives null and so the ScriptError below.
        D* dialog = opening.IsCompleted() && opening.IsCompletedSuccessfully() ? opening.Result() : nullptr;
        if (!dialog) throw ScriptError{"the dialog did not open"};
        // Set only once the dialog is there, so Close asks for the removal of a dialog that did
        // open.
        kind_ = kind;
        return dialog;
    }

    // As the item filter does on confirm: the subscription goes, then the dialog.
    void Close() {
        // Called from the confirm handlers as well as from Open. With nothing open it has no
        // effect, as each member is already empty and kind_ is None.
        confirm_.Dispose();
        confirm_ = {};
        sort_ = {};
        select_ = {};
        filter_ = {};
        // The removal is started and not waited for; it finishes during later frames. Resetting
        // kind_ afterwards keeps a second Close from removing the same dialog again.
        if (kind_ != SubLayerType::None) layers_->RemoveAsync(LayerType::Middle, {kind_}).Forget();
        kind_ = SubLayerType::None;
    }

    Harness& harness_;
    Engine::ObjectRef<Engine::GameObject> layerRoot_;
    std::unique_ptr<Tamsine::LayerHandler> layers_;
    Engine::ObjectRef<SortDialog> sort_;
    Engine::ObjectRef<SelectFilterDialog> select_;
    Engine::ObjectRef<FilterDialog> filter_;
    // None means that this scene has no dialog to remove; otherwise it is the sub-layer under
    // which Open added the current one.
    SubLayerType kind_ = SubLayerType::None;
    Engine::Disposable confirm_;
};

}  // namespace

// The switch names listed here are the ones Toggles() puts together, and the argument orders those
// of the Open methods, so they have to be changed together.
const char* const FilterHelp =
    "    the item filter's dialogs under the layer facade with their built-in templates, one open at a\n"
    "    time on the Middle layer; each command opens its dialog in place of the open one. KEY a sort key\n"
    "    (AcquisitionTime, Release, Possessions, LastUseTime), DIR None, Asc or Desc; PAIRS like\n"
    "    N=on,R=off (none for an empty list); flags true or false; TEXT a JSON string.\n"
    "    sort KEY=DIR|none POSS LAST SAVE DEFSAVE | select PAIRS | filterdlg FIXED PRESENT PAIRS TEXT\n"
    "    toggle NAME on|off (taps the switch when its state differs: acq-asc, acq-desc, rel-asc, rel-desc,\n"
    "    poss-asc, poss-desc, last-asc, last-desc, save, present, rarity-N, rarity-R, rarity-SR,\n"
    "    rarity-SSR; a switch on a hidden row cannot be tapped) | clearsearch | confirm (prints the\n"
    "    result and closes the dialog)\n"
    "    events: result KEY=DIR... save=BOOL, result N=BOOL... (row order),\n"
    "    result present=BOOL N=BOOL... text TEXT\n"
    "    print: row poss|last|save|present shown|hidden, toggle NAME on|off\n";

// Takes no options; the first one given ends in a UsageError before any layer is created.
std::unique_ptr<Scene> MakeFilterScene(Harness& harness, const std::vector<std::string>& options) {
    if (!options.empty()) throw UsageError{"filter: unknown option: " + options[0]};
    return std::make_unique<FilterScene>(harness);
}

}  // namespace UikitProbe
