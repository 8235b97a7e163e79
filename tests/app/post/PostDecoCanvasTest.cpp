/*
 * Drives a PostDecoCanvas made from its template through whole setups and checks what it shows,
 * fetches and publishes. The fixture installs a GIF loader answered by hand, limits stickers to
 * one host and gives the canvas a single balloon sprite, so a test decides when each download
 * ends. Setup passes items to the canvas and returns its task: setups without stickers finish
 * inside that call, while stickers need an answer and then some frames of the test clock. The
 * loader and the settings are process-wide, so TearDown puts them back once the canvas is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/asset/GifData.h"
#include "app/asset/GifHosts.h"
#include "app/asset/GifLoader.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/deco/Balloon.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/deco/TextStamp.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/SpriteHolders.h"
#include "app/post/PostDecoCanvas.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Settings.h"
#include "engine/core/TestClock.h"
#include "engine/core/Utf16.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "framework/ui/NativeText.h"
#include "tests/support/LogCapture.h"

namespace PostDecoLayerTesting {

using Tamsine::AnimatedImage;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::UI::PostDecoCanvas;

// A GIF source answered by hand, one subject per address.
class ScriptedGifLoader final : public Tamsine::GifLoader, public Tamsine::IGifLoader {
public:
    // The address is recorded before a subject is handed out, so requests also lists downloads
    // that are still unanswered. Indexing streams creates the subject on first use, and a second
    // load of the same address shares it.
    Engine::Rx::Observable<std::shared_ptr<Tamsine::GifData>> LoadAsync(std::string url) override {
        requests.push_back(url);
        return streams[url].AsObservable();
    }
    void Compress() override {}
    Tamsine::GifLoader& Gif() override { return *this; }
    // Sends one GIF and completes the stream, so an address is answered once. Ten frames with a
    // delay of 0.1 give a loop of 1.0, long enough for the tests to tell frame indexes apart.
    void Answer(const std::string& url, int frames = 10) {
        auto gif = std::make_shared<Tamsine::GifData>();
        for (int i = 0; i < frames; ++i) {
            gif->Frames.push_back(Engine::Texture2D::Create(8, 8));
            gif->Delays.push_back(0.1f);
        }
        streams[url].OnNext(gif);
        streams[url].OnCompleted();
    }

    std::map<std::string, Engine::Rx::Subject<std::shared_ptr<Tamsine::GifData>>> streams;
    std::vector<std::string> requests;
};

// Position and rotation keep the item's own defaults; a test that needs others sets them on the
// returned value.
ClientEquippedItem Item(pb::ItemCategory category, std::string id, std::string text = {}, float scale = 1) {
    ClientEquippedItem item;
    item.Category = category;
    item.Id = std::move(id);
    item.Text = std::move(text);
    item.Scale = scale;
    return item;
}

// Gives each test a fresh canvas whose sticker loads wait for loader.Answer and whose time moves
// when the clock is advanced.
class PostDecoLayerTest : public ::testing::Test {
protected:
    // The environment is written before the settings are reloaded, and the loader is installed
    // before the canvas exists, so the canvas does not meet values or a loader left by an earlier
    // test.
    void SetUp() override {
        // Stickers are other users' GIFs: they load only from the GIF service's host, here gif.test.
        setenv("PLUMETTA_GIFBASEURL", "https://gif.test", 1);
        unsetenv("PLUMETTA_GIFHOSTS");
        Engine::Settings::Reload();
        Tamsine::GifHosts::ResetLearned();
        AnimatedImage::SetLoader(&loader);
        PostDecoCanvas::RegisterTemplate();
        canvas = Engine::Template<PostDecoCanvas>::Load(std::string(PostDecoCanvas::TemplatePath)).Instantiate(nullptr);
        // A null canvas ends SetUp here and googletest skips the test body, but TearDown still
        // runs, which is why it checks canvas first.
        ASSERT_NE(canvas, nullptr);
        auto holder = std::make_shared<Tamsine::BalloonSpriteHolder>();
        Tamsine::BalloonData entry;
        entry.Key = "simple_01";
        // The sprite is 120 by 80 and the text area 100 by 60, so a balloon's size tells which of
        // the two it was taken from.
        entry.Sprite = Engine::Sprite::Create(Engine::Texture2D::Create(120, 80), Engine::Rect(0, 0, 120, 80), {0.5f, 0.5f});
        entry.TextRectSize = {100, 60};
        holder->balloonList.push_back(entry);
        canvas->spriteHolder = holder;
        clock.Advance();
    }
    // The canvas goes first, while its loader is still installed. The loader pointer is then
    // cleared because it points into this fixture, which dies after the test. canvas is null when
    // a test has destroyed it itself.
    void TearDown() override {
        if (canvas) Engine::Object::DestroyImmediate(canvas->gameObject());
        AnimatedImage::SetLoader(nullptr);
        unsetenv("PLUMETTA_GIFBASEURL");
        Engine::Settings::Reload();
    }
    Engine::Task<void> Setup(std::vector<ClientEquippedItem> items) { return canvas->SetupAsync(std::move(items)); }
    // Value is the part of an item that picks its look: the stamp type for a text, the key for a
    // balloon, the address for a sticker. A text of type 0 followed by the balloon simple_01 gives
    // "0", "simple_01".
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& deco : canvas->ShownDecorations()) shown.push_back(deco.Value);
        return shown;
    }
    // Stamps of earlier setups stay below root, hidden, for reuse, so an inactive stamp with the
    // same text is passed over. Null means that no visible stamp has the text.
    Tamsine::TextStamp* StampShowing(const std::string& text) const {
        for (auto* stamp : canvas->root->GetComponentsInChildren<Tamsine::TextStamp>())
            if (stamp->gameObject()->activeSelf() && stamp->text->text() == text) return stamp;
        return nullptr;
    }
    bool LoadingShown() const { return canvas->loading->activeSelf(); }
    // The condition is tested before each frame and again after the last, so one that already
    // holds costs no frame, and a limit of 10 advances the clock ten times at most.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) clock.Advance();
        return done();
    }

    // Declared first, so it is built before the loader and destroyed after it.
    Engine::TestClock clock;
    ScriptedGifLoader loader;
    PostDecoCanvas* canvas = nullptr;
};

TEST_F(PostDecoLayerTest, TheStampTypeIsADecimalNumberAndAnythingElseIsWhite) {
    // The whole string has to be a number: reading just the leading digit of "2x" would give black
    // text on a white plate. White text has a plate with alpha 0, so the plate is there but can't
    // be seen.
    struct Case {
        const char* type;
        Engine::Color text, plate;
    } cases[] = {
        {"2", {0, 0, 0, 1}, {1, 1, 1, 1}},  // BlackWithBg
        {"3", {1, 1, 1, 1}, {0, 0, 0, 1}},  // WhiteWithBg
        {"x", {1, 1, 1, 1}, {0, 0, 0, 0}},  // White
        {"2x", {1, 1, 1, 1}, {0, 0, 0, 0}},
        {"", {1, 1, 1, 1}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type \"") + c.type + "\"");
        // The same canvas serves all cases, so each setup must also undo the colours of the one
        // before. After type 3 leaves a black plate, "x" has to bring the transparent one back.
        auto setup = Setup({Item(pb::TEXT, c.type, "hello")});
        ASSERT_TRUE(setup.IsCompleted());
        Tamsine::TextStamp* stamp = StampShowing("hello");
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(stamp->text->color(), c.text);
        EXPECT_EQ(stamp->background->color(), c.plate);
    }
}

TEST_F(PostDecoLayerTest, OnlyHashtagStampsCatchTapsAndPublishTheirTextWithTheMark) {
    std::vector<std::string> tapped;
    auto subscription = canvas->OnTapHashTagObservable().Subscribe([&](const std::string& tag) { tapped.push_back(tag); });
    auto setup = Setup({Item(pb::TEXT, "0", "plain"), Item(pb::HASH_TAG, "1", "#summer")});
    ASSERT_TRUE(setup.IsCompleted());
    auto tap = [this](Tamsine::TextStamp* stamp) {
        // The click is sent straight to the stamp's object and passes no raycast, so for the plain
        // stamp it is the disabled button that has to stop it. The raycastTarget checks cover the
        // other half: a plain stamp lets real taps through to what lies behind it.
        Engine::PointerEventData data;
        Engine::ExecuteEvents::Execute(stamp->gameObject(), data, Engine::ExecuteEvents::pointerClickHandler);
        // Buttons ignore taps for a moment after any tap.
        clock.AdvanceSeconds(1);
    };
    Tamsine::TextStamp* plain = StampShowing("plain");
    Tamsine::TextStamp* tag = StampShowing("#summer");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(tag, nullptr);
    EXPECT_FALSE(plain->GetComponent<Tamsine::UI::ExButton>()->enabled());
    EXPECT_TRUE(tag->GetComponent<Tamsine::UI::ExButton>()->enabled());
    EXPECT_FALSE(plain->background->raycastTarget());
    EXPECT_TRUE(tag->background->raycastTarget());
    tap(plain);
    tap(tag);
    EXPECT_EQ(tapped, std::vector<std::string>{"#summer"});

    // A reused stamp drops the listener of its last use.
    auto again = Setup({Item(pb::HASH_TAG, "1", "#winter")});
    ASSERT_TRUE(again.IsCompleted());
    // One more entry, "#winter", is expected. A listener kept from the first setup would add a
    // second entry for this single tap.
    tap(StampShowing("#winter"));
    EXPECT_EQ(tapped, (std::vector<std::string>{"#summer", "#winter"}));
    subscription.Dispose();
}

TEST_F(PostDecoLayerTest, MissingPartsSkipOneDecorationAndTheRestFollowInOrder) {
    ClientEquippedItem balloon = Item(pb::BALLOON, "simple_01", "hi");
    // The five items before "after" each lack something: a known key, any key, a text, an address,
    // and for the dress a category the layer draws. Two of the seven items remain, in their given
    // order.
    auto setup = Setup({Item(pb::BALLOON, "no_such_key", "lost"), Item(pb::BALLOON, "", "lost"),
                        Item(pb::TEXT, "0", ""), Item(pb::GIPHY, ""), Item(pb::DRESS, "C00001-A-001-dress01"),
                        Item(pb::TEXT, "0", "after"), balloon});
    ASSERT_TRUE(setup.IsCompleted());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "simple_01"}));
    auto* balloonObject = canvas->root->GetComponentInChildren<Tamsine::Balloon>();
    ASSERT_NE(balloonObject, nullptr);
    auto* image = balloonObject->GetComponent<Tamsine::UI::ExImage>();
    EXPECT_EQ(static_cast<Engine::RectTransform*>(image->transform())->sizeDelta(), Engine::Vector2(120, 80))
        << "a balloon takes its sprite's pixel size";
}

// Decorations come from other users: addresses other than http and https, scales outside
// 0.05..20 and broken numbers skip the decoration; long texts are cut at 200 text elements.
TEST_F(PostDecoLayerTest, HostileDecorationsAreLeftOutOrCut) {
    ClientEquippedItem nan = Item(pb::TEXT, "0", "nan");
    nan.RotateZ = NAN;
    ClientEquippedItem huge = Item(pb::TEXT, "0", "huge", 25);
    ClientEquippedItem tiny = Item(pb::TEXT, "0", "tiny", 0.01f);
    ClientEquippedItem far = Item(pb::TEXT, "0", "far");
    // The extreme positions are finite once turned into floating point, so this item must survive,
    // unlike the rotation that is not a number.
    far.X = INT32_MAX;
    far.Y = INT32_MIN;
    std::string longText;
    // Each element is two code points in three bytes, so the text has 300 elements, 600 UTF-16
    // units and 900 bytes. A cut that counted units or bytes would keep fewer elements than the
    // limit, or split a letter from its accent.
    for (int i = 0; i < 300; ++i) longText += "e\xCC\x81";  // e with a combining acute: one element
    Engine::Testing::LogCapture logs;
    auto setup = Setup({Item(pb::GIPHY, "file:///etc/passwd"), Item(pb::GIPHY, "javascript:alert(1)"), nan, huge, tiny,
                        far, Item(pb::TEXT, "0", longText)});
    ASSERT_TRUE(setup.IsCompleted());
    EXPECT_TRUE(loader.requests.empty());
    const auto shown = canvas->ShownDecorations();
    // Seven items go in. The two addresses, the broken rotation and the scales 25 and 0.01 drop
    // out, which leaves the far text and the long one.
    ASSERT_EQ(shown.size(), 2u) << "the far one stays: an int32 position is finite";
    // Children of root follow item order, so the last child is the stamp of the long text.
    auto* cut = canvas->root->transform()->GetChild(canvas->root->transform()->childCount() - 1)->GetComponent<Tamsine::TextStamp>();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(Engine::TextElementCount(cut->text->text()), PostDecoCanvas::MaxTextElements);
}

TEST_F(PostDecoLayerTest, StickersLoadedAtDifferentSpeedsRunInStep) {
    const std::string a = "https://gif.test/a.gif", b = "https://gif.test/b.gif", c = "https://gif.test/c.gif";
    auto setup = Setup({Item(pb::GIPHY, a), Item(pb::TEXT, "0", "between"), Item(pb::GIPHY, b), Item(pb::GIPHY, c)});
    EXPECT_FALSE(setup.IsCompleted());
    EXPECT_TRUE(LoadingShown());
    EXPECT_EQ(canvas->ShownDecorations().size(), 4u) << "stickers show at once, empty";
    // The answers come after 3, 10 and 22 frames, so stickers that each counted time from their
    // own arrival would show different frames.
    clock.AdvanceFrames(3);
    loader.Answer(b);
    clock.AdvanceFrames(7);
    loader.Answer(a);
    clock.AdvanceFrames(12);
    // Two of three stickers are loaded by now; the setup has to wait for the last one.
    ASSERT_FALSE(setup.IsCompleted());
    loader.Answer(c);
    ASSERT_TRUE(Until([&] { return setup.IsCompleted(); }, 10));
    const auto clones = canvas->ImageClones();
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_EQ(clones[0]->url(), a) << "in item order";
    EXPECT_EQ(clones[2]->url(), c);
    // All clones are measured against the first, both in time and in frame index, since equal
    // indexes alone could hide a small drift.
    for (AnimatedImage* clone : clones) {
        EXPECT_NEAR(clone->time(), clones[0]->time(), 1e-4);
        EXPECT_EQ(clone->CurrentFrameIndex(), clones[0]->CurrentFrameIndex());
    }
    // With a delay of 0.1 per frame, an index above 2 means at least 0.3 of play time. The shared
    // time therefore carries on from stickers that were already running and does not start at zero
    // when the last one arrives.
    EXPECT_GT(clones[0]->CurrentFrameIndex(), 2);
    EXPECT_FALSE(LoadingShown());

    canvas->UpdateDecoTime(0.35f);
    for (AnimatedImage* clone : clones) EXPECT_EQ(clone->CurrentFrameIndex(), clones[0]->CurrentFrameIndex());
}

TEST_F(PostDecoLayerTest, AStickerFromAHostNotAllowedIsNeverFetchedAndDrawsEmpty) {
    const std::string allowed = "https://gif.test/ok.gif";
    // Compared with the allowed address, these change the host, the scheme, the port, and last the
    // end of the host name. The last one begins with the allowed host, so a comparison by prefix
    // would let it through.
    const std::vector<std::string> refused{"https://elsewhere.test/x.gif", "http://gif.test/x.gif",
                                           "https://gif.test:8443/x.gif", "https://gif.test.elsewhere.test/x.gif"};
    std::vector<ClientEquippedItem> items;
    for (const std::string& url : refused) items.push_back(Item(pb::GIPHY, url));
    items.push_back(Item(pb::GIPHY, allowed));
    auto setup = Setup(items);
    // Just the allowed address is answered. The setup must still complete, so a refused sticker
    // may not be waited for.
    loader.Answer(allowed);
    ASSERT_TRUE(Until([&] { return setup.IsCompleted(); }, 10));
    EXPECT_EQ(loader.requests, std::vector<std::string>{allowed});
    const auto clones = canvas->ImageClones();
    // A refused sticker keeps its clone and its address, so indexes still match the items; it has
    // no texture and its image is switched off.
    ASSERT_EQ(clones.size(), refused.size() + 1);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        EXPECT_EQ(clones[i]->url(), refused[i]);
        EXPECT_FALSE(clones[i]->Image()->enabled());
        EXPECT_EQ(clones[i]->Image()->texture(), nullptr);
    }
    EXPECT_TRUE(clones.back()->Image()->enabled());
    EXPECT_NE(clones.back()->Image()->texture(), nullptr);
    EXPECT_FALSE(LoadingShown());
}

TEST_F(PostDecoLayerTest, APauseScopeCoversOnlyTheStickersOfTheLastCompletedSetup) {
    const std::string url = "https://gif.test/p.gif";
    // A scope takes hold of the stickers present when it is opened. There are none yet, so the
    // sticker set up below keeps running although this scope is still open.
    Engine::Disposable early = canvas->PauseScope();
    auto setup = Setup({Item(pb::GIPHY, url)});
    loader.Answer(url);
    ASSERT_TRUE(Until([&] { return setup.IsCompleted(); }, 10));
    ASSERT_EQ(canvas->ImageClones().size(), 1u);
    EXPECT_FALSE(canvas->ImageClones()[0]->isPaused());
    Engine::Disposable late = canvas->PauseScope();
    EXPECT_TRUE(canvas->ImageClones()[0]->isPaused());
    late.Dispose();
    EXPECT_FALSE(canvas->ImageClones()[0]->isPaused());
    // Closing a scope that held no stickers has to work even after the canvas has gained some.
    early.Dispose();
}

TEST_F(PostDecoLayerTest, ANewSetupCancelsTheStickerLoadsOfTheOneBefore) {
    const std::string slow = "https://gif.test/slow.gif", quick = "https://gif.test/quick.gif";
    auto first = Setup({Item(pb::GIPHY, slow)});
    // Starts while the first setup still waits for its sticker. The first task must then complete
    // without an answer, which the wait below checks by asking for both.
    auto second = Setup({Item(pb::GIPHY, quick)});
    loader.Answer(quick);
    ASSERT_TRUE(Until([&] { return first.IsCompleted() && second.IsCompleted(); }, 10));
    // The late answer to the cancelled load must neither bring the old sticker back nor replace
    // the new one, hence the two extra frames before looking.
    loader.Answer(slow);
    clock.AdvanceFrames(2);
    const auto clones = canvas->ImageClones();
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(clones[0]->url(), quick);
    EXPECT_EQ(Shown(), std::vector<std::string>{quick});
    EXPECT_FALSE(LoadingShown()) << "scopes of both setups closed";
}

TEST_F(PostDecoLayerTest, ACanvasDestroyedWhileStickersLoadEndsTheSetupQuietly) {
    const std::string url = "https://gif.test/late.gif";
    auto setup = Setup({Item(pb::GIPHY, url), Item(pb::TEXT, "0", "stays")});
    Engine::Object::DestroyImmediate(canvas->gameObject());
    // Keeps TearDown from destroying the object a second time.
    canvas = nullptr;
    loader.Answer(url);
    ASSERT_TRUE(Until([&] { return setup.IsCompleted(); }, 10));
    // An error kept in the task would come out here, so reaching the end shows that the setup
    // finished without one.
    setup.Result();
}

TEST_F(PostDecoLayerTest, NoItemsHideEverythingAndDragHandlesAreRemoved) {
    auto setup = Setup({Item(pb::TEXT, "0", "one"), Item(pb::BALLOON, "simple_01", "two")});
    ASSERT_TRUE(setup.IsCompleted());
    ASSERT_EQ(canvas->ShownDecorations().size(), 2u);
    auto empty = Setup({});
    ASSERT_TRUE(empty.IsCompleted());
    EXPECT_TRUE(canvas->ShownDecorations().empty());
    // The argument true includes inactive objects; without it the loop would miss the hidden
    // stamps it is meant to check.
    for (auto* stamp : canvas->root->GetComponentsInChildren<Tamsine::TextStamp>(true))
        EXPECT_FALSE(stamp->gameObject()->activeSelf()) << "back in the pool, hidden";
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(canvas->LoadingCount(), 0);

    auto* handle = Engine::GameObject::CreateUI("Handle", canvas->root.Get());
    handle->AddComponent<Tamsine::Dragger>();
    // The arguments are x, y, scale and the rotation about z in degrees. Depth stays 0 and the z
    // scale stays 1, so 2 becomes (2, 2, 1). The Dragger has to be gone at once, as no frame
    // passes before the check.
    canvas->SetupStickerPos(handle->transform(), 10, -20, 2, 30);
    EXPECT_EQ(handle->GetComponent<Tamsine::Dragger>(), nullptr);
    EXPECT_EQ(handle->transform()->localPosition(), Engine::Vector3(10, -20, 0));
    EXPECT_EQ(handle->transform()->localScale(), Engine::Vector3(2, 2, 1));
    EXPECT_NEAR(handle->transform()->localEulerAngles().z, 30, 1e-3);

    canvas->SetRentalBadge(true);
    EXPECT_TRUE(canvas->rentalBadge->activeSelf());
    canvas->SetRentalBadge(false);
    EXPECT_FALSE(canvas->rentalBadge->activeSelf());
}

TEST_F(PostDecoLayerTest, LoadingScopesAddUpAndTheIndicatorFollows) {
    // The open scopes go 0, 1, 2, 1, 0, but watchers hear of a change just when loading starts or
    // ends. The first false is the current value, delivered on subscribing, so two scopes give
    // false, true, false.
    std::vector<bool> states;
    auto subscription = canvas->IsLoading().Subscribe([&](bool loading) { states.push_back(loading); });
    Engine::Disposable one = canvas->LoadingScope();
    Engine::Disposable two = canvas->LoadingScope();
    EXPECT_TRUE(LoadingShown());
    one.Dispose();
    EXPECT_TRUE(LoadingShown());
    two.Dispose();
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(states, (std::vector<bool>{false, true, false}));
    subscription.Dispose();
}

}  // namespace PostDecoLayerTesting
