/*
 * Plays script lines on the finish screen as a finger would, and prints what the screen and its
 * model hold. Run matches the words of a line and hands them to one method, which looks up the
 * open screen and the mover or button it needs and throws a BadLine if that is missing. Drag, Tap
 * and Click then send pointer events with frames run between them, so the app can react before the
 * next event. Since those frames may destroy the target, it is held through an ObjectRef and asked
 * for again before later events.
 */
#include "tools/coordprobe/SceneFinishCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <utility>

#include "app/application/ApplicationOperator.h"
#include "app/avatar/Avatar.h"
#include "app/avatar/AvatarInfo.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/coord/presenter/CoordPresenter.h"
#include "app/coord/scene/CoordModel.h"
#include "app/coord/scene/CoordScene.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/savedata/record/AvatarMoverUnit.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordConfirmMode.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/input/PinchProcessor.h"
#include "app/utility/input/RotateProcessor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/ui/LayoutGroup.h"
#include "tools/ScreenPoint.h"
#include "tools/ToolSupport.h"
#include "tools/coordprobe/ProbeLines.h"

namespace Tools::CoordSceneFinish {

namespace {

using ProbeLines::BadLine;
using ProbeLines::Integer;
using ProbeLines::Joined;

// Frames a drag takes between press and release, so the gesture passes through the picture.
constexpr int DragSteps = 6;
// After a click, the frames until buttons take clicks again (ExButton::MashLimitTime).
constexpr int ClickSettleFrames = 20;
// Upper bound of the wait in PickChooser; reaching it ends the wait without an error.
constexpr int MaxChooserFrames = 600;
// After a release, the one-frame deferrals of the screen have run.
constexpr int ReleaseFrames = 2;

// A finite number within +-limit.
float Number(const std::string& word, double limit, const std::string& what) {
    // strtod stops at the first character it cannot read, so "12px" leaves end short of the word's
    // end and is refused. An empty word needs its own test, because there end already equals the
    // word's end. "nan" and "inf" do parse and are caught by isfinite. The limit is checked as a
    // double, before the value is narrowed to float.
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value) || std::fabs(value) > limit)
        throw BadLine{what + " takes a number within +-" + std::to_string(static_cast<long long>(limit)) + ": " + word};
    return static_cast<float>(value);
}

// Fixed four decimals, so printed lines can be compared as text. For example -0.00004 formats as
// "-0.0000" and comes back as "0.0000", while -0.00006 stays "-0.0001". The buffer holds even the
// largest float, which has 39 digits before the point.
std::string Four(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    // No "-0.0000" for a value that rounds to zero.
    return std::string(text) == "-0.0000" ? "0.0000" : text;
}

// Shared by both placement prints, so a live line and a stored line agree column by column: id,
// scale, x, y, turn about y, turn about z, head turn. The position's z and the rotation's x are
// not printed, so a difference there does not show.
std::string PlacementLine(const char* head, std::int64_t id, float scale, Engine::Vector3 pos, Engine::Vector3 rotate,
                          float headRotate) {
    return std::string(head) + " " + std::to_string(id) + " " + Four(scale) + " " + Four(pos.x) + " " + Four(pos.y) +
           " " + Four(rotate.y) + " " + Four(rotate.z) + " " + Four(headRotate);
}

using Tools::ScreenPointOf;

// The screen point at which a finger pressed at `start` on a mover at local `from` has taken it to
// local `to`: the mover follows the pointer's canvas position one to one.
Engine::Vector2 PointerFor(Engine::Vector2 start, Engine::Vector2 from, Engine::Vector2 to) {
    // Measures how far the canvas position moves for one pixel to the right and one pixel up, then
    // divides the wanted local distance by that. With 0.5 canvas units per pixel, going from x 10
    // to x 60 takes 50 / 0.5 = 100 pixels. This counts on each axis being linear and independent
    // of the other.
    const Engine::Vector2 at = Tamsine::CanvasExtension::PointerToPos(start);
    const float kx = Tamsine::CanvasExtension::PointerToPos(start + Engine::Vector2(1, 0)).x - at.x;
    const float ky = Tamsine::CanvasExtension::PointerToPos(start + Engine::Vector2(0, 1)).y - at.y;
    // Written as a negated "greater than" so that a NaN factor is refused along with zero; either
    // would make the division below useless.
    if (!(std::fabs(kx) > 1e-6f) || !(std::fabs(ky) > 1e-6f)) throw BadLine{"the canvas has no size yet"};
    return {start.x + (to.x - from.x) / kx, start.y + (to.y - from.y) / ky};
}

// One event object serves a whole gesture. Drag later changes only the position and the delta, so
// the press position stays where the finger went down.
Engine::PointerEventData Finger(Engine::Vector2 at) {
    Engine::PointerEventData data(Engine::EventSystem::current());
    data.SetPointerId(0);
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    data.SetPosition(at);
    data.SetPressPosition(at);
    return data;
}

// Sorts a copy of the list by ascending Index, which leaves the model's own order alone. The sort
// is stable, so avatars with equal Index keep the order ShowAvatars gave them and the output does
// not vary between runs.
std::vector<std::shared_ptr<Tamsine::Coord::AvatarData>> FrontToBack(const Tamsine::Coord::CoordAvatarModel& avatars) {
    std::vector<std::shared_ptr<Tamsine::Coord::AvatarData>> shown = avatars.ShowAvatars();
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->Index < b->Index; });
    return shown;
}

}  // namespace

// The root itself is tested first, then its children in order, so with duplicate names the first
// one met wins. Inactive objects are found too; a caller that needs a visible one has to test
// activeInHierarchy itself.
Engine::GameObject* FindNamed(Engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->gameObject()->name() == name) return root->gameObject();
    for (std::size_t i = 0; i < root->childCount(); ++i)
        if (Engine::GameObject* found = FindNamed(root->GetChild(i), name)) return found;
    return nullptr;
}

Commands::Commands(Print print, Frame frame) : print(std::move(print)), frame(std::move(frame)) {}

// Removes only an event system that EnsureEventSystem created. That object was kept across scene
// loads, so no load would clear it away. The reference reads null if none was made or it is
// already gone.
Commands::~Commands() {
    if (Engine::GameObject* object = eventSystem.Get()) Engine::Object::Destroy(object);
}

// A line with the wrong number of words normally falls through to false, as "press" alone does.
// The exception is "avatar" with three or more words: it is taken here, and Avatar throws if the
// verb or count does not fit. The words must not be empty, since at(0) throws on an empty list.
bool Commands::Run(const std::vector<std::string>& words, Tamsine::ApplicationOperator& app,
                   Tamsine::Coord::CoordScene* scene) {
    const std::string& command = words.at(0);
    if (command == "avatar" && words.size() >= 3) {
        Avatar(words, scene);
        return true;
    }
    if (command == "press" && words.size() == 2) {
        Press(Screen(scene, "press"), words[1], "press");
        return true;
    }
    if (command == "chooser" && words.size() == 3 && words[1] == "pick") {
        PickChooser(app, Integer(words[2], 1, std::numeric_limits<std::int64_t>::max()));
        return true;
    }
    if (command == "mode" && words.size() == 3) {
        Mode(Screen(scene, "mode"), words[1], words[2]);
        return true;
    }
    if (command == "print" && words.size() == 2) {
        // The comma expression calls the void print method and then yields true. Any other word
        // after "print" falls through to the false below.
        if (words[1] == "placements") return PrintPlacements(scene, false), true;
        if (words[1] == "stored") return PrintPlacements(scene, true), true;
        if (words[1] == "finish") return PrintFinish(scene), true;
    }
    return false;
}

// Follows scene, presenter and finish presenter down to the screen, and a null on the way counts
// as "not open", as does a screen that exists but is inactive. The reference is valid only while
// that screen lives, so fetch it anew for each command.
Tamsine::UI::CoordConfirm& Commands::Screen(Tamsine::Coord::CoordScene* scene, const std::string& command) const {
    Tamsine::Coord::CoordPresenter* presenter = scene ? scene->CoordPresenter().Presenter() : nullptr;
    Tamsine::UI::CoordConfirm* screen = presenter ? presenter->FinishPresenter().CoordConfirm() : nullptr;
    if (!screen || !screen->gameObject()->activeInHierarchy()) throw BadLine{command + ": the finish screen is not open"};
    return *screen;
}

// A mover that exists but is inactive is refused like a missing one. Tap passes false for
// mustBeCurrent, because tapping is how another mover gets selected; drag, remove, scale and twist
// pass true.
Tamsine::Dragger& Commands::Mover(Tamsine::UI::CoordConfirm& screen, std::int64_t avatarId, const std::string& command,
                                  bool mustBeCurrent) const {
    Tamsine::Dragger* mover = screen.GetDragger(avatarId);
    if (!mover || !mover->gameObject()->activeInHierarchy())
        throw BadLine{command + ": avatar " + std::to_string(avatarId) + " has no mover on the finish screen"};
    // A drag, pinch or turn only moves the selected mover; a tap selects one.
    if (mustBeCurrent && Tamsine::Dragger::Current() != mover)
        throw BadLine{command + ": avatar " + std::to_string(avatarId) + " is not the current one (tap it first)"};
    return *mover;
}

// May be called repeatedly: it does nothing while its own event system lives or the app has a
// current one. The new object survives scene loads, so gestures keep working after the scene is
// loaded again.
void Commands::EnsureEventSystem() {
    if (eventSystem.Get() || Engine::EventSystem::current()) return;
    Engine::GameObject* object = Engine::GameObject::Create("CoordProbeEventSystem");
    Engine::DontDestroyOnLoad(object);
    object->AddComponent<Engine::EventSystem>();
    eventSystem = object;
}

// The id and the open screen are checked before the verb, so a misspelt verb is reported only once
// those two are in order. Each verb also fixes its word count: "avatar drag 12 3" has four words
// instead of five, matches no branch and reaches the throw at the end.
void Commands::Avatar(const std::vector<std::string>& words, Tamsine::Coord::CoordScene* scene) {
    const std::string& verb = words[1];
    const std::string command = "avatar " + verb;
    const std::int64_t id = Integer(words[2], 1, std::numeric_limits<std::int64_t>::max());
    Tamsine::UI::CoordConfirm& screen = Screen(scene, command);
    EnsureEventSystem();
    if (verb == "drag" && words.size() == 5) {
        // Well past the +-2 picture sizes the screen keeps, so drops far outside can be tried.
        const float x = Number(words[3], 1e5, command);
        const float y = Number(words[4], 1e5, command);
        return Drag(Mover(screen, id, command, true), x, y, nullptr);
    }
    if (verb == "remove" && words.size() == 3) {
        Tamsine::Dragger& mover = Mover(screen, id, command, true);
        Engine::GameObject* remover = FindNamed(screen.transform(), "avatarRemover");
        if (!remover) throw BadLine{command + ": the finish screen has no avatar remover"};
        // With a drop target given, Drag ignores the coordinates, so the zeros have no effect.
        return Drag(mover, 0, 0, remover);
    }
    if (verb == "tap" && words.size() == 3) return Tap(Mover(screen, id, command, false));
    if (verb == "scale" && words.size() == 4) {
        // The target is an absolute scale, while a pinch carries a change in pixels. With an
        // actual scale of 1.2, a target of 1.5 sends (1.5 - 1.2) * 100 = 30; a smaller target
        // sends a negative delta. The actual scale is read after the Begin event and its frame,
        // just before it is used.
        const float target = Number(words[3], 100, command);
        Tamsine::Dragger& mover = Mover(screen, id, command, true);
        using Tamsine::Input::PinchEventData;
        using Tamsine::Input::PinchStatus;
        // The frames between the three pinch events may destroy the mover; the reference then
        // reads null and the remaining events are skipped.
        Engine::ObjectRef<Tamsine::Dragger> alive(&mover);
        mover.OnPinch(PinchEventData(PinchStatus::Begin, {375, 667}, 0));
        frame();
        // The mover grows by a hundredth per pixel the fingers spread.
        if (Tamsine::Dragger* still = alive.Get())
            still->OnPinch(PinchEventData(PinchStatus::Running, {375, 667}, (target - still->actualScale()) * 100.0f));
        frame();
        if (Tamsine::Dragger* still = alive.Get()) still->OnPinch(PinchEventData(PinchStatus::End, {375, 667}, 0));
        for (int i = 0; i < ReleaseFrames; ++i) frame();
        return;
    }
    if (verb == "twist" && words.size() == 4) {
        // The angle is relative and signed. For -30 the Running event carries 30 as the amount and
        // -30 as the signed turn, and End repeats the signed turn with an amount of zero.
        const float degrees = Number(words[3], 1e5, command);
        Tamsine::Dragger& mover = Mover(screen, id, command, true);
        using Tamsine::Input::RotateEventData;
        using Tamsine::Input::RotateStatus;
        Engine::ObjectRef<Tamsine::Dragger> alive(&mover);
        mover.OnRotate(RotateEventData(RotateStatus::Begin, {375, 667}, 0, 0));
        frame();
        if (Tamsine::Dragger* still = alive.Get())
            still->OnRotate(RotateEventData(RotateStatus::Running, {375, 667}, std::fabs(degrees), degrees));
        frame();
        if (Tamsine::Dragger* still = alive.Get())
            still->OnRotate(RotateEventData(RotateStatus::End, {375, 667}, 0, degrees));
        for (int i = 0; i < ReleaseFrames; ++i) frame();
        return;
    }
    throw BadLine{"unknown avatar command '" + verb + "' or wrong number of words (see --help)"};
}

// Pressed where the mover shows, moved in steps to local (x, y) or onto `dropOn`, released there.
void Commands::Drag(Tamsine::Dragger& mover, float x, float y, Engine::GameObject* dropOn) {
    Engine::ObjectRef<Tamsine::Dragger> alive(&mover);
    // Start and end are both worked out before the press, so whatever the press changes on the
    // screen cannot shift the path.
    const Engine::Vector2 start = ScreenPointOf(mover.transform());
    const Engine::Vector3 local = mover.transform()->localPosition();
    const Engine::Vector2 end =
        dropOn ? ScreenPointOf(dropOn->transform()) : PointerFor(start, {local.x, local.y}, {x, y});
    Engine::PointerEventData finger = Finger(start);
    mover.OnPointerDown(finger);
    frame();
    if (Tamsine::Dragger* still = alive.Get()) still->OnBeginDrag(finger);
    Engine::Vector2 last = start;
    // Six even steps, each followed by a frame: a path from 0 to 60 visits 10, 20 and so on up to
    // 60. The cast to float matters, since an integer division would give 0 until the last step.
    for (int step = 1; step <= DragSteps; ++step) {
        Tamsine::Dragger* still = alive.Get();
        // A mover destroyed in mid-drag ends the command quietly, with no release sent.
        if (!still) return;
        const Engine::Vector2 at = Engine::Vector2::LerpUnclamped(start, end, static_cast<float>(step) / DragSteps);
        finger.SetPosition(at);
        // The delta covers only the way since the previous step, so the deltas add up to the whole
        // path.
        finger.SetDelta(at - last);
        last = at;
        still->OnDrag(finger);
        frame();
    }
    // A release ends the drag, then lifts the finger, as the input module sends them.
    if (Tamsine::Dragger* still = alive.Get()) still->OnEndDrag(finger);
    // Asked for again because the end of the drag may already have removed the mover, for instance
    // when it was dropped on the remover.
    if (Tamsine::Dragger* still = alive.Get()) still->OnPointerUp(finger);
    for (int i = 0; i < ReleaseFrames; ++i) frame();
}

// Press and release at one point with no drag event between them. Unlike Click, it sends no click
// event, because the mover's tap is driven by down and up alone.
void Commands::Tap(Tamsine::Dragger& mover) {
    Engine::ObjectRef<Tamsine::Dragger> alive(&mover);
    Engine::PointerEventData finger = Finger(ScreenPointOf(mover.transform()));
    mover.OnPointerDown(finger);
    frame();
    if (Tamsine::Dragger* still = alive.Get()) still->OnPointerUp(finger);
    for (int i = 0; i < ReleaseFrames; ++i) frame();
}

void Commands::Click(Tamsine::UI::ExButton& button) {
    Engine::ObjectRef<Tamsine::UI::ExButton> alive(&button);
    Engine::PointerEventData finger = Finger(ScreenPointOf(button.transform()));
    // A finger there lands on whatever is drawn on top: a list or dialog over the button takes it.
    EnsureEventSystem();
    // The topmost hit decides. A hit on something inside the button, such as its label, counts as
    // the button, and an empty hit list lets the press go ahead. The test comes before the first
    // event, so a covered button receives nothing.
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        std::vector<Engine::RaycastResult> hits;
        events->RaycastAll(finger, hits);
        Engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
        if (top && !top->transform()->IsChildOf(button.transform()))
            throw BadLine{button.gameObject()->name() + " is covered by " + top->name()};
    }
    button.OnPointerDown(finger);
    frame();
    if (Tamsine::UI::ExButton* still = alive.Get()) still->OnPointerUp(finger);
    // The release may destroy the button, so the reference is asked once more before the click,
    // which follows in the same frame.
    if (Tamsine::UI::ExButton* still = alive.Get()) still->OnPointerClick(finger);
    for (int i = 0; i < ClickSettleFrames; ++i) frame();
}

void Commands::Press(Tamsine::UI::CoordConfirm& screen, const std::string& name, const std::string& command) {
    // Script words on the left, object names in the screen's hierarchy on the right. The error
    // text below lists the same words by hand, so a new entry has to be added there too.
    static const std::pair<const char*, const char*> buttons[] = {
        {"post", "postButton"},  {"ok", "okButton"},       {"preset", "presetBtn"},      {"filter", "filterBtn"},
        {"add", "addAvatarBtn"}, {"replace", "replaceAvatarBtn"}, {"back", "backBtn"}};
    const char* objectName = nullptr;
    for (const auto& [word, object] : buttons)
        if (name == word) objectName = object;
    if (!objectName) throw BadLine{command + " takes post, ok, preset, filter, add, replace or back: " + name};
    Engine::GameObject* object = FindNamed(screen.transform(), objectName);
    Tamsine::UI::ExButton* button = object ? object->GetComponent<Tamsine::UI::ExButton>() : nullptr;
    if (!button) throw BadLine{command + ": the finish screen has no " + objectName};
    if (!object->activeInHierarchy()) throw BadLine{command + ": " + objectName + " does not show"};
    // A button that does not take clicks yet is pressed all the same: nothing follows.
    Click(*button);
}

void Commands::PickChooser(Tamsine::ApplicationOperator& app, std::int64_t avatarId) {
    using Tamsine::UI::Avatar::AvatarSelectListItem;
    using Tamsine::UI::Avatar::AvatarSelectListView;
    auto* chooser = app.Layer()->GetFirst<AvatarSelectListView>(Tamsine::LayerType::Front,
                                                                 Tamsine::SubLayerType::AvatarSelectView);
    // A list that is closing can still be found in its layer, so Closed is tested as well as null.
    if (!chooser || chooser->Closed() || !chooser->LayoutGroup()) throw BadLine{"chooser pick: no choose-avatar list is open"};
    Tamsine::UI::ExButton* button = nullptr;
    // Walks the active rows from index 0 until one matches or ActiveItem returns null, which marks
    // the end. Items of another type and rows without a record are passed over.
    for (int i = 0; !button; ++i) {
        Brivel::UI::IListItem* item = chooser->LayoutGroup()->ActiveItem(i);
        if (!item) break;
        auto* row = dynamic_cast<AvatarSelectListItem*>(item);
        if (row && row->Record() && row->Record()->avatarId == avatarId) button = row->button.Get();
    }
    if (!button) throw BadLine{"chooser pick: the list has no row of avatar " + std::to_string(avatarId)};
    // Taken before the click, because the frames run inside Click may already destroy the list.
    Engine::ObjectRef<AvatarSelectListView> open(chooser);
    Click(*button);
    // The choice closes the list; the avatar's mover comes once its thumbnail is made.
    for (int i = 0; i < MaxChooserFrames; ++i) {
        // Tested before the frame runs, so a list that closed during Click costs no further
        // frames.
        AvatarSelectListView* still = open.Get();
        if (!still || still->Closed()) break;
        frame();
    }
}

// The words are checked in full before the first press, so a line with a bad target or operation
// leaves the panel as it was. "mode deco simple" presses layerModeBtn, layerDefaultModeBtn,
// editSelectBtn and editDecoBtn in that order.
void Commands::Mode(Tamsine::UI::CoordConfirm& screen, const std::string& target, const std::string& operation) {
    using Tamsine::Coord::DecoMode;
    if (operation != "simple" && operation != "layer") throw BadLine{"mode takes simple or layer: " + operation};
    const char* targetButton = target == "all"      ? "editAllBtn"
                               : target == "avatar" ? "editAvatarBtn"
                               : target == "deco"   ? "editDecoBtn"
                                                    : nullptr;
    if (!targetButton) throw BadLine{"mode takes the target all, avatar or deco: " + target};
    if (operation == "layer" && target != "all") throw BadLine{"mode: layer operation edits everything, not " + target};
    // The true argument includes inactive objects in the search, so the panel is found even while
    // it is hidden.
    Tamsine::UI::CoordConfirmMode* panel = screen.gameObject()->GetComponentInChildren<Tamsine::UI::CoordConfirmMode>(true);
    if (!panel) throw BadLine{"mode: the finish screen has no mode panel"};
    // Looks the button up at the moment of its press, not in advance, because an earlier press may
    // be what makes the next button show. If one is missing, the presses already made stay in
    // effect.
    const auto pressNamed = [&](const char* name) {
        Engine::GameObject* object = FindNamed(panel->transform(), name);
        Tamsine::UI::ExButton* button = object ? object->GetComponent<Tamsine::UI::ExButton>() : nullptr;
        if (!button) throw BadLine{std::string("mode: the mode panel has no ") + name};
        if (!object->activeInHierarchy()) throw BadLine{std::string("mode: ") + name + " does not show"};
        Click(*button);
    };
    // The operation first: choosing one sets the target back to everything.
    pressNamed("layerModeBtn");
    pressNamed(operation == "layer" ? "layerCustomModeBtn" : "layerDefaultModeBtn");
    // Layer operation stops here: its only permitted target is everything, which choosing the
    // operation has just set.
    if (operation == "simple") {
        pressNamed("editSelectBtn");
        pressNamed(targetButton);
    }
}

void Commands::PrintPlacements(Tamsine::Coord::CoordScene* scene, bool stored) {
    const char* command = stored ? "print stored" : "print placements";
    if (!scene || !scene->Model()) throw BadLine{std::string(command) + ": the outfit scene is not open"};
    Tamsine::Coord::Model& model = scene->Model()->Coord();
    if (!stored) {
        for (const auto& data : FrontToBack(model.Avatar())) {
            const Tamsine::Avatar* body = data->Avatar();
            // An avatar without a body has no placement to read, so there can be fewer lines than
            // shown avatars.
            if (!body) continue;
            print(PlacementLine("placement", data->AvatarId, body->GetScale(), body->GetLocalPosition(),
                                body->GetRotateVec(), body->GetHeadRotateZ()));
        }
        return;
    }
    // With no stored data for the current post the command prints nothing and does not fail.
    // Stored lines keep the order they were saved in, not front to back, so match them to live
    // lines by id.
    const auto units = model.GetMoverTempDraftData(model.CurrentPostIndex());
    if (!units) return;
    for (const Tamsine::SaveData::AvatarMoverUnit& unit : *units)
        print(PlacementLine("stored", unit.AvatarId, unit.AvatarScale, unit.AvatarPos, unit.AvatarRotate,
                            unit.AvatarHeadRotate));
}

void Commands::PrintFinish(Tamsine::Coord::CoordScene* scene) {
    // Screen throws on a null scene, so the scene can be used without a test below.
    Tamsine::UI::CoordConfirm& screen = Screen(scene, "print finish");
    Tamsine::UI::CoordConfirmMode* panel = screen.gameObject()->GetComponentInChildren<Tamsine::UI::CoordConfirmMode>(true);
    if (!panel) throw BadLine{"print finish: the finish screen has no mode panel"};
    const Tamsine::Coord::CoordAvatarModel& avatars = scene->Model()->Coord().Avatar();
    const std::vector<std::shared_ptr<Tamsine::Coord::AvatarData>> order = FrontToBack(avatars);
    std::vector<std::int64_t> shownIds;
    std::vector<std::string> orderIds;
    for (const auto& data : order) {
        shownIds.push_back(data->AvatarId);
        orderIds.push_back(std::to_string(data->AvatarId));
    }
    // Sorted as numbers before they become text, so 9 comes before 10; as strings "10" would come
    // first. This list tells who is shown regardless of depth, while orderIds keeps the
    // front-to-back order.
    std::sort(shownIds.begin(), shownIds.end());
    std::vector<std::string> shown;
    for (std::int64_t id : shownIds) shown.push_back(std::to_string(id));
    const Tamsine::Coord::DecoMode mode = panel->DecoMode();
    // Any mode other than Avatar and Deco is reported as "all".
    const char* target = mode == Tamsine::Coord::DecoMode::Avatar ? "avatar"
                         : mode == Tamsine::Coord::DecoMode::Deco ? "deco"
                                                                  : "all";
    const auto& current = avatars.CurrentMyAvatarData();
    print(std::string("finish target=") + target + " op=" + (panel->IsLayerMode() ? "layer" : "simple") +
          " shown=" + Joined(shown) + " current=" + (current ? std::to_string(current->AvatarId) : "-") +
          " order=" + Joined(orderIds));
}

}  // namespace Tools::CoordSceneFinish
