/*
 * Builds the scene the tutorial overlay tests share and gives them helpers to open overlays, place
 * anchors and read positions. The constructor registers the templates and sets up an event system
 * plus an anchor tree with its own camera and canvas; the destructor takes the layers down before
 * those objects. A test opens an overlay, creates an anchor in the tree, sets a pop up on it,
 * moves the clock on, and compares positions in overlay units. The clock and the layer facade come
 * from the base fixture, and frames pass when a test or helper advances that clock.
 */
#pragma once

// Tutorial overlays opened through the layer facade over a screen on the Back layer, with anchors
// in a separate UI tree drawn by a camera at twice the overlay's scale: an anchor at (x, y) of its
// tree shows at (2x, 2y) of an overlay (both origins at the screen's centre).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/TemplatePlacement.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/widget/TemplateWidgets.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"
#include "tests/app/ui/UiKitFixture.h"

namespace OverlayTesting {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::Tutorial::BaseTutorialObject;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;
using IconType = Tamsine::TutorialSpriteHolder::IconType;
using PopColorType = TutorialOverlayPopup::PopColorType;
using FixedPopPosType = TutorialOverlayPopup::FixedPopPosType;

// A full screen with its own canvas and a button over all of it that counts its clicks.
class BelowScreen final : public Tamsine::AbstractSubLayer {
public:
    int clicks = 0;
};

// Has the signature of a template builder, so the fixture can register it and have the layer
// facade create the screen by its kind. The canvas and raycaster sit on the root, and the button
// on a stretched child covers the whole screen.
inline Engine::GameObject* BuildBelowScreen(Engine::Transform* parent) {
    using namespace Tamsine::UI::TemplatePlacement;
    Engine::GameObject* go = Stretched("BelowScreen", parent);
    auto* screen = go->AddComponent<BelowScreen>();
    go->AddComponent<Engine::Canvas>();
    go->AddComponent<Engine::GraphicRaycaster>();
    Engine::GameObject* area = Stretched("Button", go->transform());
    Panel(area, {0.93f, 0.95f, 0.98f, 1}, true);
    // The listener holds a reference that reads null once the screen is destroyed, so a late click
    // is dropped instead of writing through a dangling pointer.
    Engine::ObjectRef<BelowScreen> ref(screen);
    area->AddComponent<Engine::Button>()->onClick().AddListener([ref] {
        if (BelowScreen* below = ref.Get()) ++below->clicks;
    });
    return go;
}

inline Engine::RectTransform* RectOf(Engine::Component* component) {
    return static_cast<Engine::RectTransform*>(component->transform());
}

class OverlayFixture : public UiKitTest::UiKitFixture {
protected:
    static constexpr SubLayerType BelowKind = SubLayerType::Setting;

    // Templates are registered before any test can ask the layers to open one. The anchor camera
    // and canvas come next, because anchors are parented to that canvas by default.
    OverlayFixture() {
        TutorialOverlayPopup::RegisterTemplate();
        Engine::Templates::Register(Path(BelowKind), &BuildBelowScreen);
        Engine::GameObject* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        eventSystem = events;

        Engine::GameObject* eye = Engine::GameObject::Create("AnchorCamera");
        eye->transform()->SetPosition({0, 0, -10});
        anchorCamera = eye->AddComponent<Engine::Camera>();
        anchorCamera->SetOrthographicSize(5);
        // Clears nothing, so what other cameras have drawn stays under the anchor tree.
        anchorCamera->SetClearFlags(Engine::CameraClearFlags::Nothing);
        Engine::GameObject* tree = Engine::GameObject::CreateUI("AnchorTree");
        anchorCanvas = tree->AddComponent<Engine::Canvas>();
        anchorCanvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        anchorCanvas->SetWorldCamera(anchorCamera.Get());
        anchorCanvas->SetPlaneDistance(5);
        // Two pixels per unit: on a 750 x 1334 screen the tree is 375 x 667 units, while the
        // overlay has one unit per pixel. An anchor at (50, 100) is therefore 100 and 200 pixels
        // from the centre, which is (100, 200) on the overlay.
        anchorCanvas->SetScaleFactor(2);
        // One frame passes so that the canvas and camera are set up before a test places its first
        // anchor.
        clock.Advance();
    }
    // The order matters: overlays are disposed first, while the anchors they follow still exist,
    // then a frame runs so that destruction put off to the frame's end takes place. A test may
    // have destroyed some of the objects itself, hence the null checks.
    ~OverlayFixture() override {
        if (layers) layers->Dispose();
        layers.reset();
        clock.Advance();
        for (Engine::Object* object :
             {static_cast<Engine::Object*>(eventSystem.Get()),
              static_cast<Engine::Object*>(anchorCanvas ? anchorCanvas->gameObject() : nullptr),
              static_cast<Engine::Object*>(anchorCamera ? anchorCamera->gameObject() : nullptr)})
            if (object) Engine::Object::DestroyImmediate(object);
        Engine::Templates::Unregister(Path(BelowKind));
    }
    static const std::string& Path(SubLayerType kind) { return Tamsine::SubLayerTypeExtension::ToResourcePath(kind); }

    TutorialOverlayPopup* Open(LayerType layer = LayerType::Middle,
                               std::shared_ptr<Engine::CompositeDisposable> container = nullptr) {
        // The overlapping call lets several overlays share one layer, so two calls with the same
        // layer give two separate popups. Disposing the container, when one is given, force-closes
        // the overlay.
        return Keep(Await(layers->AddOverlappingAsync<TutorialOverlayPopup>(layer, SubLayerType::TutorialOverlayPopup,
                                                                            Engine::Color{}, std::move(container))));
    }
    BelowScreen* OpenBelow() { return Keep(Await(layers->AddAsync<BelowScreen>(LayerType::Back, BelowKind))); }

    // A rectangle of the anchor tree centred at `centre` (its units), under `parent` when given.
    Engine::RectTransform* Anchor(Engine::Vector2 centre, Engine::Transform* parent = nullptr,
                                  Engine::Vector2 size = {60, 40}) {
        Engine::GameObject* go = Engine::GameObject::CreateUI("Anchor", parent ? parent : anchorCanvas->transform());
        auto* rect = static_cast<Engine::RectTransform*>(go->transform());
        rect->SetSizeDelta(size);
        // The position is relative to the parent: a row at (0, -100) under a list at (0, 150)
        // stands at (0, 50) of the tree.
        rect->SetAnchoredPosition(centre);
        return rect;
    }
    // Where an anchor tree point shows on an overlay.
    static Engine::Vector2 OnOverlay(Engine::Vector2 anchorPoint) { return anchorPoint * 2.0f; }

    static Engine::Vector2 TailOf(const BaseTutorialObject* pop) {
        return RectOf(const_cast<BaseTutorialObject*>(pop))->anchoredPosition();
    }
    // The pop's own position is its tail, and its root is the body placed relative to it. The
    // opening animation scales the root and leaves its position alone, so this reads the same at
    // any moment of the animation.
    static Engine::Vector2 BodyOf(const TutorialPopObject* pop) {
        return TailOf(pop) + pop->Root()->anchoredPosition();
    }
    // Looks at the object's own active flag, not at its parents, and takes null as not shown.
    static bool Shown(const Engine::Component* component) {
        return component && component->gameObject() && component->gameObject()->activeSelf();
    }
    // The pops of the overlay that show.
    static std::vector<TutorialPopObject*> ShownPops(TutorialOverlayPopup* overlay) {
        std::vector<TutorialPopObject*> shown;
        for (TutorialPopObject* pop : overlay->GetComponentsInChildren<TutorialPopObject>(false)) shown.push_back(pop);
        return shown;
    }

    Engine::InputSimulator input{clock};
    Engine::ObjectRef<Engine::GameObject> eventSystem;
    Engine::ObjectRef<Engine::Camera> anchorCamera;
    Engine::ObjectRef<Engine::Canvas> anchorCanvas;
};

// The checks do not stop the test, and a failure is reported at these lines instead of the
// caller's, so the message carries both points to tell which comparison failed.
inline void ExpectAt(Engine::Vector2 actual, Engine::Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << "at " << actual << ", wanted " << expected;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << "at " << actual << ", wanted " << expected;
}

}  // namespace OverlayTesting
