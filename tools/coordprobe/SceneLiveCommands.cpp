/*
 * Drives the live picture with single drag and pinch events, and prints the camera, the side menu
 * and the items-used list as they stand. Run matches the line and looks its target up through the
 * layer handler on every call, so no state is kept between lines. Gestures run one frame after
 * their event so the app can react; prints run none and show what the last frame left. A gesture
 * whose picture is not open ends in a BadLine.
 */
#include "tools/coordprobe/SceneLiveCommands.h"

#include <cmath>
#include <cstdio>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/coord/CoordAvatar.h"
#include "app/ui/coord/CoordAvatarMover.h"
#include "app/ui/coord/CoordMenu.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/popup/CoordView.h"
#include "app/ui/popup/CoordViewBundle.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/ScreenInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "tools/CoordViewLines.h"
#include "tools/coordprobe/ProbeLines.h"

namespace Tools::CoordSceneLive {

// Kept in step with Run by hand: a command or a menu entry added below needs its line here as
// well.
const char* const Usage =
    "  drag DX DY                     (one drag on the live picture, in screen pixels)\n"
    "  pinch DELTA begin|running|end  (one event of the global pinch stream; none starts while gestures are off)\n"
    "  print camera                   -> camera X Y Z SIZE (the rig's local position and orthographic size)\n"
    "  print menu                     -> menu ENTRY... (avatar room theme ai log drafts:TEXT, those shown)\n"
    "  print used                     -> bundle TITLE title|- line|- avatar NAME|- items ENTRY... per bundle of\n"
    "                                    the open items-used list, then note TEXT\n";

namespace {

using ProbeLines::BadLine;
using ProbeLines::JsonText;

// A finite number of screen pixels; bounded so a line cannot overflow what the mover adds.
float PixelsOfLive(const std::string& word) {
    // The whole word has to be read: "2.5e2" gives 250, while "12px" stops early and is refused.
    // The empty word is tested apart, since there end already equals the word's end, and isfinite
    // stops "nan" and "inf", which strtod accepts.
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value) || std::fabs(value) > 1e9)
        throw BadLine{"not a number of pixels: " + word};
    return static_cast<float>(value);
}

// Negative zero compares equal to 0, so it is replaced by plain zero and prints without a minus
// sign.
std::string FourOfLive(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value) == 0 ? 0.0 : static_cast<double>(value));
    return text;
}

// Throws both when the view is absent and when its mover is gone, so callers can use the reference
// at once.
Tamsine::UI::CoordAvatarMover& MoverOfLive(Tamsine::LayerHandler& layers) {
    auto* view = layers.GetFirst<Tamsine::UI::CoordAvatar>(Tamsine::LayerType::Back, Tamsine::SubLayerType::CoordAvatar);
    Tamsine::UI::CoordAvatarMover* mover = view ? view->coordAvatarMover.Get() : nullptr;
    if (!mover) throw BadLine{"the live picture is not open"};
    return *mover;
}

// Accepts null, so the result of a failed lookup can be passed straight in and counts as not
// shown.
bool ShownOfLive(const Engine::Component* part) { return part && part->gameObject()->activeInHierarchy(); }

// Two sources are combined: the position is the rig's local one, while the size comes from the
// camera the rig holds.
void PrintCamera(Tamsine::LayerHandler& layers, const std::function<void(const std::string&)>& print) {
    auto* view = layers.GetFirst<Tamsine::UI::CoordAvatar>(Tamsine::LayerType::Back, Tamsine::SubLayerType::CoordAvatar);
    Tamsine::Post::PostCameraManager* rig = view ? view->CameraManager() : nullptr;
    if (!rig || !rig->MainCamera()) throw BadLine{"the live picture has no camera"};
    const Engine::Vector3 position = rig->transform()->localPosition();
    print("camera " + FourOfLive(position.x) + " " + FourOfLive(position.y) + " " + FourOfLive(position.z) + " " +
          FourOfLive(rig->MainCamera()->orthographicSize()));
}

// A menu that is absent or closed is no error here: the line is then just "menu". Otherwise shown
// entries follow in the fixed order of the table, whatever their order on screen, such as "menu
// avatar log".
void PrintMenu(Tamsine::LayerHandler& layers, const std::function<void(const std::string&)>& print) {
    using Tamsine::Coord::UiEvent;
    auto* menu = layers.GetFirst<Tamsine::UI::CoordMenu>(Tamsine::LayerType::Front, Tamsine::SubLayerType::CoordMenu);
    std::string line = "menu";
    if (menu && !menu->Closed()) {
        const std::pair<UiEvent, const char*> entries[] = {{UiEvent::MenuCustomAvatar, "avatar"},
                                                           {UiEvent::MenuCustomRoom, "room"},
                                                           {UiEvent::MenuCustomTheme, "theme"},
                                                           {UiEvent::MenuAI, "ai"},
                                                           {UiEvent::MenuLog, "log"},
                                                           {UiEvent::DraftList, "drafts"}};
        for (const auto& [code, name] : entries) {
            if (!ShownOfLive(menu->FindEventButton(code))) continue;
            line += std::string(" ") + name;
            // The draft button's label is added exactly as it reads, after a colon.
            if (code == UiEvent::DraftList && menu->draftBtnText) line += ":" + menu->draftBtnText->text();
        }
    }
    print(line);
}

void PrintUsed(Tamsine::LayerHandler& layers, const std::function<void(const std::string&)>& print) {
    using Tamsine::UI::CoordViewBundle;
    Tamsine::UI::CoordView* view = nullptr;
    // Middle is asked first, then Front, then Back, and the first layer that holds a list decides.
    for (const auto layer : {Tamsine::LayerType::Middle, Tamsine::LayerType::Front, Tamsine::LayerType::Back})
        if (!view) view = layers.GetFirst<Tamsine::UI::CoordView>(layer, Tamsine::SubLayerType::CoordView);
    if (!view || view->Closed()) throw BadLine{"no items-used list is open"};
    for (const std::string& line : Tools::CoordViewBundleLines(*view)) print(line);
    if (Tamsine::UI::ExTmpText* note = view->NoteLabel()) print("note " + JsonText(note->text()));
}

}  // namespace

// Returns false for a line that is not one of these commands, including one with the wrong number
// of words. A known command that cannot be carried out throws instead. The words must not be
// empty, since at(0) throws on an empty list.
bool Run(const std::vector<std::string>& words, Tamsine::LayerHandler& layers, const std::function<void()>& frame,
         const std::function<void(const std::string&)>& print) {
    const std::string& command = words.at(0);
    if (command == "drag" && words.size() == 3) {
        // The event carries a delta and nothing else is set on it; no press or release goes with
        // it.
        Engine::PointerEventData data;
        data.SetDelta({PixelsOfLive(words[1]), PixelsOfLive(words[2])});
        MoverOfLive(layers).OnDrag(data);
        frame();
        return true;
    }
    if (command == "pinch" && words.size() == 3) {
        using Tamsine::Input::PinchStatus;
        const std::string& status = words[2];
        // Checked before the mapping below, where the last branch can then only mean "end". The
        // delta and the open picture are also checked before anything is fed, so a bad line leaves
        // the pinch stream untouched.
        if (status != "begin" && status != "running" && status != "end")
            throw BadLine{"pinch takes begin, running or end: " + status};
        const PinchStatus kind = status == "begin" ? PinchStatus::Begin : status == "running" ? PinchStatus::Running : PinchStatus::End;
        const float delta = PixelsOfLive(words[1]);
        MoverOfLive(layers);  // throws while the live picture is not open
        // As the gesture recogniser would: the mover hears it through the stream it listens to.
        Tamsine::Input::ScreenInput::Pinch().Feed(Tamsine::Input::PinchEventData(kind, {0, 0}, delta));
        frame();
        return true;
    }
    if (command == "print" && words.size() == 2) {
        if (words[1] == "camera") return PrintCamera(layers, print), true;
        if (words[1] == "menu") return PrintMenu(layers, print), true;
        if (words[1] == "used") return PrintUsed(layers, print), true;
    }
    return false;
}

}  // namespace Tools::CoordSceneLive
