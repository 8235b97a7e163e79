// A fresh tutorial record, its post-creation model and a presenter over real layers, under the
// test clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/ui/UiKitFixture.h"

namespace PostCreateTutorialTesting {

using Tamsine::LayerType;
using Tamsine::Tutorial::PostCreateTutorialModel;
using Tamsine::Tutorial::PostCreateTutorialPresenter;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;

// The parts build on each other: the accessor supplies the stored record, the model wraps it, and
// the presenter works on the model and the inherited layers. Tests act through the presenter or
// model, let time pass with the clock, then read the outcome off the canvas.
class PostCreateTutorialFixture : public UiKitTest::UiKitFixture {
protected:
    PostCreateTutorialFixture() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        // The active palette is shared by the whole process, so the current one is kept before it
        // is replaced and the destructor can put it back for later tests.
        formerPalette = Engine::ColorPaletteStore::ActivePalette();
        Engine::ColorPaletteStore::SetActivePalette("Default");
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("post-create-tutorial-user");
        model = std::make_unique<PostCreateTutorialModel>(db->TutorialDataAccessor());
        presenter = std::make_unique<PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
        clock.Advance();
    }
    ~PostCreateTutorialFixture() override {
        // Teardown runs against construction order: the presenter goes while the model and layers
        // it was built on still exist, and the accessor goes last. Left to the implicit member
        // destruction, the presenter would outlive the disposal of the layers.
        presenter.reset();
        if (layers) layers->Dispose();
        clock.AdvanceFrames(2);
        model.reset();
        db.reset();
        Engine::ColorPaletteStore::SetActivePalette(formerPalette);
        Engine::SystemInfo::Reset();
    }

    // A UI rectangle standing for a button the hints point at.
    Engine::RectTransform* NewAnchor(const std::string& name) {
        // On a layer's content, where the app's buttons are.
        Engine::RectTransform* content = layers->GetContentTransform(LayerType::Back);
        // Without a content transform on the Back layer, the anchor is parented to the canvas root
        // instead.
        Engine::GameObject* object =
            Engine::GameObject::CreateUI(name, content ? static_cast<Engine::Transform*>(content) : canvasRoot->transform());
        return object->GetComponent<Engine::RectTransform>();
    }

    // Every overlay on screen and not closing, on any layer.
    std::vector<TutorialOverlayPopup*> OpenOverlays() {
        std::vector<TutorialOverlayPopup*> open;
        // An overlay that has started closing can still be in the hierarchy, so it is filtered out
        // by its closed state and not by its presence.
        for (auto* overlay : canvasRoot->GetComponentsInChildren<TutorialOverlayPopup>(true))
            if (!overlay->Closed()) open.push_back(overlay);
        return open;
    }
    bool OnLayer(Tamsine::AbstractSubLayer* overlay, LayerType layer) {
        for (auto* open : layers->GetAll<TutorialOverlayPopup>(layer, Tamsine::SubLayerType::TutorialOverlayPopup))
            if (open == overlay) return true;
        return false;
    }
    int OverlayCount() { return static_cast<int>(OpenOverlays().size()); }
    // The texts of the bubbles shown on the overlay.
    static std::vector<std::string> Bubbles(TutorialOverlayPopup* overlay) {
        // A null overlay gives an empty list, so a comparison with expected texts fails normally
        // instead of crashing.
        std::vector<std::string> texts;
        if (!overlay) return texts;
        for (TutorialPopObject* pop : overlay->GetComponentsInChildren<TutorialPopObject>(false))
            if (auto* text = pop->GetComponentInChildren<Engine::Text>(true)) texts.push_back(text->text());
        return texts;
    }
    // The texts of every bubble on any open overlay.
    std::vector<std::string> AllBubbles() {
        std::vector<std::string> texts;
        for (TutorialOverlayPopup* overlay : OpenOverlays())
            for (std::string& text : Bubbles(overlay)) texts.push_back(std::move(text));
        return texts;
    }

    // Runs frames until the task completes, at most a few seconds of them.
    template <class T>
    T Settle(Engine::Task<T> task) {
        // A task that is already complete costs no frames. One still pending after 300 frames
        // fails the expectation and yields T{}, which is nullptr for a pointer.
        for (int i = 0; i < 300 && !task.IsCompleted(); ++i) clock.Advance();
        EXPECT_TRUE(task.IsCompleted());
        if constexpr (std::is_void_v<T>) {
            if (task.IsCompleted()) task.Result();
        } else {
            return task.IsCompleted() ? task.Result() : T{};
        }
    }

    std::shared_ptr<Engine::ColorPalette> formerPalette;
    // Declared before the accessor, so the paths are in place when the constructor body opens it
    // and are released only after it is gone.
    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<PostCreateTutorialModel> model;
    std::unique_ptr<PostCreateTutorialPresenter> presenter;
};

}  // namespace PostCreateTutorialTesting
