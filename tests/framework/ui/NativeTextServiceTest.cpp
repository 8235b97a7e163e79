/*
 * Drives NativeTextService through its whole life against fakes and a recording plug-in. Init
 * connects to the plug-in, AddText and AddLayout register elements, and Update sends one batch of
 * removals, layouts and texts if there is anything to send. Image texts take another route: Update
 * queues them, and a worker that runs with the frames of the test clock serves them from the
 * texture cache or asks the plug-in. What is registered before Init is dropped, and Dispose ends
 * the connection, so the order of calls matters throughout.
 */
#include "framework/ui/NativeTextService.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "NativeTextFakes.h"
#include "engine/core/Object.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/render/Texture2D.h"
#include "framework/ui/NativeWrapper.h"

namespace {

using Brivel::UI::NativeTextRenderType;
using Brivel::UI::NativeTextService;
using Brivel::UI::RectType;
using Brivel::UI::TextureCache;
using NativeTextTest::FakeRect;
using NativeTextTest::FakeText;
using NativeTextTest::PngBytes;

// Spells out the exact string the service sends, key order included, since the tests compare
// records as text.
std::string RemoveRecord(int id, int type) {
    return "{\"id\":" + std::to_string(id) + ",\"type\":" + std::to_string(type) + "}";
}

// Keeps the order given, so a comparison with a batch also checks the sequence of removals.
std::vector<std::string> RemoveRecords(std::initializer_list<std::pair<int, int>> records) {
    std::vector<std::string> texts;
    for (auto [id, type] : records) texts.push_back(RemoveRecord(id, type));
    return texts;
}

class NativeTextServiceTest : public NativeTextTest::ServiceFixture {};

// --- Lifetime -----------------------------------------------------------------------------------

TEST_F(NativeTextServiceTest, InitCallsThePluginOnceAndDisposeEndsIt) {
    EXPECT_FALSE(NativeTextService::Initialized());
    Init();
    // A second Init while the service is up must not reach the plug-in.
    Init();
    EXPECT_TRUE(NativeTextService::Initialized());
    EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"init"});

    NativeTextService::Dispose();
    // Likewise a second Dispose: the method list below holds a single "destroy".
    NativeTextService::Dispose();
    EXPECT_FALSE(NativeTextService::Initialized());
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"init", "destroy"}));
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextServiceTest, WithoutTheServiceRegistrationAndTicksDoNothing) {
    FakeText* text = MakeText("text");
    FakeRect* mask = MakeRect("mask", RectType::Mask);
    // With the service down, this call and the four after it must neither throw nor leave anything
    // behind for a later Init.
    NativeTextService::AddText(*text, 0);
    NativeTextService::AddLayout(*mask);
    NativeTextService::SetActiveGroup(0, false);
    NativeTextService::Update();
    NativeTextService::Clear();

    Init();
    NativeTextService::Update();
    // The early registration was dropped, not kept for later.
    EXPECT_FALSE(NativeTextService::IsRegistered(text->Id()));
    EXPECT_EQ(plugin->Methods(), std::vector<std::string>{"init"});
    EXPECT_TRUE(text->displayCalls.empty());
}

TEST_F(NativeTextServiceTest, InitWithoutThePluginClassFailsAndLeavesTheServiceDown) {
    // Takes the plug-in class out of the bridge, so that the connection attempt in Init fails.
    registration.Dispose();
    EXPECT_THROW(Init(), Engine::Platform::AndroidJavaException);
    // A failed Init must not count as up, or later calls would go to a plug-in that was not
    // reached.
    EXPECT_FALSE(NativeTextService::Initialized());
}

TEST_F(NativeTextServiceTest, AfterDisposeAFreshInitTalksToTheNewlyRegisteredPlugin) {
    Init();
    NativeTextService::Dispose();
    auto second = std::make_shared<Engine::Platform::RecordingNativeTextPlugin>();
    auto secondRegistration = second->Register();
    Init();
    FakeText* text = MakeText("text");
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();

    // The first plug-in hears nothing after "destroy", so the connection was built anew and not
    // kept across Dispose.
    EXPECT_EQ(plugin->Methods(), (std::vector<std::string>{"init", "destroy"}));
    EXPECT_EQ(second->Methods(), (std::vector<std::string>{"init", "update"}));
    EXPECT_TRUE(second->ProtocolErrors().empty());
}

// --- Batches --------------------------------------------------------------------------------------

TEST_F(NativeTextServiceTest, ATickWithNothingChangedMakesNoCall) {
    Init();
    FakeText* text = MakeText("text");
    // FakeText starts out dirty. With the flag cleared, the test shows that registering alone
    // sends nothing.
    text->dirty = false;
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();
    NativeTextService::Update();
    EXPECT_EQ(plugin->CountOf("update"), 0u);
}

TEST_F(NativeTextServiceTest, ADirtyRealTimeTextSendsItsLayoutAndTextRecordsOnce) {
    Init();
    FakeText* text = MakeText("title");
    // Layout and content have separate flags; `dirty` is already true by default, this one is not.
    text->layoutDirty = true;
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();

    ASSERT_EQ(plugin->CountOf("update"), 1u);
    const auto& batch = LastBatch();
    // The record's y counts from the top of the screen: 1920 - 985 = 935. Its x is 540 - 100 =
    // 440.
    int id = text->Id();
    // 200 x 50 centred on a 1080 x 1920 screen: top-left at (440, 985) from the bottom.
    EXPECT_EQ(batch.layout, std::vector<std::string>{"{\"id\":" + std::to_string(id) +
                                                     ",\"parentId\":0,\"type\":0,\"fit\":true,\"x\":440,\"y\":935,"
                                                     "\"w\":200,\"h\":50}"});
    EXPECT_EQ(batch.removeJson, "[]");
    ASSERT_EQ(batch.text.size(), 1u);
    // Building the record again gives the same string, because it does not depend on the dirty
    // flag that the tick has cleared.
    EXPECT_EQ(batch.text[0], text->GetTextJson("hello", true));
    EXPECT_FALSE(text->dirty);
    // Real-time views get the font size in screen pixels: 24 x 1080 / 750.
    auto record = plugin->LatestTextRecord(id);
    ASSERT_TRUE(record);
    EXPECT_NEAR((*record)["font_size"].get<float>(), 34.56f, 1e-4f);

    // Both flags were consumed by the first tick, so this one has nothing to send and the count
    // stays at 1.
    NativeTextService::Update();
    EXPECT_EQ(plugin->CountOf("update"), 1u);
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextServiceTest, LayoutRecordsComeMasksThenTextsThenClips) {
    Init();
    FakeRect* clip = MakeRect("clip", RectType::Clip);
    FakeText* first = MakeText("first");
    FakeRect* mask = MakeRect("mask", RectType::Mask);
    FakeText* second = MakeText("second");
    // Registered in mixed order, so the sequence expected below cannot simply be the order of
    // registration.
    NativeTextService::AddLayout(*clip);
    NativeTextService::AddText(*first, 0);
    NativeTextService::AddLayout(*mask);
    NativeTextService::AddText(*second, 0);
    for (auto* text : {first, second}) {
        text->layoutDirty = true;
        // Keeps the text list empty: a moved text sends a layout record without repeating its
        // content.
        text->dirty = false;
    }
    clip->dirty = true;
    mask->dirty = true;
    NativeTextService::Update();

    std::vector<std::pair<int, int>> order;
    for (const auto& text : LastBatch().layout) {
        auto record = nlohmann::json::parse(text);
        order.emplace_back(record["id"].get<int>(), record["type"].get<int>());
    }
    // Within one kind the order of registration holds, so first comes before second.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{mask->Id(), 1}, {first->Id(), 0}, {second->Id(), 0}, {clip->Id(), 2}}));
    EXPECT_EQ(LastBatch().textJson, "[]");
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextServiceTest, RemovingATextQueuesOneRemovalForTheNextTickOnly) {
    Init();
    FakeText* text = MakeText("text");
    NativeTextService::AddText(*text, 0);
    // Sends the text's first record, so that the next batch holds nothing but the removal.
    NativeTextService::Update();
    NativeTextService::RemoveText(*text);
    // The text is no longer registered, so this call must not queue a second removal.
    NativeTextService::RemoveText(*text);
    EXPECT_FALSE(NativeTextService::IsRegistered(text->Id()));

    NativeTextService::Update();
    const auto& batch = LastBatch();
    // The list is an array of strings, each holding a record as JSON text, which is why the inner
    // quotes are escaped.
    EXPECT_EQ(batch.removeJson, "[\"{\\\"id\\\":" + std::to_string(text->Id()) + ",\\\"type\\\":0}\"]");
    EXPECT_EQ(batch.layoutJson, "[]");
    EXPECT_EQ(batch.textJson, "[]");

    // The removal queue was emptied when it was sent. The two calls counted are the first record
    // and the removal.
    NativeTextService::Update();
    EXPECT_EQ(plugin->CountOf("update"), 2u);
}

TEST_F(NativeTextServiceTest, LayoutsAreListedOncePerIdAndOnlyListedOnesAreRemoved) {
    Init();
    FakeRect* mask = MakeRect("mask", RectType::Mask);
    FakeRect* clip = MakeRect("clip", RectType::Clip);
    NativeTextService::AddLayout(*mask);
    NativeTextService::AddLayout(*mask);
    // The clip was not added. Had this queued a removal, the Update below would have made a call.
    NativeTextService::RemoveLayout(*clip);
    NativeTextService::Update();
    EXPECT_EQ(plugin->CountOf("update"), 0u);

    mask->dirty = true;
    NativeTextService::Update();
    EXPECT_EQ(LastBatch().layout.size(), 1u);

    NativeTextService::RemoveLayout(*mask);
    NativeTextService::RemoveLayout(*mask);
    NativeTextService::Update();
    // One record although RemoveLayout ran twice, and none for the clip.
    EXPECT_EQ(LastBatch().remove, RemoveRecords({{mask->Id(), 1}}));
}

TEST_F(NativeTextServiceTest, ClearRemovesTextsThenMasksThenClipsOnTheNextTick) {
    Init();
    FakeRect* clip = MakeRect("clip", RectType::Clip);
    FakeText* a = MakeText("a");
    FakeRect* mask = MakeRect("mask", RectType::Mask);
    FakeText* b = MakeText("b");
    // Clip first and mask between the texts, so that the grouping by kind below has to come from
    // Clear.
    NativeTextService::AddLayout(*clip);
    NativeTextService::AddText(*a, 7);
    NativeTextService::AddLayout(*mask);
    NativeTextService::AddText(*b, 0);
    NativeTextService::Update();

    // Empties the registrations but leaves the service up; the removals wait for the next Update.
    NativeTextService::Clear();
    EXPECT_TRUE(NativeTextService::Initialized());
    NativeTextService::Update();
    EXPECT_EQ(LastBatch().remove, RemoveRecords({{a->Id(), 0}, {b->Id(), 0}, {mask->Id(), 1}, {clip->Id(), 2}}));
    EXPECT_EQ(LastBatch().layoutJson, "[]");

    // The groups are gone with the texts: a text registered again answers to no old group.
    NativeTextService::AddText(*a, 0);
    NativeTextService::SetActiveGroup(7, false);
    EXPECT_TRUE(a->displayCalls.empty());
}

TEST_F(NativeTextServiceTest, ATextWhoseObjectWentWithoutUnregisteringIsRemovedToo) {
    Init();
    FakeText* text = MakeText("text");
    // Taken before the object is destroyed, after which it can no longer be asked.
    int id = text->Id();
    NativeTextService::AddText(*text, 3);
    NativeTextService::Update();
    // The fake does not unregister itself when destroyed, so the service has to notice the loss on
    // its own during the tick.
    Engine::Object::DestroyImmediate(text->gameObject());

    NativeTextService::Update();
    // The record has to be built without help from the destroyed object, from the id known since
    // registration.
    EXPECT_EQ(LastBatch().remove, RemoveRecords({{id, 0}}));
    EXPECT_FALSE(NativeTextService::IsRegistered(id));
}

// --- Registration and groups ----------------------------------------------------------------------

TEST_F(NativeTextServiceTest, RegisteringAnIdTwiceChangesNothingNotEvenItsGroup) {
    Init();
    FakeText* text = MakeText("text");
    NativeTextService::AddText(*text, 1);
    // The id is already registered, so this call is ignored as a whole, including its group 2.
    NativeTextService::AddText(*text, 2);
    NativeTextService::SetActiveGroup(2, false);
    EXPECT_TRUE(text->displayCalls.empty());
    NativeTextService::SetActiveGroup(1, false);
    EXPECT_EQ(text->displayCalls, std::vector<bool>{false});
}

TEST_F(NativeTextServiceTest, GroupVisibilityIsRememberedForTextsThatComeLater) {
    Init();
    // No text belongs to group 5 yet; the state must be kept by group id alone.
    NativeTextService::SetActiveGroup(5, false);
    FakeText* realTime = MakeText("realTime");
    // Cleared on both texts, so that a flag found set after AddText was set by the service.
    realTime->dirty = false;
    FakeText* image = MakeImageText("image", "h1");
    image->dirty = false;
    NativeTextService::AddText(*realTime, 5);
    NativeTextService::AddText(*image, 5);

    EXPECT_EQ(realTime->displayCalls, std::vector<bool>{false});
    // A real-time text sends its visibility in its text record, so hiding it needs a new record.
    EXPECT_TRUE(realTime->dirty);
    EXPECT_EQ(image->displayCalls, std::vector<bool>{false});
    // An image text sends no text records, so hiding must not make it dirty and cause a needless
    // image request.
    EXPECT_FALSE(image->dirty);

    NativeTextService::Update();
    auto record = plugin->LatestTextRecord(realTime->Id());
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["active"], false);
}

TEST_F(NativeTextServiceTest, SetActiveGroupShowsAndHidesTheGroupsTexts) {
    Init();
    FakeText* inGroup = MakeText("inGroup");
    FakeText* other = MakeText("other");
    NativeTextService::AddText(*inGroup, 9);
    NativeTextService::AddText(*other, 0);
    NativeTextService::Update();

    NativeTextService::SetActiveGroup(9, false);
    EXPECT_EQ(inGroup->displayCalls, std::vector<bool>{false});
    EXPECT_TRUE(other->displayCalls.empty());
    // Both texts went out on the first tick, so this batch can only contain what the group call
    // made dirty.
    NativeTextService::Update();
    ASSERT_EQ(LastBatch().text.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(LastBatch().text[0])["id"], inGroup->Id());

    NativeTextService::SetActiveGroup(9, true);
    // Visibility reaches the text within the call itself; only the plug-in has to wait for a tick.
    EXPECT_EQ(inGroup->displayCalls, (std::vector<bool>{false, true}));
}

TEST_F(NativeTextServiceTest, DestroyGroupRemovesItsTextsAndForgetsItsVisibility) {
    Init();
    FakeText* a = MakeText("a");
    FakeText* b = MakeText("b");
    FakeText* outside = MakeText("outside");
    NativeTextService::AddText(*a, 4);
    NativeTextService::AddText(*b, 4);
    NativeTextService::AddText(*outside, 0);
    // Hides the group first, so that there is a state to forget when it is destroyed.
    NativeTextService::SetActiveGroup(4, false);
    NativeTextService::Update();

    NativeTextService::DestroyGroup(4);
    EXPECT_FALSE(NativeTextService::IsRegistered(a->Id()));
    EXPECT_FALSE(NativeTextService::IsRegistered(b->Id()));
    EXPECT_TRUE(NativeTextService::IsRegistered(outside->Id()));
    NativeTextService::Update();
    // Destroying the group queues the removals, and this tick delivers them; the text in group 0
    // is not among them.
    EXPECT_EQ(LastBatch().remove, RemoveRecords({{a->Id(), 0}, {b->Id(), 0}}));

    // The group's hidden state went with it: a new text under that id stays as it is.
    FakeText* later = MakeText("later");
    NativeTextService::AddText(*later, 4);
    EXPECT_TRUE(later->displayCalls.empty());
}

TEST_F(NativeTextServiceTest, ARemovedTextLeavesItsGroup) {
    Init();
    FakeText* text = MakeText("text");
    NativeTextService::AddText(*text, 1);
    NativeTextService::RemoveText(*text);
    // Legal because the removal freed the id. Without it, this call would be ignored and the text
    // would stay in group 1.
    NativeTextService::AddText(*text, 2);

    // Group 1 no longer holds the text: hiding or destroying it leaves the text alone.
    NativeTextService::SetActiveGroup(1, false);
    EXPECT_TRUE(text->displayCalls.empty());
    NativeTextService::DestroyGroup(1);
    EXPECT_TRUE(NativeTextService::IsRegistered(text->Id()));

    NativeTextService::SetActiveGroup(2, false);
    EXPECT_EQ(text->displayCalls, std::vector<bool>{false});
}

// --- Measuring --------------------------------------------------------------------------------------

TEST_F(NativeTextServiceTest, MeasuringAsksThePluginWithinFourScreensAndReadsItsAnswer) {
    Init();
    FakeText* text = MakeText("text");
    std::vector<std::pair<float, float>> bounds;
    std::string measured;
    // Answers in place of the plug-in and keeps the bounds and the record it was asked with.
    plugin->SetDisplaySizeResponder([&](const std::string& record, float w, float h) -> std::optional<std::string> {
        bounds.emplace_back(w, h);
        measured = record;
        return std::string("{\"x\":120.5,\"y\":33}");
    });

    // The height is close to the largest float, as a caller without a limit would pass it. It is
    // cut to 4 x 1920 = 7680, while the width of 300 passes unchanged.
    Engine::Vector2 size = NativeTextService::GetDisplaySize(*text, "other", {300, 3.4e38f});
    EXPECT_FLOAT_EQ(size.x, 120.5f);
    EXPECT_FLOAT_EQ(size.y, 33.0f);
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_FLOAT_EQ(bounds[0].first, 300.0f);
    EXPECT_FLOAT_EQ(bounds[0].second, 4 * 1920.0f);
    // Measuring records carry the font size in canvas units, scaled just above 1.
    auto record = nlohmann::json::parse(measured);
    EXPECT_EQ(record["text"], "other");
    // 24 x 1.44 = 34.56 pixels, and times 0.6945 about 24.002 units. The exact inverse of 1.44
    // would be 0.6944..., so the result lands slightly over 24 and not under it.
    EXPECT_NEAR(record["font_size"].get<float>(), 24 * 1.44f * 0.6945f, 1e-4f);

    // The overload without a string measures the text's own content.
    NativeTextService::GetDisplaySize(*text, {50, 60});
    EXPECT_EQ(nlohmann::json::parse(measured)["text"], "hello");
}

// One way for a measurement to fail: the answer given, or an exception in its place, and whether a
// warning is expected in the log.
struct FailedMeasure {
    const char* name;
    std::optional<std::string> answer;
    bool throws;
    bool warns;
};

class NativeTextServiceMeasureFailure : public NativeTextTest::ServiceFixture,
                                        public ::testing::WithParamInterface<FailedMeasure> {};

TEST_P(NativeTextServiceMeasureFailure, FallsBackToTheLastMeasuredSize) {
    const FailedMeasure& c = GetParam();
    Init();
    FakeText* text = MakeText("text");
    // Chosen to differ from the bounds of 100 x 100, so the fallback cannot be confused with them.
    text->preferredW = 77;
    text->preferredH = 11;
    plugin->SetDisplaySizeResponder([&](const std::string&, float, float) -> std::optional<std::string> {
        // Takes precedence over the answer, which is then not used.
        if (c.throws) throw std::runtime_error("measuring broke");
        return c.answer;
    });
    // Must exist before the measurement, or the warning would be missed.
    Engine::Testing::LogCapture log;
    Engine::Vector2 size = NativeTextService::GetDisplaySize(*text, {100, 100});
    EXPECT_FLOAT_EQ(size.x, 77);
    EXPECT_FLOAT_EQ(size.y, 11);
    EXPECT_EQ(log.Count(Engine::LogType::Warning) > 0, c.warns);
}

// A null or empty answer simply means no result and stays quiet. An answer that is there but
// unusable is logged: broken JSON, a missing y, or a number sent as a string. No partial size is
// taken from it, so x = 3 without y still gives 77 x 11.
INSTANTIATE_TEST_SUITE_P(
    Answers, NativeTextServiceMeasureFailure,
    ::testing::Values(FailedMeasure{"Null", std::nullopt, false, false}, FailedMeasure{"Empty", "", false, false},
                      FailedMeasure{"NotJson", "{x:", false, true},
                      FailedMeasure{"MissingY", "{\"x\":3}", false, true},
                      FailedMeasure{"NotANumber", "{\"x\":\"3\",\"y\":4}", false, true},
                      FailedMeasure{"Throws", std::nullopt, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NativeTextServiceTest, MeasuringBeforeInitReturnsThePreferredSizeWithoutACall) {
    FakeText* text = MakeText("text");
    text->preferredW = 5;
    text->preferredH = 6;
    Engine::Vector2 size = NativeTextService::GetDisplaySize(*text, {100, 100});
    EXPECT_FLOAT_EQ(size.x, 5);
    EXPECT_FLOAT_EQ(size.y, 6);
    // Not even "init" was called: measuring does not bring the service up by itself.
    EXPECT_TRUE(plugin->Calls().empty());
}

TEST_F(NativeTextServiceTest, CallsThatNeedTheWrapperRefuseBeforeInit) {
    FakeText* text = MakeText("text");
    // Measuring can fall back on the preferred size; these two have no such substitute, so they
    // throw.
    EXPECT_THROW(NativeTextService::GetNativeFontSize(*text, true), Engine::InvalidOperationException);
    EXPECT_THROW(NativeTextService::GetNativeRect(*text->rectTransform(), nullptr),
                 Engine::InvalidOperationException);
}

TEST_F(NativeTextServiceTest, NativeRectIsMeasuredFromTheScreensTopLeft) {
    Init();
    // The centre is 540 - 100 = 440 and 960 + 400 = 1360, and half the size is 150 x 40.
    FakeText* text = MakeText("text", {300, 80}, {-100, 400});
    // Centre (440, 1360): left 290, top 1400 from the bottom, 520 from the top.
    Engine::Rect rect = NativeTextService::GetNativeRect(*text->rectTransform(), nullptr);
    EXPECT_FLOAT_EQ(rect.x(), 290);
    EXPECT_FLOAT_EQ(rect.y(), 520);
    EXPECT_FLOAT_EQ(rect.width(), 300);
    EXPECT_FLOAT_EQ(rect.height(), 80);
}

// --- Images -------------------------------------------------------------------------------------------

class NativeTextServiceImageTest : public NativeTextTest::ServiceFixture {
protected:
    NativeTextServiceImageTest() {
        Init();
        // The answer is a PNG of exactly the size asked for, so the width of a shown texture
        // reveals the request. A request is noted before the refusal is decided, so refused ones
        // count as well.
        plugin->SetImageResponder([this](const std::string& record, float w, float h,
                                         std::int32_t quality) -> std::optional<std::vector<std::uint8_t>> {
            asked.push_back(nlohmann::json::parse(record)["id"].get<int>());
            qualities.push_back(quality);
            sizes.emplace_back(w, h);
            if (refuse) return std::nullopt;
            return PngBytes(static_cast<int>(w), static_cast<int>(h));
        });
    }

    // One tick, then the frame in which the image worker runs.
    void TickAndFrame() {
        // The order matters: Update queues the changed texts and starts the worker, and the frame
        // lets it run.
        NativeTextService::Update();
        clock.Advance();
    }

    // The fixture's responder adds one entry to each of the three lists per request, so equal
    // indices belong together.
    std::vector<int> asked;
    std::vector<std::int32_t> qualities;
    std::vector<std::pair<float, float>> sizes;
    bool refuse = false;
};

TEST_F(NativeTextServiceImageTest, AnImageTextIsRenderedCachedAndShown) {
    FakeText* text = MakeImageText("text", "hash-a", NativeTextRenderType::Jpeg);
    // The plug-in expects ten times this number: 7 arrives as 70.
    text->quality = 7;
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();
    // Queuing already clears the flag, so the next tick does not queue the text a second time.
    EXPECT_FALSE(text->dirty);
    EXPECT_EQ(plugin->CountOf("update"), 0u) << "image texts send no text records";
    EXPECT_EQ(NativeTextService::WaitingTextureCount(), 1u);

    // The worker starts with the next tick and serves the queue in the frame after it.
    TickAndFrame();
    ASSERT_EQ(asked, std::vector<int>{text->Id()});
    EXPECT_EQ(qualities, std::vector<std::int32_t>{70});
    EXPECT_EQ(sizes, (std::vector<std::pair<float, float>>{{200, 50}}));
    ASSERT_TRUE(text->shown);
    // The text's hash became the key of the cache entry.
    EXPECT_EQ(text->shown->Key(), "hash-a");
    EXPECT_EQ(text->shown->Texture()->width(), 200);
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 1u);

    // With the queue drained the worker stops itself.
    clock.Advance();
    EXPECT_FALSE(NativeTextService::IsCreateUpdateRunning());
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextServiceImageTest, ImagesAreSizedByTheRectOverItsScaleAndPngAsksQualityMinusOne) {
    FakeText* text = MakeImageText("text", "hash-b");
    text->rectTransform()->SetLocalScale({2, 0.5f, 1});
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();
    TickAndFrame();
    // The rect of 200 x 50 is divided by its scale on each axis: 200 / 2 = 100 and 50 / 0.5 = 100.
    EXPECT_EQ(sizes, (std::vector<std::pair<float, float>>{{100, 100}}));
    EXPECT_EQ(qualities, std::vector<std::int32_t>{-1});
}

TEST_F(NativeTextServiceImageTest, OneFrameServesEveryCacheHitButOnlyOnePluginImage) {
    FakeText* first = MakeImageText("first", "same");
    FakeText* second = MakeImageText("second", "same");
    FakeText* third = MakeImageText("third", "new-1");
    FakeText* fourth = MakeImageText("fourth", "new-2");
    // The worker takes the texts in the order they were registered, which the expectations below
    // rely on.
    for (auto* text : {first, second, third, fourth}) NativeTextService::AddText(*text, 0);
    NativeTextService::Update();
    TickAndFrame();
    // The cache is still empty, so the first text needs the plug-in and uses up this frame's
    // single request.
    EXPECT_EQ(asked, std::vector<int>{first->Id()});
    clock.Advance();
    // The second text shares the first one's texture; the third needs the plug-in.
    EXPECT_EQ(asked, (std::vector<int>{first->Id(), third->Id()}));
    ASSERT_TRUE(second->shown);
    // The same cache entry, not just an equal picture.
    EXPECT_EQ(second->shown, first->shown);
    clock.Advance();
    EXPECT_EQ(asked, (std::vector<int>{first->Id(), third->Id(), fourth->Id()}));
    // Four texts but three different hashes, so three entries.
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 3u);
}

TEST_F(NativeTextServiceImageTest, ATextThePluginGivesNoImageIsNotAskedAgainUntilItChanges) {
    refuse = true;
    FakeText* text = MakeImageText("text", "v1");
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();
    TickAndFrame();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_FALSE(text->textureCalls.empty());
    // The text is told about the refusal by a null texture.
    EXPECT_EQ(text->textureCalls.back(), nullptr);

    // A refusal must not be retried on later ticks, and it must not keep the worker alive either.
    for (int i = 0; i < 30; ++i) TickAndFrame();
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(NativeTextService::IsCreateUpdateRunning());

    // Dirty again with the same content (enabled again, say): still no new request.
    text->dirty = true;
    // Several rounds, because a text is queued on one tick and served in a later frame.
    for (int i = 0; i < 3; ++i) TickAndFrame();
    EXPECT_EQ(asked.size(), 1u);

    // A changed content is asked for, and shown once the plug-in answers.
    refuse = false;
    // The refusal is remembered for the content, so a new hash is what permits another request;
    // the dirty flag only brings the text back into the queue.
    text->hash = "v2";
    text->dirty = true;
    for (int i = 0; i < 3; ++i) TickAndFrame();
    // The first, refused request is included in the count.
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_TRUE(text->shown);
    EXPECT_EQ(text->shown->Key(), "v2");
    EXPECT_TRUE(plugin->ProtocolErrors().empty());
}

TEST_F(NativeTextServiceImageTest, BytesTheDecoderRefusesCountAsNoImage) {
    plugin->SetImageResponder([this](const std::string&, float, float, std::int32_t) {
        asked.push_back(0);
        // Four bytes that are no image: the plug-in has answered, but decoding fails.
        return std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 4});
    });
    FakeText* text = MakeImageText("text", "junk");
    NativeTextService::AddText(*text, 0);
    Engine::Testing::LogCapture log;
    for (int i = 0; i < 5; ++i) TickAndFrame();
    // Failed decoding is remembered like a refusal: five rounds, one request and no cache entry.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_FALSE(text->shown);
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 0u);
}

TEST_F(NativeTextServiceImageTest, ATextWithoutSizeWaitsWithoutAskingUntilItIsLaidOut) {
    FakeText* text = MakeImageText("text", "later");
    // With a height of 0 there is no image to ask for.
    text->rectTransform()->SetSizeDelta({200, 0});
    NativeTextService::AddText(*text, 0);
    NativeTextService::Update();
    for (int i = 0; i < 5; ++i) TickAndFrame();
    EXPECT_TRUE(asked.empty());
    // Unlike a refused text, one without a size stays in the queue and keeps the worker running.
    EXPECT_TRUE(NativeTextService::IsCreateUpdateRunning());

    text->rectTransform()->SetSizeDelta({200, 40});
    // A frame without an Update is enough, as the waiting worker looks at the size again by
    // itself.
    clock.Advance();
    EXPECT_EQ(asked, std::vector<int>{text->Id()});
    EXPECT_TRUE(text->shown);
}

TEST_F(NativeTextServiceImageTest, AnErrorInTheWorkerIsLoggedAndTheWorkerGoesOn) {
    plugin->SetImageResponder([this](const std::string& record, float w, float h, std::int32_t) {
        asked.push_back(nlohmann::json::parse(record)["id"].get<int>());
        // Only the first request throws. It was noted just before, so it still appears in `asked`.
        if (asked.size() == 1) throw std::runtime_error("renderer crashed");
        return std::optional<std::vector<std::uint8_t>>(PngBytes(static_cast<int>(w), static_cast<int>(h)));
    });
    FakeText* broken = MakeImageText("broken", "x");
    FakeText* fine = MakeImageText("fine", "y");
    NativeTextService::AddText(*broken, 0);
    NativeTextService::AddText(*fine, 0);
    NativeTextService::Update();
    Engine::Testing::LogCapture log;
    TickAndFrame();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "renderer crashed"));
    // The failed request took up the previous frame; this one shows that the worker survived and
    // went on to the next text.
    clock.Advance();
    EXPECT_EQ(asked, (std::vector<int>{broken->Id(), fine->Id()}));
    EXPECT_TRUE(fine->shown);
    EXPECT_FALSE(broken->shown);
}

TEST_F(NativeTextServiceImageTest, ARealTimeTextNeverAsksForAnImage) {
    FakeText* text = MakeText("text");
    // Returns null without asking the plug-in, because a real-time text is drawn from its text
    // record and has no image.
    EXPECT_EQ(NativeTextService::GetOrCreateImage(*text), nullptr);
    EXPECT_TRUE(asked.empty());
}

TEST_F(NativeTextServiceImageTest, TextsRemovedWhileWaitingAreSkipped) {
    FakeText* gone = MakeImageText("gone", "g");
    FakeText* kept = MakeImageText("kept", "k");
    NativeTextService::AddText(*gone, 0);
    NativeTextService::AddText(*kept, 0);
    NativeTextService::Update();
    // The text is already in the queue at this point, so the worker itself has to notice that it
    // is gone.
    NativeTextService::RemoveText(*gone);
    TickAndFrame();
    // Skipping costs no request: the remaining text is served in the same frame.
    EXPECT_EQ(asked, std::vector<int>{kept->Id()});
}

// --- Texture cache --------------------------------------------------------------------------------------

class NativeTextServiceCacheTest : public NativeTextTest::ServiceFixture {
protected:
    NativeTextServiceCacheTest() { Init(); }

    static std::shared_ptr<Engine::Texture2D> NewTexture() { return Engine::Texture2D::Create(4, 4); }

    // `count` entries, each shown by a registered text when `shown`.
    void Fill(int count, bool shown) {
        for (int i = 0; i < count; ++i) {
            // Keys count up from key0 in the order of insertion, which the eviction test uses to
            // tell old entries from new ones.
            auto cache = NativeTextService::AddCache(NativeTextRenderType::Png, "key" + std::to_string(i), NewTexture());
            // In a helper this ends only Fill, not the test that called it.
            ASSERT_TRUE(cache);
            if (!shown) continue;
            FakeText* text = MakeImageText(("t" + std::to_string(i)).c_str(), cache->Key());
            // Keeps the service from queuing the text for an image of its own.
            text->dirty = false;
            NativeTextService::AddText(*text, 0);
            // Assigns the texture directly, so the entry is in use without the worker having run.
            text->UpdateTexture(cache);
        }
    }
};

TEST_F(NativeTextServiceCacheTest, AKeyAlreadyCachedKeepsItsEntryAndDestroysTheNewTexture) {
    auto first = NativeTextService::AddCache(NativeTextRenderType::Png, "k", NewTexture());
    // Held by the test so that its destruction can be observed afterwards.
    auto duplicate = NewTexture();
    auto again = NativeTextService::AddCache(NativeTextRenderType::Jpeg, "k", duplicate);
    // The key alone decides; the differing render type does not lead to a second entry.
    EXPECT_EQ(again, first);
    // The surplus texture is destroyed with the next frame, not within AddCache.
    clock.Advance();
    EXPECT_FALSE(duplicate->IsAlive());
    EXPECT_TRUE(first->IsValid());
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 1u);
}

TEST_F(NativeTextServiceCacheTest, RealTimeMissingTexturesAndEmptyKeysAreNotCached) {
    // Each of these three calls breaks one condition and has to return null: an image type, a
    // texture and a key that is not empty.
    EXPECT_EQ(NativeTextService::AddCache(NativeTextRenderType::RealTime, "k", NewTexture()), nullptr);
    EXPECT_EQ(NativeTextService::AddCache(NativeTextRenderType::Png, "k", nullptr), nullptr);
    EXPECT_EQ(NativeTextService::AddCache(NativeTextRenderType::Png, "", NewTexture()), nullptr);
    std::shared_ptr<TextureCache> found;
    EXPECT_FALSE(NativeTextService::TryGetCache("", found));
    // Two of the refused calls used this key, so neither may have left an entry behind.
    EXPECT_FALSE(NativeTextService::TryGetCache("k", found));
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 0u);
}

TEST_F(NativeTextServiceCacheTest, OverFortyEntriesTheFreeOnesAreEvictedOldestFirstDownToTwenty) {
    // Adding the 41st entry finds 40 present, which is not over the limit, so nothing is evicted
    // yet.
    Fill(41, false);
    std::shared_ptr<TextureCache> oldest;
    // Keeps a pointer to the entry, to show that eviction destroys the texture even while someone
    // holds the cache object.
    ASSERT_TRUE(NativeTextService::TryGetCache("key0", oldest));
    NativeTextService::AddCache(NativeTextRenderType::Png, "new", NewTexture());
    // The check comes before the insertion: 41 entries are over 40, so key0 to key20 go, 20 remain
    // and the new one makes 21.
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 21u);
    std::shared_ptr<TextureCache> found;
    EXPECT_FALSE(NativeTextService::TryGetCache("key20", found));
    EXPECT_TRUE(NativeTextService::TryGetCache("key21", found));
    EXPECT_TRUE(NativeTextService::TryGetCache("new", found));
    clock.Advance();
    EXPECT_FALSE(oldest->IsValid());
}

TEST_F(NativeTextServiceCacheTest, ShownTexturesAreNeverEvicted) {
    Fill(41, true);
    NativeTextService::AddCache(NativeTextRenderType::Png, "extra", NewTexture());
    // 41 shown entries and the new one. With no free entry to evict, the cache grows past its
    // limit instead of taking a texture from a text.
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 42u);
}

TEST_F(NativeTextServiceCacheTest, ClearCacheSkipsShownEntriesAndUnloadsOnceAtATime) {
    Fill(3, true);
    Fill(0, false);
    auto free1 = NativeTextService::AddCache(NativeTextRenderType::Png, "free1", NewTexture());
    auto free2 = NativeTextService::AddCache(NativeTextRenderType::Png, "free2", NewTexture());

    // The free entries leave the cache during the call, while the returned task runs on until the
    // unload is done.
    auto first = NativeTextService::ClearCache(0, true);
    auto second = NativeTextService::ClearCache(0, true);
    // The three shown entries remain; free1 and free2 are gone before any frame has passed.
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 3u);
    EXPECT_TRUE(second.IsCompleted()) << "an unload already running is not started again";
    EXPECT_FALSE(first.IsCompleted());
    clock.AdvanceFrames(2);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    // The pointer held here does not keep the texture alive.
    EXPECT_FALSE(free1->IsValid());
    EXPECT_FALSE(free2->IsValid());
}

TEST_F(NativeTextServiceCacheTest, ClearEvictsEveryCachedTexture) {
    Fill(3, true);
    // Goes further than ClearCache: the texts are dropped as well, so entries they were showing
    // are evicted too.
    NativeTextService::Clear();
    EXPECT_EQ(NativeTextService::CachedTextureCount(), 0u);
}

// --- Request lists ----------------------------------------------------------------------------------------

TEST(NativeTextServiceRequestList, SerialisesAsAnArrayOfRecordTexts) {
    // A plain container that needs neither fixture nor running service.
    NativeTextService::RequestList<std::string> list;
    EXPECT_FALSE(list.Any());
    EXPECT_EQ(list.ToJson(), "[]");
    list.Add(NativeTextService::RemoveRequest{12, 0}.ToJson());
    EXPECT_TRUE(list.Any());
    // Each record is embedded as a string, not as an object, so its quotes come out escaped.
    EXPECT_EQ(list.ToJson(), R"(["{\"id\":12,\"type\":0}"])");
    // The three bytes are the UTF-8 form of あ and must pass through as they are. The line break is
    // already escaped inside the record, and its backslash is escaped once more in the array.
    list.Add("{\"text\":\"\xe3\x81\x82\\n\"}");
    EXPECT_EQ(list.ToJson(), R"(["{\"id\":12,\"type\":0}","{\"text\":\"あ\\n\"}"])");
    // Leaves the list empty and usable again, as it must be between one batch and the next.
    list.Clear();
    EXPECT_EQ(list.ToJson(), "[]");
}

}  // namespace
