/*
 * Loads a scene through the switcher and checks what belongs to a single load: the scene id, the
 * cancellation token and the disposables. The scene notes these values during Load, and the test
 * compares them after a reload and after a direct Unload. The rig has already registered an
 * ordinary scene as "10_Home"; SetUp registers another under that name, and the rig's destructor
 * removes it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/scenes/AbstractScene.h"
#include "tests/app/scenes/SceneSwitcherFixture.h"

namespace SceneBaseTests {

using Tamsine::SceneType;

// A scene that caches a presenter under the scene id it was built with, as scenes do.
class PresenterScene final : public Tamsine::AbstractScene {
public:
    struct Presenter {
        Engine::Guid sceneId;
    };
    std::shared_ptr<Presenter> presenter;
    int presentersBuilt = 0;
    std::vector<Engine::CancellationToken> tokens;
    int disposed = 0;
    Tamsine::IServiceProvider* seenProvider = nullptr;

    using Tamsine::AbstractScene::BackKeyIgnore;
    using Tamsine::AbstractScene::SceneId;
    using Tamsine::AbstractScene::SetBackKeyIgnore;
    using Tamsine::AbstractScene::Unload;

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override {
        Engine::Task<bool> base = Tamsine::AbstractScene::Load(args);
        co_await base;
        // The scene object outlives a load, so a null check alone would keep the presenter of the
        // load before; comparing ids forces a new one.
        if (!presenter || presenter->sceneId != SceneId()) {
            presenter = std::make_shared<Presenter>(Presenter{SceneId()});
            ++presentersBuilt;
        }
        // The token is kept so that it can still be queried once its load is over.
        tokens.push_back(CancellationToken());
        // Counts one for each load whose disposables have been cleared.
        Disposable().Add(Engine::Disposable::Create([this] { ++disposed; }));
        seenProvider = Provider();
        co_return true;
    }
};

class SceneBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::RegisterScene("10_Home", [this] {
            scene = Engine::GameObject::Create("home")->AddComponent<PresenterScene>();
        });
    }
    void Settle() {
        // Gives up after 600 frames, 10 simulated seconds, so a stuck transition cannot hang the
        // test.
        for (int i = 0; i < 600 && (rig.switcher->TransitionRunning() || rig.fade.curtain); ++i)
            clock.AdvanceFrames(1, 1.0 / 60);
    }

    // Declared before the rig, so the clock exists when the switcher is built and outlives it.
    Engine::TestClock clock;
    SceneSwitcherTests::SwitcherRig rig;
    Engine::ObjectRef<PresenterScene> scene;
};

TEST_F(SceneBaseTest, EachLoadHasItsOwnIdTokenAndDisposables) {
    rig.switcher->LoadScene(SceneType::Home);
    Settle();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->seenProvider, &rig.provider);
    const Engine::Guid first = scene->SceneId();
    EXPECT_NE(first, Engine::Guid::Empty);

    rig.switcher->LoadScene(SceneType::Home);  // the same object loads again
    Settle();
    ASSERT_EQ(scene->tokens.size(), 2u);
    EXPECT_NE(scene->SceneId(), first);
    EXPECT_EQ(scene->presentersBuilt, 2);  // the presenter of the first load is not reused
    EXPECT_TRUE(scene->tokens[0].IsCancellationRequested());
    EXPECT_FALSE(scene->tokens[1].IsCancellationRequested());
    EXPECT_EQ(scene->disposed, 1);

    Engine::Task<void> unloading = scene->Unload();
    Engine::Task<void> again = scene->Unload();  // cancels nothing more, clears an empty collection
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_TRUE(scene->tokens[1].IsCancellationRequested());
    // One from the reload and one from the first Unload; the second Unload adds nothing.
    EXPECT_EQ(scene->disposed, 2);
}

TEST_F(SceneBaseTest, BackKeyIgnoreIsTheProvidersFlag) {
    rig.switcher->LoadScene(SceneType::Home);
    Settle();
    ASSERT_TRUE(scene);
    scene->SetBackKeyIgnore(true);
    EXPECT_TRUE(rig.provider.BackKeyIgnore());
    // Writing through one side and reading through the other, in both directions, shows that the
    // scene keeps no copy of its own.
    rig.provider.SetBackKeyIgnore(false);
    EXPECT_FALSE(scene->BackKeyIgnore());
}

}  // namespace SceneBaseTests
