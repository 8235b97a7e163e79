// The overlay scene of tutorialprobe: tutorial overlays opened on the app's layers over a screen of
// anchors on the Back layer, set up, moved, tapped through and printed.

#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/TestClock.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRenderer.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/window/CanvasDrawSource.h"
#include "framework/core/RectTransformExtension.h"
#include "tools/tutorialprobe/Script.h"
#include "tools/tutorialprobe/Stage.h"

namespace TutorialProbe {

namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Tutorial::BaseTutorialObject;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;
using IconType = Tamsine::TutorialSpriteHolder::IconType;

// The kind the screen of anchors opens as: the feed, which the tutorials explain most.
constexpr SubLayerType AnchorScreenKind = SubLayerType::PostView;
// Upper limit on the frames run while an opening is still pending, so an opening that never
// completes ends in an error or in "overlay none" instead of an endless loop.
constexpr int OpeningFrames = Stage::OpeningFrames;

// The screen below the overlays: its own canvas, so that a screen above that is not a part turns
// its drawing off.
class AnchorScreen final : public Tamsine::AbstractSubLayer {};

// What a tap on an anchor reports.
class AnchorTap final : public Engine::MonoBehaviour, public Engine::IPointerClickHandler {
public:
    // Empty until MakeAnchor assigns it. The handler tests it first because calling an empty
    // std::function throws.
    std::function<void()> clicked;
    void OnPointerClick(Engine::PointerEventData&) override {
        if (clicked) clicked();
    }
};

// The constructor registers this builder under the resource path of AnchorScreenKind before it
// opens that kind, so the layer gets this plain screen rather than one that needs the app's own
// template.
Engine::GameObject* BuildAnchorScreen(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("AnchorScreen", parent);
    Brivel::RectTransformExtension::Stretch(static_cast<Engine::RectTransform*>(root->transform()));
    root->AddComponent<Engine::Canvas>();
    root->AddComponent<Engine::GraphicRaycaster>();
    auto* backdrop = root->AddComponent<Engine::Image>();
    backdrop->SetColor({0.93f, 0.93f, 0.9f, 1});
    // The backdrop fills the whole screen, so as a raycast target it would take the taps that fall
    // between anchors. On this screen only the anchor images are targets.
    backdrop->SetRaycastTarget(false);
    root->AddComponent<AnchorScreen>();
    return root;
}

// Names match exactly, with their capitals. An unknown word throws before Open has asked the
// layers for anything.
LayerType ParseLayer(const std::string& word) {
    if (word == "Back") return LayerType::Back;
    if (word == "Middle") return LayerType::Middle;
    if (word == "Front") return LayerType::Front;
    throw ScriptError{"no overlay layer named " + word + " (Back, Middle, Front)"};
}

TutorialOverlayPopup::PopColorType ParseColor(const std::string& word) {
    if (word == "Black") return TutorialOverlayPopup::PopColorType::Black;
    if (word == "White") return TutorialOverlayPopup::PopColorType::White;
    throw ScriptError{"no pop colour named " + word + " (Black, White)"};
}

// None is an icon type like the others here. It differs from having no icon at all, which TailPop
// expresses with an empty optional.
IconType ParseIcon(const std::string& word) {
    static const std::map<std::string, IconType> icons{{"None", IconType::None},   {"Swipe", IconType::Swipe},
                                                       {"Tap", IconType::Tap},     {"Pinch", IconType::Pinch},
                                                       {"Notice", IconType::Notice}};
    const auto found = icons.find(word);
    if (found == icons.end()) throw ScriptError{"no icon named " + word + " (None, Swipe, Tap, Pinch, Notice)"};
    return found->second;
}

bool ParseFollow(const std::string& word) {
    if (word == "follow") return true;
    if (word == "fixed") return false;
    throw ScriptError{"a pop is follow or fixed, not " + word};
}

// The wanted place is kept in screen pixels beside the object. A move changes the pixels and Place
// works the layout out from them again, so conversion errors do not add up over many moves.
struct Anchor {
    Engine::ObjectRef<Engine::RectTransform> rect;
    // Centre and size in screen pixels from the bottom-left.
    Engine::Vector2 centre;
    // MakeAnchor refuses a part that is zero or negative. The size stays as given afterwards,
    // since move changes the centre only.
    Engine::Vector2 size;
};

// One printed object of an overlay: a tail pop (J from 1) or one of its fixed objects (J -).
struct Printed {
    // Printed after the overlay's number and a dot: the first tail pop of overlay 2 is "2.1", a
    // fixed object of it "2.-".
    std::string number;
    // The overlay's field it is (a tail pop: its number), and the template name it prints.
    std::string key;
    std::string field;
    // Reads as null once the object is destroyed, or when the setup gave none. Print then leaves
    // the line out, while the entry stays in the list.
    Engine::ObjectRef<Engine::RectTransform> object;
};

// Open makes these entries and nothing erases them, so a closed overlay keeps its number and still
// prints its state.
struct Overlay {
    Engine::ObjectRef<TutorialOverlayPopup> screen;
    // One of open, closing and closed. The subscriptions made in Open write it; Live and the close
    // and dispose commands read it to refuse work on an overlay that is no longer open.
    std::string state = "open";
    // The last tail number given out. It also counts setups that returned no pop, so later numbers
    // do not depend on whether earlier ones succeeded.
    int tailPops = 0;
    std::vector<Printed> printed;
};

// Run takes one script line at a time and acts on the stage at once. Mistakes in the script throw
// ScriptError, while a broken scene, such as a lost screen of anchors, throws
// InvalidOperationException.
class OverlayScene final : public Scene {
public:
    // The layer handler belongs to the stage, so the stage must be built first. The order of the
    // member declarations ensures that, not the order written here.
    OverlayScene(int width, int height) : stage_(width, height), layers_(&stage_.Layers()) {
        Engine::Templates::Register(Tamsine::SubLayerTypeExtension::ToResourcePath(AnchorScreenKind), &BuildAnchorScreen);

        auto opening = layers_->AddAsync<AnchorScreen>(LayerType::Back, AnchorScreenKind);
        // The task is checked before each frame, so an opening that is complete at once costs no
        // frame, and one that stays pending costs OpeningFrames of them.
        for (int i = 0; i < OpeningFrames && !opening.IsCompleted(); ++i) Frame();
        // Three cases end here: still pending after the last frame, failed, and completed with a
        // null screen. Nothing in this scene works without the screen of anchors, hence an
        // exception rather than a printed line.
        if (!opening.IsCompletedSuccessfully() || !opening.Result())
            throw Engine::InvalidOperationException("the screen of anchors did not open");
        below_ = opening.Result();
    }

    // Subscriptions end first, because their handlers write to this scene's overlays, and a notice
    // raised while the stage shuts down would otherwise still reach them.
    ~OverlayScene() override {
        subscriptions_.Dispose();
        stage_.Shutdown();
        // Registration is static and would outlive the scene, so the entry is taken out again,
        // after the stage that used it has shut down.
        Engine::Templates::Unregister(Tamsine::SubLayerTypeExtension::ToResourcePath(AnchorScreenKind));
    }

    // The first word is read without a check, so the caller must pass at least one. The counts
    // given to ExpectWords and ExpectAtLeast include the command itself: "anchor" with its five
    // arguments makes 6.
    void Run(const std::vector<std::string>& words) override {
        const std::string& command = words[0];
        if (command == "anchor") {
            ExpectWords(words, 6, "NAME X Y W H");
            MakeAnchor(words[1], {ParseCoordinate(words[2], "X"), ParseCoordinate(words[3], "Y")},
                       {ParseCoordinate(words[4], "W"), ParseCoordinate(words[5], "H")});
        } else if (command == "open") {
            ExpectWords(words, 2, "Back|Middle|Front");
            Open(ParseLayer(words[1]));
        } else if (command == "tail" || command == "icontail") {
            TailPop(words);
        } else if (command == "fixedpop") {
            // Four words are enough, so TEXT may be left out here. The toast command, by contrast,
            // needs at least one word of text.
            ExpectAtLeast(words, 4, "K Top|Center ICON TEXT");
            Overlay& overlay = Find(words[1]);
            // Left unset on purpose of the branches below: the two accepted words assign it and
            // any other word throws before it is read.
            TutorialOverlayPopup::FixedPopPosType position;
            if (words[2] == "Top") position = TutorialOverlayPopup::FixedPopPosType::Top;
            else if (words[2] == "Center") position = TutorialOverlayPopup::FixedPopPosType::Center;
            else throw ScriptError{"a fixed pop stands at Top or Center, not " + words[2]};
            const IconType icon = ParseIcon(words[3]);
            Live(overlay).SetupFixedPop(Rest(words, 4), icon, position);
            const bool top = position == TutorialOverlayPopup::FixedPopPosType::Top;
            // Top and center pops have keys of their own, so one overlay can print one of each.
            // The pop is fetched after the setup call, so one created by that call is found.
            Remember(overlay, top ? "topPop" : "centerPop", Rect(top ? Live(overlay).topPop.Get() : Live(overlay).centerPop.Get()));
        } else if (command == "shop") {
            ExpectWords(words, 3, "K ANCHOR");
            Overlay& overlay = Find(words[1]);
            // The word - gives a null anchor, which is handed on to the setup. An unknown name
            // throws before the overlay is changed.
            Engine::RectTransform* anchor = AnchorOrNone(words[2]);
            Live(overlay).SetupShopTutorialPop(anchor);
            Remember(overlay, "shopPopObject", Rect(Live(overlay).shopPopObject.Get()));
        } else if (command == "toast") {
            ExpectAtLeast(words, 3, "K TEXT");
            Overlay& overlay = Find(words[1]);
            Live(overlay).SetupToastPop(Rest(words, 2));
            Remember(overlay, "toastPop", Rect(Live(overlay).toastPop.Get()));
        } else if (command == "desc") {
            ExpectWords(words, 3, "K single|multi");
            Overlay& overlay = Find(words[1]);
            if (words[2] == "single") {
                Live(overlay).SetupCoordDescriptionPop();
                Remember(overlay, "coordDescriptionPop", Rect(Live(overlay).coordDescriptionPop.Get()));
            } else if (words[2] == "multi") {
                Live(overlay).SetupMultiCoordDescriptionPop();
                Remember(overlay, "multiCoordDescriptionPop", Rect(Live(overlay).multiCoordDescriptionPop.Get()));
            } else {
                throw ScriptError{"desc takes single or multi, not " + words[2]};
            }
        } else if (command == "move") {
            ExpectWords(words, 4, "NAME DX DY");
            Anchor& anchor = FindAnchor(words[1]);
            // The step is relative and in screen pixels: an anchor centred at 100 200 and moved by
            // 10 -5 is then centred at 110 195. The object itself follows only through Place.
            anchor.centre = anchor.centre + Engine::Vector2{ParseCoordinate(words[2], "DX"), ParseCoordinate(words[3], "DY")};
            Place(anchor);
        } else if (command == "hide" || command == "show") {
            ExpectWords(words, 2, "NAME");
            Engine::RectTransform* rect = FindAnchor(words[1]).rect.Get();
            // A lost anchor is an error here, whereas move only updates the stored centre and lets
            // Place return quietly.
            if (!rect) throw ScriptError{"the anchor " + words[1] + " is gone"};
            // Only the active flag changes. The entry keeps its centre and size, so a hidden
            // anchor can still be moved and shows up at its new place.
            rect->gameObject()->SetActive(command == "show");
        } else if (command == "frames") {
            ExpectWords(words, 2, "N");
            // Zero is accepted and runs no frame.
            const auto count = ParseInteger(words[1], "frames", 0, 100000);
            for (std::int64_t i = 0; i < count; ++i) Frame();
        } else if (command == "close" || command == "dispose") {
            ExpectWords(words, 2, "K");
            Overlay& overlay = Find(words[1]);
            TutorialOverlayPopup* screen = overlay.screen.Get();
            // Refuses a second close as well: an overlay that is closing may still have its
            // object, so testing the reference alone would not be enough.
            if (!screen || overlay.state != "open") throw ScriptError{"overlay " + words[1] + " is not open"};
            // Neither branch writes the state. It changes when the overlay's own notices reach the
            // handlers from Open, so the print shows what the overlay reported and not what was
            // asked of it.
            if (command == "close") screen->Close(false);
            else screen->Dispose();
        } else if (command == "tap") {
            ExpectWords(words, 3, "X Y");
            Tap({ParseCoordinate(words[1], "X"), ParseCoordinate(words[2], "Y")});
        } else if (command == "print") {
            ExpectWords(words, 1, "nothing more");
            Print();
        } else {
            throw ScriptError{"not a command of the overlay scene: " + command};
        }
    }

private:
    void Frame() { stage_.Frame(); }

    // Overloads for components and game objects let the commands pass whichever kind a popup field
    // holds. Null stays null, and the cast relies on the object being a UI object with a
    // RectTransform.
    static Engine::RectTransform* Rect(Engine::Component* object) {
        return object ? static_cast<Engine::RectTransform*>(object->transform()) : nullptr;
    }
    static Engine::RectTransform* Rect(Engine::GameObject* object) {
        return object ? static_cast<Engine::RectTransform*>(object->transform()) : nullptr;
    }

    // ---- anchors

    Engine::RectTransform* BelowRoot() const {
        // Looked up on every use instead of being kept as a raw pointer, since the layers own the
        // screen and may destroy it.
        Tamsine::AbstractSubLayer* below = below_.Get();
        if (!below) throw Engine::InvalidOperationException("the screen of anchors is gone");
        return static_cast<Engine::RectTransform*>(below->transform());
    }

    // Render mode and camera come from the root canvas, because the screen's own canvas is nested
    // under the one of its layer.
    Engine::Camera* BelowCamera() const {
        Engine::Canvas* canvas = BelowRoot()->GetComponentInParent<Engine::Canvas>();
        Engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        // A screen space overlay canvas is converted without a camera, so null is a proper answer
        // here and not a failure.
        return root && root->renderMode() != Engine::RenderMode::ScreenSpaceOverlay ? root->worldCamera() : nullptr;
    }

    // A screen point in the local units of the screen of anchors.
    Engine::Vector2 BelowPoint(Engine::Vector2 screenPoint) const {
        Engine::Vector2 local;
        // The converted point comes back through the last argument and counts only when the call
        // returns true. A miss throws, since the untouched value would pass for a real position.
        if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(BelowRoot(), screenPoint, BelowCamera(),
                                                                              local))
            throw Engine::InvalidOperationException("a screen point misses the screen of anchors");
        return local;
    }

    // All checks come before the object is created, so a refused command leaves neither an object
    // nor an entry behind.
    void MakeAnchor(const std::string& name, Engine::Vector2 centre, Engine::Vector2 size) {
        // AnchorOrNone reads - as a null anchor, so an anchor of that name could never be referred
        // to by the pop commands.
        if (name == "-") throw ScriptError{"- stands for no anchor; name it otherwise"};
        if (anchors_.contains(name)) throw ScriptError{"there is an anchor " + name + " already"};
        if (size.x <= 0 || size.y <= 0) throw ScriptError{"an anchor has a width and a height above 0"};
        Engine::GameObject* go = Engine::GameObject::CreateUI("Anchor " + name, BelowRoot());
        auto* image = go->AddComponent<Engine::Image>();
        image->SetColor({0.35f, 0.55f, 0.85f, 1});
        image->SetRaycastTarget(true);
        // The name is captured by value because the handler outlives this call. Tap reads tapped_
        // once its frames have run.
        go->AddComponent<AnchorTap>()->clicked = [this, name] { tapped_ = name; };
        // The name is known to be new, so this creates the entry. Centre and size must be filled
        // in before Place, which works from them.
        Anchor& anchor = anchors_[name];
        anchor.rect = static_cast<Engine::RectTransform*>(go->transform());
        anchor.centre = centre;
        anchor.size = size;
        Place(anchor);
    }

    // Two opposite corners are converted instead of the size, so the canvas scale is part of the
    // result. Centre 100 200 with size 80 40 gives corners 60 180 and 140 220; at two pixels to a
    // local unit the size becomes 40 by 20.
    void Place(Anchor& anchor) {
        Engine::RectTransform* rect = anchor.rect.Get();
        if (!rect) return;
        const Engine::Vector2 half = anchor.size * 0.5f;
        const Engine::Vector2 low = BelowPoint(anchor.centre - half);
        const Engine::Vector2 high = BelowPoint(anchor.centre + half);
        const Engine::Rect area = BelowRoot()->rect();
        // With both anchors on one point the size delta is the full size, and with a central pivot
        // the anchored position is that of the rectangle's centre. The two assignments below
        // depend on this.
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(high - low);
        // Anchored from the centre of the screen's rectangle; the local points are from its pivot.
        rect->SetAnchoredPosition((low + high) * 0.5f - area.center());
    }

    Anchor& FindAnchor(const std::string& name) {
        const auto found = anchors_.find(name);
        if (found == anchors_.end()) throw ScriptError{"no anchor named " + name};
        return found->second;
    }

    // Null has two sources: the word -, and a known anchor whose object has been destroyed.
    Engine::RectTransform* AnchorOrNone(const std::string& name) {
        return name == "-" ? nullptr : FindAnchor(name).rect.Get();
    }

    // ---- overlays

    void Open(LayerType layer) {
        auto opening = layers_->AddOverlappingAsync<TutorialOverlayPopup>(layer, SubLayerType::TutorialOverlayPopup);
        for (int i = 0; i < OpeningFrames && !opening.IsCompleted(); ++i) Frame();
        TutorialOverlayPopup* screen = opening.IsCompletedSuccessfully() ? opening.Result() : nullptr;
        if (!screen) {
            // A failed opening is a result to print, not an error, and takes no number: the next
            // overlay that opens gets the one this would have had.
            std::cout << "overlay none\n";
            return;
        }
        // Size plus one is always unused because entries are never erased; the first overlay is 1.
        const int number = static_cast<int>(overlays_.size()) + 1;
        Overlay& overlay = overlays_[number];
        overlay.screen = screen;
        // The handlers hold the number and look the entry up again, which exists since the lines
        // above. The notice carries true when closing begins and false when it is done, as the
        // mapping shows.
        screen->ClosingObservable()
            .Subscribe([this, number](bool closing) { overlays_[number].state = closing ? "closing" : "closed"; })
            .AddTo(subscriptions_);
        // Covers an overlay that is destroyed without a closing notice. Where both arrive, writing
        // closed again changes nothing.
        screen->OnDestroyAsObservable()
            .Subscribe([this, number](Engine::Rx::Unit) { overlays_[number].state = "closed"; })
            .AddTo(subscriptions_);
        std::cout << "overlay " << number << '\n';
    }

    // Finds closed overlays too; whether one can still be used is for Live to decide. The upper
    // limit keeps the cast to int exact.
    Overlay& Find(const std::string& word) {
        const auto number = ParseInteger(word, "K", 1, 1'000'000);
        const auto found = overlays_.find(static_cast<int>(number));
        if (found == overlays_.end()) throw ScriptError{"no overlay " + word};
        return found->second;
    }

    // The gate before each setup call: the object must exist and no closing notice may have
    // arrived. The reference returned is meant for immediate use, as a later frame may destroy the
    // screen.
    TutorialOverlayPopup& Live(Overlay& overlay) {
        TutorialOverlayPopup* screen = overlay.screen.Get();
        if (!screen || overlay.state != "open") throw ScriptError{"the overlay is not open"};
        return *screen;
    }

    // A fixed object set up for the first time joins the print; later calls change it in place.
    void Remember(Overlay& overlay, const std::string& field, Engine::RectTransform* object) {
        // The first call for a field fixes its place in the print, and the object stored then is
        // kept.
        for (const Printed& printed : overlay.printed)
            if (printed.key == field) return;
        // The name the object gives itself, where it has one: what the template made of it.
        const auto* named = object ? object->GetComponent<BaseTutorialObject>() : nullptr;
        // Falls back to the field's name when the object is null, is not a tutorial object, or has
        // an empty template name.
        overlay.printed.push_back(
            {"-", field, named && !named->TemplateName().empty() ? named->TemplateName() : field, object});
    }

    // Both commands share one layout except for the third word, which is the kind of tail for tail
    // and the icon for icontail. At least one word of text is required, since the text starts at
    // index 10 and the minimum is 11.
    void TailPop(const std::vector<std::string>& words) {
        const bool icon = words[0] == "icontail";
        ExpectAtLeast(words, 11, icon ? "K ICON Black|White ANCHOR follow|fixed TX TY PX PY TEXT"
                                      : "K center|left|top Black|White ANCHOR follow|fixed TX TY PX PY TEXT");
        Overlay& overlay = Find(words[1]);
        const std::string kind = icon ? "center" : words[2];
        if (kind != "center" && kind != "left" && kind != "top")
            throw ScriptError{"a tail is center, left or top, not " + kind};
        // Filled for each icontail, even with the icon None, so the command always takes the icon
        // setup below.
        const std::optional<IconType> iconType = icon ? std::optional(ParseIcon(words[2])) : std::nullopt;
        const auto color = ParseColor(words[3]);
        Engine::RectTransform* anchor = AnchorOrNone(words[4]);
        const bool follow = ParseFollow(words[5]);
        const Engine::Vector2 tail{ParseCoordinate(words[6], "TX"), ParseCoordinate(words[7], "TY")};
        const Engine::Vector2 offset{ParseCoordinate(words[8], "PX"), ParseCoordinate(words[9], "PY")};
        const std::string text = Rest(words, 10);
        // Fetched after all words are parsed, so a bad word throws before a pop has been made.
        TutorialOverlayPopup& screen = Live(overlay);
        TutorialPopObject* pop = nullptr;
        if (iconType) pop = screen.SetupTailCenterIconMessagePop(text, *iconType, anchor, follow, color, tail, offset);
        else if (kind == "center") pop = screen.SetupTailCenterMessagePop(text, anchor, follow, color, tail, offset);
        else if (kind == "left") pop = screen.SetupTailLeftMessagePop(text, anchor, follow, tail, offset);
        else pop = screen.SetupTailTopMessagePop(text, anchor, follow, color, tail, offset);
        // Counted up before use, so numbers start at 1. A null pop is listed too, as "none", but
        // Print shows no line for it because it has no object.
        const std::string number = std::to_string(++overlay.tailPops);
        const std::string name = words[1] + "." + number;
        overlay.printed.push_back({number, number, pop ? pop->TemplateName() : std::string("none"), Rect(pop)});
        std::cout << "pop " << name << '\n';
    }

    // ---- input

    void Tap(Engine::Vector2 at) {
        // Cleared first, so that a tap that hits nothing does not report the anchor of an earlier
        // one.
        tapped_.reset();
        Engine::InputEvents::PointerDown(0, at);
        // Press and release get a frame each, so the input module handles the press before the
        // release that completes the click.
        Frame();
        Engine::InputEvents::PointerUp(0, at);
        Frame();
        // Prints none for a tap beside the anchors and also for one that something above them
        // took.
        std::cout << "tap " << (tapped_ ? *tapped_ : std::string("none")) << '\n';
    }

    // ---- print

    void Print() {
        for (auto& [number, overlay] : overlays_) {
            std::cout << "overlay " << number << ' ' << overlay.state << '\n';
            TutorialOverlayPopup* screen = overlay.screen.Get();
            // An overlay whose object is gone prints its state line and no pops.
            if (!screen) continue;
            auto* frame = static_cast<Engine::RectTransform*>(screen->transform());
            const Engine::Vector2 centre = frame->rect().center();
            // Gives a position in the overlay's own units from the centre of its rectangle. The
            // transform yields a point from the pivot: with a centre at 375 667 from there, a
            // point at 375 767 prints as 0 100.
            const auto local = [&](Engine::Transform* object) {
                const Engine::Vector3 point = frame->InverseTransformPoint(object->position());
                return Engine::Vector2{point.x, point.y} - centre;
            };
            for (const Printed& printed : overlay.printed) {
                Engine::RectTransform* object = printed.object.Get();
                if (!object) continue;
                auto* pop = object->GetComponent<TutorialPopObject>();
                // The body is the pop's root where it has one. Other objects stand in for their
                // own body, so their two printed positions are equal.
                Engine::Transform* body = pop && pop->root.Get() ? static_cast<Engine::Transform*>(pop->root.Get())
                                                                 : static_cast<Engine::Transform*>(object);
                const Engine::Vector2 tail = local(object);
                const Engine::Vector2 bodyAt = local(body);
                // After the name come shown or hidden, the object's x and y, the body's x and y,
                // the body's x scale and the text. An object under an inactive parent counts as
                // hidden even if its own flag is on.
                std::cout << "pop " << number << '.' << printed.number << ' ' << printed.field << ' '
                          << (object->gameObject()->activeInHierarchy() ? "shown" : "hidden") << ' ' << Fixed2(tail.x)
                          << ' ' << Fixed2(tail.y) << ' ' << Fixed2(bodyAt.x) << ' ' << Fixed2(bodyAt.y) << ' '
                          << Fixed2(body->localScale().x) << ' ' << TextOf(*object) << '\n';
            }
        }
        Tamsine::AbstractSubLayer* below = below_.Get();
        Engine::Canvas* canvas = below ? below->GetCanvas() : nullptr;
        // A lost screen or a missing canvas prints as hidden too, so this line never throws.
        const bool drawing = canvas && canvas->isActiveAndEnabled();
        std::cout << "below " << (drawing ? "drawing" : "hidden") << '\n';
    }

    // The text the object shows: its own text element's, else the first one under it.
    static std::string TextOf(Engine::RectTransform& object) {
        if (auto* pop = object.GetComponent<TutorialPopObject>(); pop && pop->text.Get()) return pop->text->text();
        if (auto* toast = object.GetComponent<Tamsine::UI::Tutorial::TutorialToastObject>(); toast && toast->text.Get())
            return toast->text->text();
        // The argument includes inactive children, so a hidden object still prints its text.
        if (auto* text = object.GetComponentInChildren<Engine::Text>(true)) return text->text();
        return "";
    }

    // Declared first and so destroyed last, after the references and subscriptions that concern
    // its objects.
    Stage stage_;
    // Not owned; it points into the stage and is valid as long as that is.
    Tamsine::LayerHandler* layers_;
    Engine::ObjectRef<Tamsine::AbstractSubLayer> below_;
    std::map<std::string, Anchor> anchors_;
    // A std::map keeps references to its entries valid when others are added, which the commands
    // and Open rely on.
    std::map<int, Overlay> overlays_;
    std::optional<std::string> tapped_;
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace

// The first argument is not used by this scene. Options are all or nothing: none gives 750 by
// 1334, otherwise exactly the flag with both numbers, each from 16 to 8192.
std::unique_ptr<Scene> MakeOverlayScene(const std::string&, const std::vector<std::string>& options) {
    int width = 750, height = 1334;
    if (!options.empty()) {
        if (options.size() != 3 || options[0] != "--screen")
            throw ScriptError{"the overlay scene takes --screen W H only"};
        width = static_cast<int>(ParseInteger(options[1], "--screen W", 16, 8192));
        height = static_cast<int>(ParseInteger(options[2], "--screen H", 16, 8192));
    }
    return std::make_unique<OverlayScene>(width, height);
}

}  // namespace TutorialProbe
