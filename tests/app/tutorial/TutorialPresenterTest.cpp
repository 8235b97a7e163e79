// The home scene's tutorial presenters: their ids and the hooks they were asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/config/UIConfiguration.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"

namespace TutorialPresenterTesting {

using Strings = std::vector<std::string>;

// Builds a LayerHandler over a bare canvas and a tutorial model backed by the local database, so a
// presenter can be driven without a running scene. Paths and clock are declared first, so they
// exist before the members built in SetUp and outlive them.
class TutorialPresenterTest : public testing::Test {
protected:
    // The model takes an accessor from db and the handler takes the canvas transform and config,
    // so db and canvasRoot are made before what uses them.
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("tutorial-user");
        bundle = std::make_unique<Tamsine::Tutorial::Model>(db->TutorialDataAccessor());
        canvasRoot = Engine::GameObject::CreateUI("CanvasRoot");
        layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
        layer = layers.get();
    }
    // Takes things down in reverse: the layers are disposed and freed first, the clock runs two
    // more frames while model and database still exist, and only then does the model go, ahead of
    // the database it was built on.
    void TearDown() override {
        layers->Dispose();
        layers.reset();
        clock.AdvanceFrames(2);
        bundle.reset();
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<Tamsine::Tutorial::Model> bundle;
    Tamsine::UIConfiguration config;
    Engine::ObjectRef<Engine::GameObject> canvasRoot;
    std::unique_ptr<Tamsine::LayerHandler> layers;
    // Borrowed from layers; usable only until TearDown resets that owner.
    Tamsine::LayerHandler* layer = nullptr;
};

TEST_F(TutorialPresenterTest, TheNewPostHooksAreRecordedAndTheMenuOpeningCountsAsTheButtonsTap) {
    const auto id = Engine::Guid::NewGuid();
    Tamsine::Tutorial::PostCreateTutorialPresenter create(id, bundle->PostCreateModel(), *layer);
    EXPECT_EQ(create.Id(), id);
    create.OnOpenPostCreateMenu();
    create.SetupPostCreateMenuTutorial().Forget();
    // Read through bundle and not through the presenter, so the tap must have reached the shared
    // model.
    EXPECT_TRUE(bundle->PostCreateModel().IsClickCreateButtonPostOnce());
    EXPECT_EQ(create.Calls(), (Strings{"OnOpenPostCreateMenu", "SetupPostCreateMenuTutorial"}));
}

}  // namespace TutorialPresenterTesting
