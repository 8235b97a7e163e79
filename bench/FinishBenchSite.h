#pragma once

// The finish screen of the outfit editor on the generated catalogue, under the test clock: the post
// rig with two dressed avatars in a room of space, top and bottom pieces, the finish presenter over
// the outfit model holding those two avatars, and its screen open on a 750 x 1334 canvas with the
// decorations a benchmark places; the current avatar's mover is held down in a drag.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "bench/AvatarBenchSite.h"
#include "bench/RigBenchCatalogue.h"

#include "app/config/UIConfiguration.h"
#include "app/coord/model/AvatarData.h"
#include "app/coord/model/CoordAvatarModel.h"
#include "app/coord/model/Model.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/coord/presenter/CoordFinishPresenter.h"
#include "app/post/PostAtelier.h"
#include "app/post/PostAtelierCreator.h"
#include "app/post/PostCameraManager.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/CoordConfirm.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/deco/Dragger.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/input/Screen.h"
#include "engine/platform/NativeTextPlugin.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/render/CameraRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/window/CanvasDrawSource.h"
#include "tests/app/coord/model/ModelTestSite.h"

namespace FinishBench {

struct FinishBenchSite : RigBench::Catalogue {
    std::shared_ptr<Engine::Platform::NativeTextPlugin> plugin = std::make_shared<Engine::Platform::NativeTextPlugin>();
    Engine::Platform::AndroidClassRegistration registration = plugin->Register();
    Tamsine::UIConfiguration config;
    std::unique_ptr<Tamsine::Post::PostAtelier> rig;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    Engine::ObjectRef<Engine::GameObject> events;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    std::unique_ptr<ModelTesting::ModelSite> modelSite;
    std::unique_ptr<Tamsine::Coord::Model> model;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> chooser;
    std::unique_ptr<Tamsine::Coord::CoordFinishPresenter> finish;
    Engine::ObjectRef<Tamsine::Dragger> mover;
    Engine::PointerEventData finger;
    float direction = 1;
    std::function<void(Tamsine::UI::CoordConfirm&)> decorate;

    // `decorate` places the screen's decorations once it is open.
    explicit FinishBenchSite(std::function<void(Tamsine::UI::CoordConfirm&)> decorate) : decorate(std::move(decorate)) {
        if (!error.empty()) return;
        error = Build();
    }
    ~FinishBenchSite() {
        if (finish) finish->Dispose();
        finish.reset();
        chooser.reset();
        model.reset();
        modelSite.reset();
        if (layers) layers->Dispose();
        layers.reset();
        if (rig) rig->Dispose();
        rig.reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) clock.Advance();
    }
    template <class T>
    bool Finish(const Engine::Task<T>& task) {
        return Catalogue::Finish(task, [this] { clock.Advance(); });
    }

    std::string Build() {
        Engine::Screen::SetResolution(750, 1334);
        Engine::CanvasDrawSource::Install();
        Tamsine::UI::ExButton::SetAnyProcess(false);
        Tamsine::UI::CoordScreenTemplates::Register();
        if (auto error = RigBench::BuildDressedRig(rig, [this](const auto& task) { return Finish(task); }); !error.empty())
            return error;

        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        // The remover is found by raycasts on every drag event, as on the phone.
        events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        Frames(5);
        Tamsine::CanvasExtension::SetStaticValues(layers->RealCanvasSize());

        modelSite = std::make_unique<ModelTesting::ModelSite>();
        model = modelSite->Build();
        const auto bodies = rig->AvatarBodies();
        if (!bodies[0] || !bodies[1]) return "the rig has no two avatars";
        model->Avatar().AddAvatar(41, bodies[0], true, "Rin", true);
        model->Avatar().AddAvatar(42, bodies[1], true, "Mio", true);
        model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));

        chooser = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(Engine::Guid{}, *layers, nullptr, nullptr);
        Tamsine::Coord::CoordFinishPresenter::Services services;
        services.avatarSelectPresenter = chooser.get();
        services.cameraManager = rig->CameraManager();
        finish = std::make_unique<Tamsine::Coord::CoordFinishPresenter>(*model, *layers, std::move(services));
        auto open = finish->OpenConfirm({});
        if (!Finish(open)) return "the finish screen did not open";
        Tamsine::UI::CoordConfirm* screen = finish->CoordConfirm();
        if (!screen) return "the finish screen did not open";
        Frames(30);
        if (decorate) decorate(*screen);
        Frames(90);
        mover = screen->GetDragger(41);
        if (!mover.Get()) return "the avatar has no mover";
        Tamsine::Dragger::ReleaseCurrent(mover.Get());
        // The finger down on the mover and the drag begun, so every event below is one of the drag.
        finger = Engine::PointerEventData(Engine::EventSystem::current());
        finger.SetPointerId(0);
        finger.SetButton(Engine::PointerEventData::InputButton::Left);
        finger.SetPosition({375, 667});
        finger.SetPressPosition({375, 667});
        mover->OnPointerDown(finger);
        mover->OnBeginDrag(finger);
        Frames(2);
        return {};
    }

    // One event of the drag, back and forth, so the avatar never rests on a limit.
    void DragEvent() {
        direction = -direction;
        finger.SetPosition({375 + 40 * direction, 667 - 30 * direction});
        finger.SetDelta({80 * direction, -60 * direction});
        mover->OnDrag(finger);
    }
};

}  // namespace FinishBench
