/*
 * Builds display records in memory, opens the trial shop's detail screen over them and checks the
 * pictures, tint, tiles and frames it draws. A test opens the screen with OpenDetail, which also
 * subscribes the recorders for item and next taps, and then acts through clicks, new thumbnail
 * values or a second Setup. The helpers of the test class read the outcome back from the live
 * scene objects. A changed thumbnail is followed by a step of `clock` before the result is judged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InitialTrialFixture.h"
#include "app/post/cell/PostRenderItem.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/Item.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace InitialTrialTesting {
namespace {

using Tamsine::ItemShow;
using UiKitTest::Click;

// Two of these colours differ by at least 0.35 in some channel, far over the 0.02 that
// ExpectColorNear allows, so a tint taken from the wrong picture can't pass for the right one.
constexpr Engine::Color Pink{0.95f, 0.6f, 0.7f, 1};
constexpr Engine::Color Blue{0.5f, 0.7f, 0.95f, 1};
constexpr Engine::Color Green{0.6f, 0.9f, 0.6f, 1};

// Alpha is left out of the comparison. One step of an 8-bit channel is about 0.004, so 0.02 leaves
// room for about five steps of rounding.
void ExpectColorNear(Engine::Color actual, Engine::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 0.02f);
    EXPECT_NEAR(actual.g, expected.g, 0.02f);
    EXPECT_NEAR(actual.b, expected.b, 0.02f);
}

// The thumb, frame and texture helpers use `detail` without a null check, so a test asserts that
// OpenDetail succeeded before it calls them.
class InitialShopDetailViewTest : public InitialTrialFixture {
protected:
    // Two model posts: the first shows the hat and the sofa, the second the dress, the face and the lamp.
    std::shared_ptr<ShopDetailDisplayModel> TwoPosts() {
        // The two posts share no item and each spans both sections, so moving from one post to the
        // other has to change all five frames.
        return Record("Picnic day", {Post(Pink, {"hat", "sofa"}), Post(Blue, {"dress", "face", "lamp"})},
                      {"hat", "dress", "face"}, {"sofa", "lamp"});
    }
    bool Shown(const Engine::ObjectRef<Engine::GameObject>& object) const { return object && object->activeSelf(); }
    // The mark is found by name directly from the thumb's transform; a thumb without one counts as
    // not chosen. `thumb` must be below Thumbs().size().
    bool SelectShown(std::size_t thumb) const {
        Engine::Transform* mark = detail->Thumbs()[thumb]->transform()->Find(InitialShopDetailView::SelectMarkerName);
        return mark && mark->gameObject()->activeSelf();
    }
    // Walks ItemOrder rather than the post's ids, so the result comes in screen order and a tile
    // appears at most once.
    std::vector<std::string> Framed() const {
        std::vector<std::string> ids;
        for (const std::string& id : detail->ItemOrder())
            if (detail->FindItem(id)->HasOption(ItemShow::SelectFrame)) ids.push_back(id);
        return ids;
    }
    // AfterClick belongs to the gesture: without it the next tap in the same test could fall into
    // the buttons' lock.
    void TapThumb(std::size_t index) {
        Click(detail->Thumbs()[index]->GetComponentInChildren<Engine::Button>(true));
        AfterClick();
    }
    // Hands out the raw pointer, so tests compare which texture object is shown, not how it looks.
    Engine::Texture* MainTexture() const { return detail->mainThumb->avatarImg->texture(); }
    Engine::Texture* ThumbTexture(std::size_t index) const {
        return detail->Thumbs()[index]->GetComponentInChildren<Engine::RawImage>(true)->texture();
    }
};

TEST_F(InitialShopDetailViewTest, SetupShowsTheNameTheStripWithTheFirstPostChosenAndItsItemsFramed) {
    auto record = TwoPosts();
    ASSERT_NE(OpenDetail(record), nullptr);
    EXPECT_EQ(detail->titleText->text(), "Picnic day");
    ASSERT_EQ(detail->Thumbs().size(), 2u);
    EXPECT_EQ(detail->thumbListParent->childCount(), 2u);
    EXPECT_EQ(detail->ThumbIndex().Value(), 0);
    EXPECT_TRUE(SelectShown(0));
    EXPECT_FALSE(SelectShown(1));
    EXPECT_EQ(ThumbTexture(0), record->modelList[0].thumbInfo->thumbTex.Value()->texture().get());
    EXPECT_EQ(ThumbTexture(1), record->modelList[1].thumbInfo->thumbTex.Value()->texture().get());
    EXPECT_EQ(MainTexture(), ThumbTexture(0));
    for (const auto& grad : detail->gradImages) ExpectColorNear(grad->color(), Pink);
    // Avatar items come first and room items after them, each in the order of the record's lists,
    // whatever order the posts name them in.
    EXPECT_EQ(detail->ItemOrder(), (std::vector<std::string>{"hat", "dress", "face", "sofa", "lamp"}));
    EXPECT_EQ(Framed(), (std::vector<std::string>{"hat", "sofa"}));
    // Tiles sit under their section's root.
    EXPECT_EQ(detail->FindItem("hat")->transform()->parent(), detail->avatarItemRoot.Get());
    EXPECT_EQ(detail->FindItem("lamp")->transform()->parent(), detail->roomItemRoot.Get());
}

TEST_F(InitialShopDetailViewTest, ChoosingTheSecondPictureMovesTheMarkThePictureTheTintAndTheFrames) {
    auto record = TwoPosts();
    ASSERT_NE(OpenDetail(record), nullptr);
    // Before the tap the first post is chosen, so each check below sees a change: mark 0 to 1,
    // Pink to Blue, hat and sofa to the other three.
    TapThumb(1);
    EXPECT_EQ(detail->ThumbIndex().Value(), 1);
    EXPECT_FALSE(SelectShown(0));
    EXPECT_TRUE(SelectShown(1));
    EXPECT_EQ(MainTexture(), ThumbTexture(1));
    for (const auto& grad : detail->gradImages) ExpectColorNear(grad->color(), Blue);
    EXPECT_EQ(Framed(), (std::vector<std::string>{"dress", "face", "lamp"}));

    // The tint follows the chosen picture only: a new picture for the first one changes nothing.
    record->modelList[0].thumbInfo->thumbTex.SetValue(ThumbOf(Green));
    // The frame gives a wrong subscription the time to act; without it the unchanged tint would
    // prove nothing.
    clock.Advance();
    for (const auto& grad : detail->gradImages) ExpectColorNear(grad->color(), Blue);
    record->modelList[1].thumbInfo->thumbTex.SetValue(ThumbOf(Green));
    clock.Advance();
    for (const auto& grad : detail->gradImages) ExpectColorNear(grad->color(), Green);

    TapThumb(0);
    EXPECT_TRUE(SelectShown(0));
    EXPECT_EQ(Framed(), (std::vector<std::string>{"hat", "sofa"}));
}

TEST_F(InitialShopDetailViewTest, APictureNotRenderedYetShowsNothingUntilItsThumbnailArrives) {
    DetailModelData pending;
    // The info object exists but its thumbTex holds no value yet, which is the state of a post
    // still being rendered.
    pending.thumbInfo = std::make_shared<Tamsine::Post::PostThumbInfo>();
    pending.itemIds = std::vector<std::string>{"hat"};
    auto record = Record("Late", {pending}, {"hat"}, {});
    ASSERT_NE(OpenDetail(record), nullptr);
    // The pointer is kept across the arrival, so the checks after it also show that the existing
    // image is filled and not replaced by a new one.
    auto* raw = detail->Thumbs()[0]->GetComponentInChildren<Engine::RawImage>(true);
    EXPECT_EQ(raw->texture(), nullptr);
    EXPECT_FALSE(raw->enabled());
    const auto thumb = ThumbOf(Pink);
    record->modelList[0].thumbInfo->thumbTex.SetValue(thumb);
    clock.Advance();
    EXPECT_EQ(raw->texture(), thumb->texture().get());
    EXPECT_TRUE(raw->enabled());
    EXPECT_EQ(MainTexture(), thumb->texture().get());
    // Shown in the strip and large: held in use by both.
    EXPECT_GE(thumb->useCount(), 2);
    // The test still owns `thumb` here, yet the count has to fall to 0: useCount counts the places
    // showing the thumbnail, not its shared_ptr owners.
    detail->Dispose();
    clock.Advance();
    EXPECT_EQ(thumb->useCount(), 0);
}

TEST_F(InitialShopDetailViewTest, OwnedItemsCarryTheGetMarkFromTheStartAndOthersNone) {
    inventory.Upsert("dress", 1);
    inventory.Upsert("lamp", 2);
    // Owned once, given away since: no longer owned.
    inventory.Upsert("face", 0);
    // The inventory is filled before the screen opens, so the marks must come from the setup
    // itself and not from a later inventory change.
    ASSERT_NE(OpenDetail(TwoPosts()), nullptr);
    struct Case {
        const char* id;
        bool owned;
    };
    for (const Case& c : {Case{"hat", false}, Case{"dress", true}, Case{"face", false}, Case{"sofa", false},
                          Case{"lamp", true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(detail->FindItem(c.id)->HasOption(ItemShow::GetBadge), c.owned);
    }
    // Choosing another picture touches the frames only.
    TapThumb(1);
    EXPECT_TRUE(detail->FindItem("dress")->HasOption(ItemShow::GetBadge));
    EXPECT_FALSE(detail->FindItem("hat")->HasOption(ItemShow::GetBadge));
}

TEST_F(InitialShopDetailViewTest, AnEmptySectionHidesItsHeadingAndMakesNoTile) {
    struct Case {
        const char* name;
        std::vector<std::string> avatars, rooms;
        bool avatarHeading, roomHeading;
    };
    // The sections are emptied one at a time and then together, so a heading tied to the wrong
    // list fails in the first two cases.
    const Case cases[] = {
        {"no room items", {"hat", "dress"}, {}, true, false},
        {"no avatar items", {}, {"sofa"}, false, true},
        {"neither", {}, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The post names "hat" in every case, so in the last two it refers to an item that has no
        // tile to frame.
        ASSERT_NE(OpenDetail(Record("Shop", {Post(Pink, {"hat"})}, c.avatars, c.rooms)), nullptr);
        EXPECT_EQ(Shown(detail->avatarHeader), c.avatarHeading);
        EXPECT_EQ(Shown(detail->roomHeader), c.roomHeading);
        EXPECT_EQ(detail->avatarItemRoot->childCount(), c.avatars.size());
        EXPECT_EQ(detail->roomItemRoot->childCount(), c.rooms.size());
        // Each case ends with its screen gone, so the next OpenDetail doesn't stack a second one
        // on the layer.
        detail->Dispose();
        clock.Advance();
    }
}

TEST_F(InitialShopDetailViewTest, ARepeatedItemIdMakesOneTileThatStillTakesItsFrame) {
    auto record = Record("Repeats", {Post(Pink, {"dress"}), Post(Blue, {"hat", "hat"})},
                         {"hat", "dress", "hat", "hat"}, {"sofa", "sofa"});
    ASSERT_NE(OpenDetail(record), nullptr);
    // The record keeps its repeats; the screen shows each item once, in first-seen order.
    EXPECT_EQ(record->avatarDataList.size(), 4u);
    // The avatar list hat, dress, hat, hat comes down to two tiles and sofa, sofa to one, three in
    // all.
    EXPECT_EQ(detail->ItemOrder(), (std::vector<std::string>{"hat", "dress", "sofa"}));
    EXPECT_EQ(detail->avatarItemRoot->childCount(), 2u);
    EXPECT_EQ(detail->roomItemRoot->childCount(), 1u);
    EXPECT_EQ(Framed(), (std::vector<std::string>{"dress"}));
    TapThumb(1);
    EXPECT_EQ(Framed(), (std::vector<std::string>{"hat"}));
    Click(detail->FindItem("hat")->btnMain.Get());
    AfterClick();
    // Four avatar rows and two post entries lie behind these tiles, but the single "hat" tile
    // reports its tap once.
    EXPECT_EQ(tapped, (std::vector<std::string>{"hat"}));
}

TEST_F(InitialShopDetailViewTest, ARecordWithoutModelPostsShowsNoPicturesNoFrameButItsTiles) {
    ASSERT_NE(OpenDetail(Record("Bare", {}, {"hat"}, {"sofa"})), nullptr);
    EXPECT_TRUE(detail->Thumbs().empty());
    EXPECT_EQ(detail->thumbListParent->childCount(), 0u);
    EXPECT_EQ(MainTexture(), nullptr);
    EXPECT_EQ(detail->ItemOrder(), (std::vector<std::string>{"hat", "sofa"}));
    EXPECT_TRUE(Framed().empty());
    // Nothing to choose.
    detail->SelectThumb(0);
    // Index 0 is already past the end of an empty strip, so the call must leave the index as it
    // was.
    EXPECT_EQ(detail->ThumbIndex().Value(), 0);
}

TEST_F(InitialShopDetailViewTest, TilesAndNextReportTapsAndTheBackKeyClosesTheScreen) {
    ASSERT_NE(OpenDetail(TwoPosts()), nullptr);
    Click(detail->FindItem("sofa")->btnMain.Get());
    AfterClick();
    Click(detail->FindItem("hat")->btnMain.Get());
    AfterClick();
    // The taps run against tile order, sofa before hat, so the list shows the order of tapping and
    // not that of the tiles.
    EXPECT_EQ(tapped, (std::vector<std::string>{"sofa", "hat"}));
    Click(detail->nextButton.Get());
    AfterClick();
    EXPECT_EQ(nexts, 1);
    EXPECT_TRUE(layers->OnBack());
    // Closed is read a second later, which leaves the closing time to run.
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(detail->Closed());
}

TEST_F(InitialShopDetailViewTest, ASecondSetupReplacesThePicturesAndTilesAndStartsFromTheFirstPost) {
    ASSERT_NE(OpenDetail(TwoPosts()), nullptr);
    // Leaves index 1 chosen, which doesn't exist in the one-post record that follows; Setup has to
    // go back to 0 for the mark and frames to match.
    TapThumb(1);
    detail->Setup(Record("Other", {Post(Green, {"shoes"})}, {"shoes"}, {}));
    clock.Advance();
    EXPECT_EQ(detail->titleText->text(), "Other");
    EXPECT_EQ(detail->ThumbIndex().Value(), 0);
    ASSERT_EQ(detail->Thumbs().size(), 1u);
    EXPECT_EQ(detail->thumbListParent->childCount(), 1u);
    EXPECT_TRUE(SelectShown(0));
    EXPECT_EQ(detail->ItemOrder(), (std::vector<std::string>{"shoes"}));
    EXPECT_EQ(detail->avatarItemRoot->childCount(), 1u);
    // The sofa and lamp tiles of the former record must be gone too, although the new record has
    // no room item to replace them.
    EXPECT_EQ(detail->roomItemRoot->childCount(), 0u);
    EXPECT_EQ(Framed(), (std::vector<std::string>{"shoes"}));
    for (const auto& grad : detail->gradImages) ExpectColorNear(grad->color(), Green);
}

TEST_F(InitialShopDetailViewTest, ClosingTheScreenFromInsideTheNextTapOrATileTapIsSafe) {
    for (bool fromNext : {true, false}) {
        SCOPED_TRACE(fromNext ? "next" : "tile");
        ASSERT_NE(OpenDetail(TwoPosts()), nullptr);
        InitialShopDetailView* open = detail;
        // Disposes the view while its own tap is still being delivered, so whatever runs after the
        // notification meets a closed screen. The generic parameter lets one handler serve both
        // streams, the unit from next and the id from a tile.
        const auto close = [open](auto) { open->Dispose(); };
        if (fromNext) {
            open->NextObs().Subscribe(close).AddTo(subscriptions);
            Click(open->nextButton.Get());
        } else {
            open->OpenItemDetailObs().Subscribe(close).AddTo(subscriptions);
            Click(open->FindItem("hat")->btnMain.Get());
        }
        AfterClick();
        EXPECT_TRUE(open->Closed());
    }
}

}  // namespace
}  // namespace InitialTrialTesting
