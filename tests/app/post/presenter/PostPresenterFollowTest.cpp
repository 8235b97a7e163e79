/*
 * Presses the buttons of an opened viewer, steps the test clock, then checks which sheets or
 * pickers stand open and how many calls the local server has counted. The follow tests first
 * record a relation for the owner "other", since that relation decides between following, asking
 * and doing nothing. The sort test plays the header's owner, which holds the sort index and hears
 * of picks through an observable. The last test reads the sheet's texts back from a picture. Call
 * counts run over a whole test, so later expectations build on earlier ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PostPresenterFixture.h"
#include "app/ui/layer/BottomDialogLayer.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/FollowButton.h"
#include "app/ui/popup/SortSelectView.h"
#include "app/ui/control/ExToggle.h"
#include "engine/rx/ReactiveProperty.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace PostPresenterTesting {
namespace {

using Presenter = Tamsine::Post::PostPresenter;
using Sheet = Tamsine::UI::BottomDialogLayer;

class PostPresenterFollowTest : public PostPresenterFixture {
protected:
    static constexpr const char* Follow = "/pb.SocialService/Follow";
    static constexpr const char* Unfollow = "/pb.SocialService/Unfollow";

    // The owner "other" as the signed-in user's relations know it.
    void Relate(pb::FollowRelation::Enum relation) {
        // Both directions get the same value, so the outcome does not hang on which of the two the
        // presenter looks up.
        follows.AddFollowingInfo("other", relation);
        follows.AddFollowedInfo("other", relation);
    }
    // Closed sheets can still hang in the hierarchy, so they are filtered out here. The pointers
    // are raw: fetch the list again after advancing frames instead of keeping it.
    std::vector<Sheet*> OpenSheets() const {
        std::vector<Sheet*> open;
        for (Sheet* sheet : canvasRoot->GetComponentsInChildren<Sheet>())
            if (!sheet->Closed()) open.push_back(sheet);
        return open;
    }
    static void Press(Engine::Button* button) {
        // The flag is static and so shared by the buttons; clearing it keeps a value left by an
        // earlier press from reaching this click.
        Tamsine::UI::ExButton::SetAnyProcess(false);
        UiKitTest::Click(button);
    }
};

TEST_F(PostPresenterFollowTest, FollowingHappensAtOnceAndUnfollowingAsksThroughTheBottomSheet) {
    OpenOn(3, 10);
    // Unknown to the relations: nothing.
    presenter->OnFollow({"stranger", "Who"});
    // A check that nothing opens needs a few frames first, or a sheet on its way would go
    // unnoticed.
    clock.AdvanceFrames(5);
    EXPECT_TRUE(OpenSheets().empty());

    // Not followed: the owner's follow button of the shown post follows at once.
    Relate(pb::FollowRelation::NO_RELATION);
    Tamsine::UI::PostRelationGroupItem* cell = View()->GetCurrentGroupItem();
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->followOwnerButton);
    Press(cell->followOwnerButton->button);
    Settle();
    clock.AdvanceFrames(5);
    EXPECT_TRUE(OpenSheets().empty());
    EXPECT_EQ(CallsOf(Follow), 1u);
    EXPECT_EQ(CallsOf(Unfollow), 0u);

    struct Case {
        const char* name;
        pb::FollowRelation::Enum relation;
        const char* message;
    } cases[] = {{"following", pb::FollowRelation::FOLLOWING, Presenter::FollowingText},
                 {"mutual", pb::FollowRelation::FRIEND, Presenter::MutualFollowText}};
    // Runs along with the server's count: 0 before the first confirm, 1 after it and through the
    // second question, 2 at the end.
    std::size_t unfollows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, so the second case does not depend on what the first unfollow
        // left behind.
        Relate(c.relation);
        presenter->OnFollow({"other", "Rina"});
        clock.AdvanceFrames(10);
        auto sheets = OpenSheets();
        ASSERT_EQ(sheets.size(), 1u);
        Sheet* sheet = sheets[0];
        EXPECT_EQ(sheet->titleText->text(), "Rina");
        EXPECT_EQ(sheet->messageText->text(), c.message);
        EXPECT_EQ(sheet->confirmButtonText->text(), Presenter::UnfollowButtonText);
        // Gives a request sent too early the time to reach the server and be counted.
        Settle();
        EXPECT_EQ(CallsOf(Unfollow), unfollows) << "nothing is sent before the confirm";
        Press(sheet->confirmButton.Get());
        Settle();
        clock.AdvanceFrames(20);
        EXPECT_EQ(CallsOf(Unfollow), ++unfollows);
        EXPECT_TRUE(OpenSheets().empty());
    }
    // Still the one call from the button press at the start: neither sheet led to a follow.
    EXPECT_EQ(CallsOf(Follow), 1u);
}

TEST_F(PostPresenterFollowTest, ASheetOutlivingThePresenterConfirmsNothing) {
    OpenOn(3, 10);
    Relate(pb::FollowRelation::FOLLOWING);
    presenter->OnFollow({"other", "Rina"});
    clock.AdvanceFrames(10);
    auto sheets = OpenSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // The sheet may be destroyed along with the presenter. The reference then yields null, where a
    // raw pointer would dangle.
    Engine::ObjectRef<Sheet> sheet(sheets[0]);
    presenter.reset();
    clock.AdvanceFrames(5);
    // Both outcomes pass: the sheet is gone, or it is still there and its confirm button sends
    // nothing.
    if (Sheet* still = sheet.Get()) Press(still->confirmButton.Get());
    Settle();
    EXPECT_EQ(CallsOf(Unfollow), 0u);
}

TEST_F(PostPresenterFollowTest, TheHeadersSortPickerPublishesThePickAndCloses) {
    OpenOn(3, 10);
    Engine::Rx::ReactiveProperty<std::int32_t> sortIndex{0};
    std::vector<std::int32_t> picks;
    auto subscription = presenter->SortChangeObservable().Subscribe([&](std::int32_t i) { picks.push_back(i); });
    presenter->SetupHeader(false, "新着コーデ", "", sortIndex, {"新着順", "人気順", "いいね順"});
    const auto pickers = [this] {
        std::vector<Tamsine::UI::SortSelectView*> open;
        for (auto* picker : canvasRoot->GetComponentsInChildren<Tamsine::UI::SortSelectView>())
            if (!picker->Closed()) open.push_back(picker);
        return open;
    };
    // Changed only after SetupHeader saw 0, so the picker can open on entry 1 only by reading the
    // property when the button is pressed.
    sortIndex.SetValue(1);
    Press(View()->header->sortButton.Get());
    clock.AdvanceFrames(15);
    ASSERT_EQ(pickers().size(), 1u);
    Tamsine::UI::SortSelectView* picker = pickers()[0];
    ASSERT_EQ(picker->Toggles().size(), 3u);
    EXPECT_TRUE(picker->Toggles()[1]->isOn()) << "the picker opens on the owner's current sort";

    // A second press while it is open opens no second picker.
    Press(View()->header->sortButton.Get());
    clock.AdvanceFrames(15);
    EXPECT_EQ(pickers().size(), 1u);

    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    picker->Toggles()[2]->OnPointerClick(data);
    clock.AdvanceFrames(30);
    // Exactly one entry: the pick is published once, and opening the picker on entry 1 published
    // nothing.
    EXPECT_EQ(picks, (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(pickers().empty());
    EXPECT_EQ(CallsOf("/pb.PostService/GetNewPostList"), 1u) << "the owner reloads, not the presenter";

    // A sort index naming no entry opens nothing.
    sortIndex.SetValue(7);
    Press(View()->header->sortButton.Get());
    clock.AdvanceFrames(15);
    EXPECT_TRUE(pickers().empty());
    EXPECT_EQ(picks.size(), 1u);
    // The callback writes to a local vector while the presenter lives on in the fixture, so the
    // subscription has to end before the body returns.
    subscription.Dispose();
}

// The sheet drawn headless, its texts read back.
class PostPresenterSheetPictureTest : public PostPresenterFollowTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from here, before the base fixture is set up.
        if (!ScreenText::Available()) GTEST_SKIP() << "tesseract with Japanese data is not installed";
        PostPresenterFollowTest::SetUp();
        pictures.emplace();
    }
    void TearDown() override {
        // TearDown runs even after a skip. Empty pictures mean the base SetUp never ran, so there
        // is nothing to take down; otherwise the order of SetUp is reversed.
        if (!pictures) return;
        pictures.reset();
        PostPresenterFollowTest::TearDown();
    }
    std::optional<ScreenText::NativeTextPictures> pictures;
};

TEST_F(PostPresenterSheetPictureTest, TheUnfollowSheetShowsTheOwnerTheRelationAndTheButton) {
    OpenOn(2, 10);
    Relate(pb::FollowRelation::FRIEND);
    presenter->OnFollow({"other", "Rina"});
    // Far more frames than the other tests use, so that the picture shows the sheet at rest and
    // not on its way in.
    clock.AdvanceFrames(60);
    ASSERT_EQ(OpenSheets().size(), 1u);
    const auto file = ScreenText::NativeTextPictures::Shot("post_presenter_unfollow_sheet");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(ScreenText::Shows(file, {"Rina", Presenter::MutualFollowText, Presenter::UnfollowButtonText}));
}

}  // namespace
}  // namespace PostPresenterTesting
