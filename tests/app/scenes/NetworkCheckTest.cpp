/*
 * Exercises the scene's connection check on a simulated clock, with reachability switched by hand.
 * A check is started through the scene, time is advanced in steps, and the outcome is read from
 * two sides: the returned task and the dialogs on the System layer. The provider leads the scene
 * to the fixture's own layer facade, so the dialogs counted and pressed here are those the check
 * opens there. Reachability is static state, so each test sets it before starting its check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/scenes/AbstractScene.h"
#include "app/ui/layer/DialogLayer.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "tests/app/scenes/SceneSwitcherFixture.h"
#include "tests/app/ui/UiKitFixture.h"

namespace NetworkCheckTests {

using Engine::Platform::NetworkReachability;
using Engine::Platform::Reachability;
using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::DialogLayer;

// The using-declarations let the tests call these members directly; Load only forwards, so the
// base class behaviour is what gets tested.
class CheckingScene final : public Tamsine::AbstractScene {
public:
    using Tamsine::AbstractScene::CheckNetworkAsync;
    using Tamsine::AbstractScene::SetParameter;

protected:
    Engine::Task<bool> Load(const Brivel::SceneManagement::SceneArgs& args) override {
        return Tamsine::AbstractScene::Load(args);
    }
};

class LayerProvider final : public Tamsine::PartialApplicationProvider {
public:
    Tamsine::LayerHandler* layer = nullptr;
    Tamsine::LayerHandler* Layer() override { return layer; }
};

// A scene on the app's layer facade, with every dialog the facade opens counted.
class NetworkCheckTest : public UiKitTest::UiKitFixture {
protected:
    NetworkCheckTest() {
        // The facade goes into the provider before the scene receives the provider, so a Layer()
        // call finds it from then on.
        provider.layer = layers.get();
        scene = Engine::GameObject::Create("scene")->AddComponent<CheckingScene>();
        scene->SetParameter(std::make_shared<Brivel::Stopwatch>(), &provider);
        watch = layers->DialogAddObservable().Subscribe([this](const Engine::Rx::Observable<bool>&) { ++dialogsOpened; });
    }
    ~NetworkCheckTest() override {
        // The callback captures this, so it is cut off before the members go. Reachability would
        // otherwise carry over into the next test.
        watch.Dispose();
        Reachability::Reset();
    }

    static void Offline() { Reachability::Set(NetworkReachability::NotReachable); }
    static void Online() { Reachability::Set(NetworkReachability::ReachableViaLocalAreaNetwork); }

    // The topmost open dialog of the System layer, or null.
    DialogLayer* SystemDialog() {
        DialogLayer* dialog = layers->GetFirst<DialogLayer>(LayerType::System, SubLayerType::Dialog);
        // A dialog that is found but already closed counts as none.
        return dialog && !dialog->Closed() ? dialog : nullptr;
    }
    // A failed ASSERT leaves this helper, not the calling test. The button is expected as the
    // first child of the content root.
    static void PressOk(DialogLayer* dialog) {
        ASSERT_NE(dialog, nullptr);
        ASSERT_GT(dialog->contentRoot->childCount(), 0);
        UiKitTest::Click(dialog->contentRoot->GetChild(0)->GetComponent<Tamsine::UI::ExButton>());
    }
    void RunSeconds(double seconds) { clock.AdvanceSeconds(seconds); }

    LayerProvider provider;
    Engine::ObjectRef<CheckingScene> scene;
    Engine::Disposable watch;
    int dialogsOpened = 0;
};

TEST_F(NetworkCheckTest, WithAConnectionItAnswersAtOnceWithoutADialog) {
    Online();
    Engine::Task<bool> check = scene->CheckNetworkAsync({});
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_TRUE(check.Result());
    EXPECT_EQ(dialogsOpened, 0);
}

TEST_F(NetworkCheckTest, AConnectionBackWithinTheFirstWaitIsConfirmedAfter300Ms) {
    Offline();
    Engine::Task<bool> check = scene->CheckNetworkAsync({});
    RunSeconds(0.5);
    DialogLayer* dialog = SystemDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title->text(), "エラー");
    EXPECT_EQ(dialog->message->text(), "ネットワークに接続されていません");

    RunSeconds(1.5);
    // Online from 2.0 s on: with the 300 ms pause the answer is due at about 2.3 s, so it is still
    // open at 2.25 s and there by 2.75 s.
    Online();
    RunSeconds(0.25);
    EXPECT_FALSE(check.IsCompleted());  // the 300 ms pause is still running
    RunSeconds(0.5);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_TRUE(check.Result());
    RunSeconds(0.5);
    EXPECT_EQ(SystemDialog(), nullptr);
    EXPECT_EQ(dialogsOpened, 1);  // closed while online: nothing comes back
}

TEST_F(NetworkCheckTest, OfflineThroughoutTheDialogKeepsComingBackAndTheCheckFailsAfterAbout10Seconds) {
    Offline();
    Engine::Task<bool> check = scene->CheckNetworkAsync({});
    RunSeconds(1);
    // Pressing OK while offline does not end the check; it brings a second dialog.
    PressOk(SystemDialog());
    RunSeconds(1);
    EXPECT_EQ(dialogsOpened, 2);
    EXPECT_NE(SystemDialog(), nullptr);

    RunSeconds(8.0);  // about 10 s in
    EXPECT_FALSE(check.IsCompleted());
    RunSeconds(0.8);  // the two waits, the pause and the dialog's fade in and out
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_FALSE(check.Result());
    RunSeconds(1);
    EXPECT_EQ(dialogsOpened, 3);  // the check closed its dialog, and offline a new one opened
    EXPECT_NE(SystemDialog(), nullptr);

    Online();
    PressOk(SystemDialog());
    RunSeconds(1);
    EXPECT_EQ(SystemDialog(), nullptr);
    EXPECT_EQ(dialogsOpened, 3);
}

TEST_F(NetworkCheckTest, OtherDialogsOfTheSystemLayerAreLeftOpen) {
    // Opened before the check, so two dialogs share the System layer when the check closes its
    // own.
    DialogLayer* other = Keep(Await(layers->AddDialog(LayerType::System)));
    ASSERT_NE(other, nullptr);
    other->AddBody("retry?").AddPositiveButton("retry");
    std::vector<std::int32_t> answers;
    Engine::Disposable answering = other->ButtonObs().Subscribe([&](std::int32_t index) { answers.push_back(index); });

    Offline();
    Engine::Task<bool> check = scene->CheckNetworkAsync({});
    RunSeconds(1);
    Online();
    RunSeconds(1);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_TRUE(check.Result());
    EXPECT_FALSE(other->Closed());
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(SystemDialog(), other);
    // The callback writes to a local vector while the dialog stays open, so the subscription must
    // end before the vector does.
    answering.Dispose();
}

TEST_F(NetworkCheckTest, ACancelledTokenShortensTheWaitsAndStillClosesTheDialog) {
    Offline();
    Engine::CancellationTokenSource source;
    Engine::Task<bool> check = scene->CheckNetworkAsync(source.Token());
    RunSeconds(1);
    source.Cancel();
    // Cancelled at 1 s, the check is over by 1.5 s instead of running past 10 s, and it answers
    // false rather than throwing.
    RunSeconds(0.5);
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_FALSE(check.Result());
    RunSeconds(0.5);
    EXPECT_EQ(dialogsOpened, 2);  // closed by the check, back again while offline
}

}  // namespace NetworkCheckTests

namespace NetworkCheckTests {

TEST_F(NetworkCheckTest, TheCheckEndsWhenTheFacadeGoesMeanwhile) {
    Offline();
    Engine::Task<bool> check = scene->CheckNetworkAsync({});
    RunSeconds(1);
    ASSERT_NE(SystemDialog(), nullptr);
    layers->Dispose();
    layers.reset();
    // Longer than the roughly 10.8 s that an undisturbed offline check may take. The test asks
    // only that the task ends, not with which answer.
    RunSeconds(11);
    EXPECT_TRUE(check.IsCompleted());
    // Refilled so that layers is not null when the fixture is torn down.
    layers = std::make_unique<Tamsine::LayerHandler>(canvasRoot->transform(), config, false);
}

}  // namespace NetworkCheckTests
