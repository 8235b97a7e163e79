/*
 * Checks how the layer facade handles toast requests over time. Top toasts wait in a queue and
 * show one by one, and a request's task completes when its toast appears, not when it closes.
 * Bottom toasts do not queue: a new request takes over the one already open, with its message,
 * time and token. Both kinds can be ended by a cancelled token or by ClearToast. The tests step
 * the clock by amounts that fall clearly between two events, so changing a duration means
 * recomputing the later steps.
 */
#include <string>
#include <vector>

#include "UiKitFixture.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/BottomToastLayer.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/ui/layer/TopToastLayer.h"
#include "engine/scene/Templates.h"
#include "engine/core/Exceptions.h"

namespace TopToastTest {
namespace {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::UI::TopToastLayer;
using ::testing::ElementsAre;

class ToastTest : public UiKitTest::UiKitFixture {
protected:
    // The message of the toast on screen, or "" when none.
    std::string Shown() {
        // The lookup may give null or a toast that is already closed, and both count as nothing
        // shown. A toast with an empty message also reads as "", so this helper cannot tell it
        // from none.
        TopToastLayer* toast = layers->GetFirst<TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
        return toast && !toast->Closed() ? toast->messageText->text() : "";
    }
    // What is on screen each tenth of a second for `seconds`, without repeats.
    std::vector<std::string> Watch(double seconds) {
        std::vector<std::string> seen;
        // Samples first and advances afterwards, so a toast visible for less than a tenth of a
        // second can be missed. Two toasts in a row with the same message come out as one entry.
        // The clock has moved on by about `seconds` when this returns.
        for (double t = 0; t < seconds; t += 0.1) {
            const std::string now = Shown();
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
            clock.AdvanceSeconds(0.1);
        }
        return seen;
    }
};

TEST_F(ToastTest, QueuedToastsShowOneAfterAnotherInCallOrderEachForItsOwnTime) {
    Engine::Task<TopToastLayer*> a = layers->AddTopToast("a", 0.5f);
    Engine::Task<TopToastLayer*> b = layers->AddTopToast("b", 1.0f);
    Engine::Task<TopToastLayer*> c = layers->AddTopToast("c", 0.5f);
    // Two frames are enough to open the head. Its task is complete while it is on screen, and the
    // second one's is still pending.
    clock.AdvanceFrames(2);
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    EXPECT_EQ(Shown(), "a");
    // Measured from here, "a" ends at about 0.5 s and "b" runs from about 0.6 s to 1.6 s, then "c"
    // from about 1.7 s to 2.2 s. The checks fall at 0.45, 0.70, 1.55, 1.85 and 2.45 s.
    clock.AdvanceSeconds(0.45);
    EXPECT_EQ(Shown(), "a");
    // Each next one opens once the one before has slid out (0.1 s).
    clock.AdvanceSeconds(0.25);
    EXPECT_EQ(Shown(), "b");
    clock.AdvanceSeconds(0.85);
    EXPECT_EQ(Shown(), "b");
    clock.AdvanceSeconds(0.3);
    EXPECT_EQ(Shown(), "c");
    EXPECT_TRUE(c.IsCompleted());
    clock.AdvanceSeconds(0.6);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(layers->TopToastQueueCount(), 0u);
}

// A new message is compared with the head of the queue, not with the waiting ones. The repeated
// "a" is dropped at once with a completed task and a null result, so callers must expect null. The
// second "b" is queued, making three with the head included. Watch shows "b" once because
// neighbouring repeats merge. Three toasts need about 3 x 0.6 = 1.8 s, which 2.5 s covers.
TEST_F(ToastTest, TheHeadsMessageIsNotQueuedAgainButAWaitingOnesIs) {
    layers->AddTopToast("a", 0.5f).Forget();
    layers->AddTopToast("b", 0.5f).Forget();
    Engine::Task<TopToastLayer*> again = layers->AddTopToast("a", 0.5f);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), nullptr);
    layers->AddTopToast("b", 0.5f).Forget();
    EXPECT_EQ(layers->TopToastQueueCount(), 3u);
    EXPECT_THAT(Watch(2.5), ElementsAre("a", "b"));
    EXPECT_EQ(layers->TopToastQueueCount(), 0u);
}

// No frame runs between ClearToast and the checks, so closing, cancelling and emptying the queue
// must all happen within the call. The first toast had nearly 5 s left, and "d" must not wait for
// them.
TEST_F(ToastTest, ClearToastClosesTheShownOneEndsTheWaitingOnesAndTheNextShowsAtOnce) {
    Engine::Task<TopToastLayer*> shown = layers->AddTopToast("a", 5.0f);
    Engine::Task<TopToastLayer*> second = layers->AddTopToast("b", 5.0f);
    Engine::Task<TopToastLayer*> third = layers->AddTopToast("c", 5.0f);
    clock.AdvanceFrames(2);
    TopToastLayer* toast = Keep(shown.Result());

    layers->ClearToast();
    EXPECT_TRUE(toast->Closed());
    EXPECT_TRUE(second.IsCanceled());
    EXPECT_TRUE(third.IsCanceled());
    EXPECT_EQ(layers->TopToastQueueCount(), 0u);

    Engine::Task<TopToastLayer*> next = layers->AddTopToast("d", 1.0f);
    clock.AdvanceFrames(2);
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_EQ(Shown(), "d");
}

TEST_F(ToastTest, ACancelledRequestEndsCancelledAndTheQueueKeepsFlowing) {
    Engine::CancellationTokenSource waitingSource;
    Engine::CancellationTokenSource shownSource;
    layers->AddTopToast("a", 0.5f, shownSource.Token()).Forget();
    Engine::Task<TopToastLayer*> waiting = layers->AddTopToast("b", 0.5f, waitingSource.Token());
    Engine::Task<TopToastLayer*> last = layers->AddTopToast("c", 0.5f);
    clock.AdvanceFrames(2);

    waitingSource.Cancel();
    EXPECT_TRUE(waiting.IsCanceled());
    // The cancelled request leaves the queue at once: the shown "a" and the waiting "c" remain.
    EXPECT_EQ(layers->TopToastQueueCount(), 2u);
    // The shown toast's own caller gives up: it closes at once and the live request after the
    // cancelled one shows.
    shownSource.Cancel();
    EXPECT_EQ(Shown(), "");
    clock.AdvanceFrames(3);
    EXPECT_EQ(Shown(), "c");
    EXPECT_TRUE(last.IsCompleted());
}

TEST_F(ToastTest, AnEmptyMessageHidesTheTextElement) {
    TopToastLayer* toast = Keep(Await(layers->AddTopToast("", 1.0f)));
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(toast->messageText->gameObject()->activeSelf());
    // Hiding is not final: a later message brings the element back.
    toast->SetMessage("x");
    EXPECT_TRUE(toast->messageText->gameObject()->activeSelf());
}

}  // namespace
}  // namespace TopToastTest

namespace TopToastTest {
namespace {

using Tamsine::UI::BottomToastLayer;

// Minimal stand-alone toast with just the message element, which is the part these tests read.
Engine::GameObject* BuildBottomToastOfFacade(Engine::Transform* parent) {
    Engine::GameObject* go = Engine::GameObject::CreateUI("BottomToast", parent);
    auto* toast = go->AddComponent<BottomToastLayer>();
    toast->messageText = Engine::GameObject::CreateUI("message", go->transform())->AddComponent<Tamsine::UI::ExTmpText>();
    return go;
}

// The facade looks the bottom toast up under its own path, so the builder is registered there
// before each test body. The base fixture is built before that and torn down after the
// unregistering.
class BottomToastTest : public UiKitTest::UiKitFixture {
protected:
    BottomToastTest() { Engine::Templates::Register(Path(), &BuildBottomToastOfFacade); }
    ~BottomToastTest() override { Engine::Templates::Unregister(Path()); }
    static const std::string& Path() {
        return Tamsine::SubLayerTypeExtension::ToResourcePath(SubLayerType::BottomToast);
    }
};

TEST_F(BottomToastTest, ASecondRequestReusesTheToastWithItsMessageAndTimeCountedFromIt) {
    BottomToastLayer* first = Keep(Await(layers->AddBottomToast("Saved", 0.5f)));
    ASSERT_NE(first, nullptr);
    clock.AdvanceSeconds(0.3);
    BottomToastLayer* second = Await(layers->AddBottomToast("Copied", 0.5f));
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->messageText->text(), "Copied");
    // This is 0.7 s after the first request but 0.4 s after the second, so the toast is open only
    // if the time was restarted. It closes 0.5 s after the second request, before the last check
    // at 0.6 s.
    clock.AdvanceSeconds(0.4);
    EXPECT_FALSE(first->Closed());
    clock.AdvanceSeconds(0.2);
    EXPECT_TRUE(first->Closed());
}

TEST_F(BottomToastTest, CancellingItsTokenOrClearingToastsClosesItAtOnce) {
    Engine::CancellationTokenSource caller;
    BottomToastLayer* toast = Keep(Await(layers->AddBottomToast("a", 5.0f, caller.Token())));
    ASSERT_NE(toast, nullptr);
    caller.Cancel();
    EXPECT_TRUE(toast->Closed());

    BottomToastLayer* next = Keep(Await(layers->AddBottomToast("b", 5.0f)));
    ASSERT_NE(next, nullptr);
    // The first toast's memory is still held by Keep, so a new toast cannot get the same address
    // and the comparison means a different object.
    EXPECT_NE(next, toast);
    layers->ClearToast();
    EXPECT_TRUE(next->Closed());
    // A new toast generation: the next one stays.
    BottomToastLayer* after = Keep(Await(layers->AddBottomToast("c", 5.0f)));
    clock.AdvanceSeconds(1);
    EXPECT_FALSE(after->Closed());
}

TEST_F(BottomToastTest, AReusedToastFollowsOnlyItsLatestRequestsToken) {
    Engine::CancellationTokenSource first;
    Engine::CancellationTokenSource second;
    BottomToastLayer* toast = Keep(Await(layers->AddBottomToast("a", 5.0f, first.Token())));
    ASSERT_NE(toast, nullptr);
    // Stops the test unless the toast was really reused, because with two separate toasts the
    // token checks below would prove nothing.
    ASSERT_EQ(Await(layers->AddBottomToast("b", 5.0f, second.Token())), toast);
    // The first caller has gone away: the message now shown is not its own.
    first.Cancel();
    EXPECT_FALSE(toast->Closed());
    second.Cancel();
    EXPECT_TRUE(toast->Closed());
}

}  // namespace
}  // namespace TopToastTest
