#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/post/PostThumbInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Tasks.h"

namespace ThumbTextureFactoryTesting {

using Tamsine::ThumbData;
using Tamsine::ThumbnailCreator;
using Tamsine::ThumbTextureFactory;

// What one subscriber saw of a stream.
struct Seen {
    // Holds the pointers themselves, so a test can tell one shared picture from two renderings of
    // the same id.
    std::vector<ThumbTextureFactory::ThumbDataPtr> values;
    // Tells a stream that ended without a picture from one that is still waiting.
    bool completed = false;
};

// The rendering function only looks at whether the decoration list is empty, so one item is
// enough.
std::vector<Tamsine::Coord::ClientEquippedItem> OneBalloon() {
    Tamsine::Coord::ClientEquippedItem balloon;
    balloon.Category = pb::BALLOON;
    balloon.Id = "deco";
    return {balloon};
}

class ThumbTextureFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Tasks::SetUnobservedExceptionHandler([this](std::exception_ptr) { ++unobserved; });
    }
    // The factory goes first, so that a failure reported while it ends still reaches the handler.
    // The handler captures this and must be removed before the fixture is gone.
    void TearDown() override {
        factory.reset();
        Engine::Tasks::ResetUnobservedExceptionHandler();
    }

    // Renderings take `renderFrames` frames; an id starting with "fail" throws at the end.
    void Make(int workers) {
        // On a second call the new factory is built before the old one is destroyed. The list of
        // started renderings is not cleared.
        factory = std::make_unique<ThumbTextureFactory>(
            "scene", false, workers,
            [this](ThumbnailCreator&, const ThumbTextureFactory::QueueData& entry)
                -> Engine::Task<ThumbnailCreator::TexturePtr> {
                // Noted before the first wait, so the list shows the order of starting, not of
                // finishing.
                started.push_back(entry.id + (entry.decoItems.empty() ? "" : "+deco"));
                // renderFrames is read when a rendering starts, so a test may still change it
                // after Make.
                return Render(entry.id, entry.ct, renderFrames);
            });
    }
    // Static and with its parameters by value, so the suspended coroutine depends neither on the
    // fixture nor on the queue entry it was started from.
    static Engine::Task<ThumbnailCreator::TexturePtr> Render(std::string id, Engine::CancellationToken token,
                                                             int frames) {
        try {
            Engine::Task<void> waiting = Engine::Tasks::DelayFrame(frames, token);
            co_await waiting;
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled rendering ends with a null picture, not with an exception, so it does
            // not add to the unobserved failures.
            co_return nullptr;
        }
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test. The throw comes after the wait, so a failing rendering has held its slot
        // for a while.
        if (id.rfind("fail", 0) == 0) throw Engine::InvalidOperationException("content missing");
        // A new texture for each rendering, so differing pointers prove that a second one ran.
        co_return Engine::Texture2D::Create(2, 2);
    }

    // The callbacks share ownership of the record, so they may still fire after the test has let
    // go of it. With a cached picture the record is already filled on return.
    std::shared_ptr<Seen> Request(const std::string& id, bool deco = false, Engine::CancellationToken token = {}) {
        auto seen = std::make_shared<Seen>();
        factory
            ->CreateTextureAsync(id, {}, {}, deco ? OneBalloon() : std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                 token)
            .Subscribe([seen](const ThumbTextureFactory::ThumbDataPtr& data) { seen->values.push_back(data); },
                       [seen] { seen->completed = true; });
        return seen;
    }
    // Queues `count` pictures p0.. at once (the cache grows past its size between requests) and
    // lets them all finish, in order.
    void Fill(int count) {
        // One rendering starts per frame, so count frames start them all, renderFrames more finish
        // the last one, and two are margin. For 25 pictures of 0 frames that makes 27.
        for (int i = 0; i < count; ++i) Request("p" + std::to_string(i));
        clock.AdvanceFrames(count + renderFrames + 2);
    }
    // Keeps the order of the cache, with the oldest picture first.
    std::vector<std::string> CachedIds() const {
        std::vector<std::string> ids;
        for (const auto& cache : factory->Caches()) ids.push_back(cache.id);
        return ids;
    }

    Engine::TestClock clock;
    int renderFrames = 2;
    int unobserved = 0;
    std::vector<std::string> started;
    // Declared last, so it is destroyed before the clock and the records its rendering function
    // writes to.
    std::unique_ptr<ThumbTextureFactory> factory;
};

TEST_F(ThumbTextureFactoryTest, RequestsForOnePendingIdShareOneRenderingAndACachedPictureComesAtOnce) {
    Make(1);
    const auto first = Request("post_1");
    const auto second = Request("post_1");
    // An id counts as existing while it is only queued, before a frame has passed.
    EXPECT_TRUE(factory->IsExist("post_1"));
    clock.AdvanceFrames(renderFrames + 2);

    EXPECT_EQ(started, std::vector<std::string>{"post_1"});
    ASSERT_EQ(first->values.size(), 1u);
    ASSERT_EQ(second->values.size(), 1u);
    EXPECT_EQ(first->values[0], second->values[0]);
    EXPECT_TRUE(first->completed && second->completed);

    // Scrolled back: the same picture in the same call, without a frame.
    const auto again = Request("post_1");
    ASSERT_EQ(again->values.size(), 1u);
    EXPECT_EQ(again->values[0], first->values[0]);
    EXPECT_TRUE(again->completed);
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(ThumbTextureFactoryTest, TheOtherDecorationFlagRendersAgainAndNeverJoinsAPendingRequest) {
    Make(1);
    const auto withDeco = Request("post_1", true);
    const auto without = Request("post_1", false);
    // The two renderings run one after the other in the single slot, so the time for one, 2 + 2
    // frames, is allowed twice.
    clock.AdvanceFrames(2 * (renderFrames + 2));

    EXPECT_EQ(started, (std::vector<std::string>{"post_1+deco", "post_1"}));
    ASSERT_EQ(withDeco->values.size(), 1u);
    ASSERT_EQ(without->values.size(), 1u);
    EXPECT_NE(withDeco->values[0], without->values[0]);
    // Both pictures are cached under one id, so the id and the decoration flag together make the
    // key.
    ASSERT_EQ(factory->Caches().size(), 2u);
    EXPECT_TRUE(factory->Caches()[0].isUseDeco);
    EXPECT_FALSE(factory->Caches()[1].isUseDeco);

    // Each flag now answers from its own entry.
    EXPECT_EQ(Request("post_1", false)->values.at(0), without->values[0]);
    // at(0) throws if no value has come yet, so these lookups also prove that the answer arrives
    // within the call.
    EXPECT_EQ(Request("post_1", true)->values.at(0), withDeco->values[0]);
}

TEST_F(ThumbTextureFactoryTest, ACancelledPendingRequestEndsEmptyWhenItsIdIsAskedAgain) {
    Make(1);
    const auto busy = Request("busy");
    // Puts busy into the only slot, so that post_1 has to wait in the queue.
    clock.Advance();
    Engine::CancellationTokenSource caller;
    const auto old = Request("post_1", false, caller.Token());
    caller.Cancel();
    // Cancelling alone does not end a queued request; its stream stays open until the factory next
    // looks at the entry.
    EXPECT_FALSE(old->completed);

    const auto fresh = Request("post_1");
    EXPECT_TRUE(old->completed);
    EXPECT_TRUE(old->values.empty());
    // Only the fresh request is queued: the cancelled entry was replaced, not joined, and busy has
    // already moved to the slot.
    ASSERT_EQ(factory->Queue().size(), 1u);
    clock.AdvanceFrames(2 * (renderFrames + 2));
    EXPECT_EQ(started, (std::vector<std::string>{"busy", "post_1"}));
    EXPECT_EQ(fresh->values.size(), 1u);
}

// One caller giving up, while the picture waits or while it renders, leaves the other its picture;
// the rendering is dropped once every caller has cancelled.
TEST_F(ThumbTextureFactoryTest, ASharedRenderingGoesOnUntilEveryRequesterHasCancelled) {
    for (const bool whileRendering : {false, true}) {
        SCOPED_TRACE(whileRendering ? "while rendering" : "while queued");
        // A new factory has an empty cache; otherwise the second pass would get post_1 without
        // rendering it.
        Make(1);
        started.clear();
        Engine::CancellationTokenSource first;
        Engine::CancellationTokenSource second;
        const auto leaving = Request("post_1", false, first.Token());
        const auto staying = Request("post_1", false, second.Token());
        // One frame moves the request from the queue into the slot, so the cancellation below
        // meets a running rendering.
        if (whileRendering) clock.Advance();
        first.Cancel();
        clock.AdvanceFrames(renderFrames + 2);
        EXPECT_EQ(started, std::vector<std::string>{"post_1"});
        ASSERT_EQ(staying->values.size(), 1u);
        EXPECT_NE(staying->values[0], nullptr);
        // The stream is shared: the cancelled caller sees the same ending.
        EXPECT_TRUE(leaving->completed && staying->completed);

        // The first token is already cancelled here, so only the third keeps this request alive,
        // and cancelling that one leaves nobody waiting.
        const auto a = Request("post_2", false, first.Token());
        Engine::CancellationTokenSource third;
        const auto b = Request("post_2", false, third.Token());
        if (whileRendering) clock.Advance();
        third.Cancel();
        clock.AdvanceFrames(renderFrames + 2);
        EXPECT_TRUE(a->values.empty() && b->values.empty());
        EXPECT_TRUE(a->completed && b->completed);
        // Only post_1 is there: a dropped rendering leaves no cache entry behind.
        EXPECT_EQ(factory->Caches().size(), 1u);
    }
}

TEST_F(ThumbTextureFactoryTest, AQueueOfCancelledRequestsIsEmptiedWithoutRendering) {
    Make(1);
    Engine::CancellationTokenSource caller;
    std::vector<std::shared_ptr<Seen>> seen;
    for (const char* id : {"a", "b", "c"}) seen.push_back(Request(id, false, caller.Token()));
    caller.Cancel();
    // A single frame clears all three entries; the limit of one per frame applies to starting
    // renderings, not to discarding cancelled requests.
    clock.Advance();

    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(factory->Queue().empty());
    for (const auto& one : seen) {
        EXPECT_TRUE(one->completed);
        EXPECT_TRUE(one->values.empty());
    }
    // The list has one entry per slot, whether the slot is busy or not.
    EXPECT_EQ(factory->CurrentIds(), std::vector<std::string>{""});
}

TEST_F(ThumbTextureFactoryTest, OneRenderingStartsPerFrameAndNoMoreRunThanThereAreSlots) {
    Make(2);
    for (const char* id : {"a", "b", "c"}) Request(id);
    clock.Advance();
    // The second slot is still free after the first frame although two more requests are waiting,
    // because only one starts per frame.
    EXPECT_EQ(factory->CurrentIds(), (std::vector<std::string>{"a", ""}));
    clock.Advance();
    EXPECT_EQ(factory->CurrentIds(), (std::vector<std::string>{"a", "b"}));
    // Both slots are taken now, so c stays queued until one of them is released.
    EXPECT_EQ(factory->Queue().size(), 1u);
    clock.AdvanceFrames(renderFrames + 4);
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CachedIds(), (std::vector<std::string>{"a", "b", "c"}));
}

struct TrimCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int entries;
    // How many entries, counted back from the newest, are held by a scope while the trimming runs.
    int newestInUse;
    // The ids expected after the next request, in cache order.
    std::vector<std::string> kept;
};

class ThumbTextureFactoryTrimTest : public ThumbTextureFactoryTest, public ::testing::WithParamInterface<TrimCase> {};

// The limit is 20 pictures, and removal goes from the newest backwards, passing over those in use.
// With 25 entries and p22 to p24 in use, five have to go: p21 down to p17. That leaves p0 to p16
// and the three in use, 20 in all.
TEST_P(ThumbTextureFactoryTrimTest, ANewRequestRemovesTheNewestPicturesNotInUse) {
    const auto& trim = GetParam();
    Make(3);
    renderFrames = 0;
    Fill(trim.entries);
    ASSERT_EQ(factory->Caches().size(), static_cast<std::size_t>(trim.entries));
    std::vector<Engine::Disposable> scopes;
    // Shares ownership of the textures, so their state can still be asked after the cache has
    // dropped them.
    std::vector<std::shared_ptr<Engine::Texture2D>> removedTextures;
    // The last entry is the newest, so for 25 entries and three in use this takes p24, p23 and
    // p22.
    for (int i = 0; i < trim.newestInUse; ++i)
        scopes.push_back(factory->Caches()[factory->Caches().size() - 1 - i].data->Scope());
    for (const auto& cache : factory->Caches())
        if (std::find(trim.kept.begin(), trim.kept.end(), cache.id) == trim.kept.end())
            removedTextures.push_back(cache.data->texture());

    // The trimming happens within the request itself. No frame is advanced, so "new" is not
    // rendered and does not appear among the cached ids.
    Request("new");
    EXPECT_EQ(CachedIds(), trim.kept);
    for (const auto& texture : removedTextures) EXPECT_TRUE(texture->IsBeingDestroyed());
    for (const auto& scope : scopes) scope.Dispose();
}

// The first list is taken by value, so appending leaves the caller's list as it was.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The end is exclusive: 0 to 20 gives p0 to p19, matching the ids that Fill requests.
std::vector<std::string> RangeOfTrim(int from, int to) {
    std::vector<std::string> ids;
    for (int i = from; i < to; ++i) ids.push_back("p" + std::to_string(i));
    return ids;
}

INSTANTIATE_TEST_SUITE_P(
    Cache, ThumbTextureFactoryTrimTest,
    ::testing::Values(TrimCase{"TwentyKeptAsTheyAre", 20, 0, RangeOfTrim(0, 20)},
                      TrimCase{"TwentyOneLosesTheNewest", 21, 0, RangeOfTrim(0, 20)},
                      TrimCase{"TwentyFiveWithTheThreeNewestInUse", 25, 3, Concat(RangeOfTrim(0, 17), RangeOfTrim(22, 25))},
                      TrimCase{"AllInUseStayAboveTwenty", 22, 22, RangeOfTrim(0, 22)}),
    [](const ::testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST_F(ThumbTextureFactoryTest, AScopeCountsOnceHoweverOftenItIsDisposed) {
    ThumbData data(Engine::Texture2D::Create(1, 1));
    auto a = data.Scope();
    auto b = data.Scope();
    EXPECT_EQ(data.useCount(), 2);
    a.Dispose();
    // The second call on the same scope must not lower the count again, or the picture would seem
    // unused while b still holds it.
    a.Dispose();
    EXPECT_EQ(data.useCount(), 1);
    EXPECT_TRUE(data.IsUsed());
    b.Dispose();
    EXPECT_FALSE(data.IsUsed());
}

TEST_F(ThumbTextureFactoryTest, AFailedRenderingFreesItsSlotEndsItsStreamAndIsReportedOnce) {
    Make(1);
    const auto failed = Request("fail_1");
    const auto next = Request("post_2");
    clock.AdvanceFrames(renderFrames + 2);

    EXPECT_TRUE(failed->completed);
    EXPECT_TRUE(failed->values.empty());
    // Nobody awaits the rendering, so its exception arrives at the handler set in SetUp.
    EXPECT_EQ(unobserved, 1);
    // A failure is not cached, so the id is free to be requested again.
    EXPECT_FALSE(factory->IsExist("fail_1"));
    // post_2 needs the only slot, so its picture proves that the failed rendering gave the slot
    // back.
    clock.AdvanceFrames(renderFrames + 2);
    EXPECT_EQ(next->values.size(), 1u);
    EXPECT_EQ(unobserved, 1);
}

TEST_F(ThumbTextureFactoryTest, DisposalEndsTheRunningAndThePendingRequestsAndDropsTheCache) {
    Make(1);
    const auto cached = Request("done");
    clock.AdvanceFrames(renderFrames + 2);
    // Keeps the texture alive beyond the cache, so that its destruction can be checked after
    // disposal.
    const auto texture = cached->values.at(0)->texture();
    const auto running = Request("running");
    // Starts "running" before "pending" is requested, so that disposal meets one request in the
    // slot and one in the queue.
    clock.Advance();
    const auto pending = Request("pending");
    ASSERT_EQ(factory->CurrentIds(), std::vector<std::string>{"running"});

    factory->Dispose();
    EXPECT_TRUE(running->completed);
    EXPECT_TRUE(running->values.empty());
    // A waiting caller is told too, instead of waiting for ever.
    EXPECT_TRUE(pending->completed);
    EXPECT_TRUE(pending->values.empty());
    EXPECT_TRUE(factory->Caches().empty());
    EXPECT_TRUE(factory->Queue().empty());
    EXPECT_TRUE(texture->IsBeingDestroyed());

    // This id was cached before, yet after disposal the stream ends at once without a picture.
    const auto after = Request("done");
    EXPECT_TRUE(after->completed);
    EXPECT_TRUE(after->values.empty());
    clock.AdvanceFrames(renderFrames + 2);
    EXPECT_EQ(started, (std::vector<std::string>{"done", "running"}));

    // Destroyed with a rendering still under way.
    Make(1);
    Request("late");
    clock.Advance();
    factory.reset();
    // Lets whatever is left of the rendering run to its end with the factory already gone.
    clock.AdvanceFrames(renderFrames + 2);
}

TEST_F(ThumbTextureFactoryTest, APostImageGetsItsPictureUnderTheRequestIdOfPostAndImage) {
    Make(1);
    auto image = std::make_shared<Tamsine::Post::PostThumbInfo>();
    image->thumbId = "t1";
    image->decoItems = OneBalloon();
    Tamsine::Coord::ClientEquippedItem dress;
    dress.Id = "dress";
    image->postThumbAvatarInfos.emplace_back(std::vector{dress}, Tamsine::Coord::ClientAvatarPosition(), 1, "a");
    Tamsine::Coord::ClientEquippedItem space;
    space.Id = "space";
    image->roomItems = {space};
    // An old picture, even one without a texture, makes it visible that the request clears the
    // property within the call.
    image->thumbTex.SetValue(std::make_shared<ThumbData>(nullptr));

    auto withoutDeco = factory->CreateTextureAsync("post9", image, false);
    EXPECT_EQ(image->thumbTex.Value(), nullptr);
    EXPECT_TRUE(factory->IsExist("post9_t1"));
    clock.AdvanceFrames(renderFrames + 2);
    ASSERT_TRUE(withoutDeco.IsCompletedSuccessfully());
    ASSERT_NE(image->thumbTex.Value(), nullptr);
    // The image does have decorations, but the flag is false, so the rendering gets none and the
    // entry has no suffix.
    EXPECT_EQ(started, std::vector<std::string>{"post9_t1"});
    ASSERT_EQ(factory->Caches().size(), 1u);
    EXPECT_FALSE(factory->Caches()[0].isUseDeco);

    // The image's own source cancelled on the way: the property ends null, quietly.
    factory->CreateTexture("post9", image, true);
    ASSERT_TRUE(image->tokenSource);
    // No frame has passed since the request, so it is cancelled while queued and the list of
    // started renderings does not grow.
    image->tokenSource->Cancel();
    clock.AdvanceFrames(renderFrames + 2);
    EXPECT_EQ(image->thumbTex.Value(), nullptr);
    EXPECT_EQ(started, std::vector<std::string>{"post9_t1"});

    // A null image is accepted: the task is complete on return and there is nothing to render.
    auto none = factory->CreateTextureAsync("post9", nullptr, true);
    EXPECT_TRUE(none.IsCompletedSuccessfully());
}

// Listeners that destroy the factory from inside a request: the call ends on its own state.
TEST_F(ThumbTextureFactoryTest, AListenerMayDestroyTheFactoryInsideARequest) {
    Make(1);
    // Occupies the slot, so the cancelled post_1 stays in the queue until the id is asked for
    // again.
    Request("busy");
    clock.Advance();
    Engine::CancellationTokenSource caller;
    factory->CreateTextureAsync("post_1", {}, {}, {}, caller.Token())
        .Subscribe([](const ThumbTextureFactory::ThumbDataPtr&) {}, [this] { factory.reset(); });
    caller.Cancel();
    // Asking again completes the cancelled entry, whose listener destroys the factory.
    const auto again = Request("post_1");
    // The factory went away in the middle of the call, which still had to return a stream that
    // ends empty. Request does not use the factory after that point.
    EXPECT_EQ(factory, nullptr);
    EXPECT_TRUE(again->completed);
    EXPECT_TRUE(again->values.empty());
    clock.AdvanceFrames(renderFrames + 2);

    Make(1);
    auto image = std::make_shared<Tamsine::Post::PostThumbInfo>();
    image->thumbId = "t1";
    // Not null at first, so the listener destroys the factory only once the property is cleared.
    image->thumbTex.SetValue(std::make_shared<ThumbData>(nullptr));
    // Clearing the old picture tells the listener, which destroys the factory.
    auto subscription = image->thumbTex.Subscribe([this](const ThumbTextureFactory::ThumbDataPtr& data) {
        if (!data) factory.reset();
    });
    auto creating = factory->CreateTextureAsync("post9", image, false);
    clock.AdvanceFrames(renderFrames + 2);
    EXPECT_EQ(factory, nullptr);
    // The task ends normally, not with a fault, although its factory was destroyed before a
    // rendering began.
    EXPECT_TRUE(creating.IsCompletedSuccessfully());
    EXPECT_EQ(image->thumbTex.Value(), nullptr);
    // The listener captures the fixture, so it is detached before the test ends.
    subscription.Dispose();
}

TEST_F(ThumbTextureFactoryTest, BadArgumentsAreRefused) {
    // Without a slot no request could ever be rendered, so the constructor refuses a count of 0.
    EXPECT_THROW(ThumbTextureFactory("scene", false, 0), Engine::ArgumentOutOfRangeException);
    Make(1);
    EXPECT_THROW(factory->CreateTextureAsync("", std::vector<ThumbnailCreator::CreateParameter>{}, {}, {}),
                 Engine::ArgumentException);
    // The refused request has left no entry behind.
    EXPECT_FALSE(factory->IsExist(""));
}

}  // namespace ThumbTextureFactoryTesting
