// The widgets scene: the app's buttons, a toggle and the three touch detectors, each reporting
// what it raises.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/control/HoldDetector.h"
#include "app/ui/control/TapDetector.h"
#include "app/ui/control/TappingDetector.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "tools/uikit-probe/Scenes.h"

namespace UikitProbe {

namespace {

using Tamsine::ControlEventExtension;
using Engine::Rx::Unit;

const Engine::Color WhiteOfWidgets{1, 1, 1, 1};
// The detectors' areas, so that shots show where they lie.
const Engine::Color AreaOfWidgets{0.5f, 0.5f, 0.5f, 1};

// Each control or detector is wired in the constructor to a line of text that goes to the harness
// as an event. Only the selectable controls are also kept in controls_, which the interactable
// command and Print look up by name.
class WidgetsScene final : public Scene {
public:
    explicit WidgetsScene(Harness& harness) : harness_(harness) {
        auto* a = Button("A", 50, 100, 200, 100);
        auto* b = Button("B", 300, 100, 200, 100);
        auto* d = Button("D", 550, 100, 150, 100);
        auto* h = Button("H", 50, 300, 200, 100);
        auto* n = Button("N", 300, 300, 200, 100);
        // N is the one button that uses the disable panel, so that making N and another button not
        // interactable shows the two behaviours side by side.
        for (auto* plain : {a, b, d, h}) plain->useDisablePanel = false;
        n->useDisablePanel = true;
        // Button has already attached a click report to D and H, so these streams report in
        // addition to their clicks.
        Note(ControlEventExtension::OnDoubleClickAsObservable(d), "D doubleclick");
        Note(ControlEventExtension::OnHoldAsObservable(h), "H hold");
        Note(ControlEventExtension::OnHoldEndAsObservable(h), "H holdend");

        Engine::Image* toggleArea = Area("T", 550, 300, 150, 100, WhiteOfWidgets);
        auto* toggle = toggleArea->gameObject()->AddComponent<Tamsine::UI::ExToggle>();
        // The check mark shows while the toggle is on.
        Engine::GameObject* check = Engine::GameObject::CreateUI("check", toggleArea->transform());
        auto* checkRect = static_cast<Engine::RectTransform*>(check->transform());
        // Both anchors lie at the centre of the parent, so the size delta is the mark's full size,
        // 60 by 60. With anchors stretched over the 150 by 100 area it would be added to that size
        // and give 210 by 160.
        checkRect->SetAnchorMin({0.5f, 0.5f});
        checkRect->SetAnchorMax({0.5f, 0.5f});
        checkRect->SetSizeDelta({60, 60});
        auto* mark = check->AddComponent<Engine::Image>();
        mark->SetColor({0.1f, 0.1f, 0.1f, 1});
        // The mark lies on top of the toggle's area. Without this it would itself be hit by a
        // touch at the centre instead of the area image beneath it.
        mark->SetRaycastTarget(false);
        toggle->SetGraphic(mark);
        // The toggle does not go through Button, so it has to be entered here by hand. Without
        // this line, interactable would not know T and Print would leave it out.
        controls_["T"] = toggle;
        // Note drops the value it receives, so streams whose event line includes the value, this
        // one and the tap detector's TouchObs, are subscribed directly.
        ControlEventExtension::OnValueChangedAsObservable(toggle)
            .Subscribe([this](bool on) { harness_.Event(std::string("T value ") + (on ? "true" : "false")); })
            .AddTo(subscriptions_);

        // A detector is added to the object that carries the area image, which gives touches
        // something to hit. Detectors are not entered in controls_, so the interactable command
        // refuses their names.
        auto* hold = Area("HD", 50, 500, 150, 100, AreaOfWidgets)->gameObject()->AddComponent<Tamsine::UI::HoldDetector>();
        Note(hold->HoldStartObs(), "HD holdstart");
        Note(hold->HoldObs(), "HD hold");
        Note(hold->HoldCancelObs(), "HD holdcancel");
        Note(hold->HoldReleaseObs(), "HD holdrelease");
        auto* tap = Area("TD", 300, 500, 150, 100, AreaOfWidgets)->gameObject()->AddComponent<Tamsine::UI::TapDetector>();
        tap->TouchObs()
            .Subscribe([this](bool touching) { harness_.Event(std::string("TD touch ") + (touching ? "true" : "false")); })
            .AddTo(subscriptions_);
        Note(tap->TapObs(), "TD tap");
        auto* tapping =
            Area("TG", 550, 500, 150, 100, AreaOfWidgets)->gameObject()->AddComponent<Tamsine::UI::TappingDetector>();
        Note(tapping->TapStartObs(), "TG tapstart");
        Note(tapping->TappingObs(), "TG tapping");
        Note(tapping->TapEndObs(), "TG tapend");
    }
    // Ends the subscriptions first, while the members that their callbacks reach through this are
    // still there.
    ~WidgetsScene() override { subscriptions_.Dispose(); }

    std::optional<int> Command(const std::vector<std::string>& words) override {
        if (words[0] != "interactable") return std::nullopt;
        if (words.size() != 3) throw ScriptError{"interactable takes 2 arguments"};
        const auto control = controls_.find(words[1]);
        // A name that was never entered and an entry whose reference is empty get the same error.
        // The empty case matters because Print can add such entries through operator[].
        if (control == controls_.end() || !control->second) throw ScriptError{"no control named " + words[1]};
        // The word is checked before use, since the comparison below would otherwise read every
        // misspelling as false.
        if (words[2] != "true" && words[2] != "false") throw ScriptError{"interactable takes true or false: " + words[2]};
        control->second->SetInteractable(words[2] == "true");
        return 1;
    }

    void Print() override {
        // The fixed list sets the order of the answers and takes in every name entered in
        // controls_. A control whose reference is empty is skipped without a line.
        for (const char* name : {"A", "B", "D", "H", "N", "T"}) {
            Engine::Selectable* control = controls_[name].Get();
            if (!control) continue;
            const Engine::Vector3 scale = control->transform()->localScale();
            harness_.Answer(std::string(name) + " scale " + Number(scale.x) + " " + Number(scale.y));
        }
    }

private:
    // Puts an image of the given colour on the canvas and returns the image, not the object, so
    // callers go through gameObject() to add their control or detector next to it. The rectangle
    // is in canvas units from the top-left corner, y down.
    Engine::Image* Area(const std::string& name, float x, float y, float width, float height, Engine::Color color) {
        Engine::GameObject* object = Engine::GameObject::CreateUI(name, harness_.Canvas());
        Harness::Place(static_cast<Engine::RectTransform*>(object->transform()), x, y, width, height);
        auto* image = object->AddComponent<Engine::Image>();
        image->SetColor(color);
        return image;
    }

    Tamsine::UI::ExButton* Button(const std::string& name, float x, float y, float width, float height) {
        auto* button = Area(name, x, y, width, height, WhiteOfWidgets)->gameObject()->AddComponent<Tamsine::UI::ExButton>();
        // The name is captured by value because the listener is called long after this call and
        // its parameter are gone.
        button->onClick().AddListener([this, name] { harness_.Event(name + " click"); });
        controls_[name] = button;
        return button;
    }

    // The element type is deduced from the stream and its value is ignored, so one helper serves
    // any stream whose firing alone is the news. The text is copied into the callback, and the
    // subscription lasts until the destructor disposes of subscriptions_.
    template <class T>
    void Note(const Engine::Rx::Observable<T>& stream, const std::string& what) {
        stream.Subscribe([this, what](const T&) { harness_.Event(what); }).AddTo(subscriptions_);
    }

    Harness& harness_;
    std::map<std::string, Engine::ObjectRef<Engine::Selectable>> controls_;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace

// The rectangles here repeat the numbers in the constructor by hand, so a control that is moved
// there must be moved here as well for scripts to find it.
const char* const WidgetsHelp =
    "    white buttons A (50 100 200 100), B (300 100 200 100), D (550 100 150 100, double clicks), H\n"
    "    (50 300 200 100, holds) and N (300 300 200 100, the disable panel); toggle T (550 300 150 100);\n"
    "    detectors HD (50 500 150 100, hold), TD (300 500 150 100, tap), TG (550 500 150 100, tapping)\n"
    "    interactable NAME true|false\n"
    "    events: NAME click|doubleclick|hold|holdend, T value BOOL, HD holdstart|hold|holdcancel|holdrelease,\n"
    "    TD touch BOOL, TD tap, TG tapstart|tapping|tapend\n"
    "    print: NAME scale SX SY for A B D H N T\n";

std::unique_ptr<Scene> MakeWidgetsScene(Harness& harness, const std::vector<std::string>& options) {
    // The scene takes no options, so any at all is an error; the message names the first one.
    if (!options.empty()) throw UsageError{"widgets: unknown option: " + options[0]};
    return std::make_unique<WidgetsScene>(harness);
}

}  // namespace UikitProbe
