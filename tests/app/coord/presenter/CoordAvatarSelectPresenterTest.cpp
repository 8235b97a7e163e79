/*
 * Opens the avatar chooser on the fixture's layers and checks its title, rows, reset switch and
 * closing. SetUp builds an AvatarInfoService whose picture callback waits for `release`, and hands
 * that service to the presenter under test. OpenMine awaits the presenter and returns the view or
 * null, RowIds reads the avatar ids off the view's cells, and OpenLists counts the lists on their
 * layer. The presenter holds a plain pointer to the service, so it has to be destroyed first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/avatar/AvatarInfo.h"
#include "app/avatar/AvatarInfoService.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/avatar/AvatarSelectListView.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/tasks/Tasks.h"
#include "framework/ui/LayoutGroup.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

namespace CoordAvatarSelectTesting {
namespace {

using namespace CoordPresenterTesting;
using Tamsine::UI::Avatar::AvatarSelectListView;

// The chooser over the fixture's layers and the user's avatars 41 and 42; their pictures render
// once `release` is set.
class ChooserTest : public CoordPresenterTest {
protected:
    void SetUp() override {
        CoordPresenterTest::SetUp();
        // Dressed, so that their pictures are rendered rather than the shared empty one.
        site.SetAvatars({{41, {Dress1}}, {42, {Dress1}}});
        // Stands in for the real rendering: the callback ignores what it is asked to draw, waits
        // until `release` is true or the token is cancelled, and then returns a blank 8 by 8
        // texture. Clearing `release` therefore holds an opening at the point where its rows load.
        service = std::make_unique<Tamsine::AvatarInfoService>(
            "chooser-test", site.avatars,
            [this](Tamsine::ThumbnailCreator&, const Tamsine::ThumbnailCreator::CreateParameter&,
                   Tamsine::ThumbnailCreator::ThumbnailType,
                   Engine::CancellationToken token) -> Engine::Task<Tamsine::ThumbnailCreator::TexturePtr> {
                auto waiting = Engine::Tasks::WaitUntil([this] { return release; }, token);
                co_await waiting;
                co_return Engine::Texture2D::Create(8, 8);
            });
        select = std::make_unique<Tamsine::Coord::CoordAvatarSelectPresenter>(
            Engine::Guid::NewGuid(), *layers, service.get(), &site.db->CoordPostSettingAccessor());
    }
    // Runs against the order of SetUp: the presenter goes before the service it points to, and
    // both go before the base class takes down the layers and the database they were given.
    void TearDown() override {
        select.reset();
        service->Dispose();
        service.reset();
        CoordPresenterTest::TearDown();
    }

    AvatarSelectListView* OpenMine(bool showReset) { return Await(select->OpenMyAvatarSelectView(showReset)); }
    // Walks the active cells until the index yields none. A cell without a record is skipped
    // rather than ending the walk, so unfilled rows do not hide later ones.
    std::vector<std::int64_t> RowIds(AvatarSelectListView* view) {
        std::vector<std::int64_t> ids;
        for (int i = 0;; ++i) {
            auto* cell = dynamic_cast<Tamsine::UI::Avatar::AvatarSelectListItem*>(view->LayoutGroup()->ActiveItem(i));
            if (!cell) break;
            if (cell->Record()) ids.push_back(cell->Record()->avatarId);
        }
        return ids;
    }
    // Gives each avatar the same dress, for the reason SetUp dresses the stored ones. The ids keep
    // their order, which the rows are then expected to follow.
    std::vector<Tamsine::AvatarInfoLoadParam> Given(std::vector<std::int64_t> ids) {
        std::vector<Tamsine::AvatarInfoLoadParam> params;
        for (std::int64_t id : ids) {
            pb::EquippedItem dress;
            dress.set_id(Dress1);
            dress.set_category(pb::DRESS);
            params.push_back({id, std::nullopt, {dress}});
        }
        return params;
    }
    std::size_t OpenLists() const {
        return layers->GetAll<AvatarSelectListView>(LayerType::Front, SubLayerType::AvatarSelectView).size();
    }

    bool release = true;
    std::unique_ptr<Tamsine::AvatarInfoService> service;
    std::unique_ptr<Tamsine::Coord::CoordAvatarSelectPresenter> select;
};

TEST_F(ChooserTest, TheOwnListIsTitledAndShowsTheResetSwitchWithTheStoredValue) {
    EXPECT_FALSE(select->GetCoordResetOption());
    AvatarSelectListView* view = OpenMine(true);
    ASSERT_NE(view, nullptr);
    Frames(0.5);
    EXPECT_EQ(view->titleText->text(), "GLIMMを選択");
    EXPECT_EQ(RowIds(view), (std::vector<std::int64_t>{41, 42}));
    ASSERT_TRUE(view->resetToggle);
    EXPECT_TRUE(view->resetToggle->gameObject()->activeInHierarchy());
    EXPECT_FALSE(view->resetToggle->isOn());
    view->Close(true);
    // The closing list needs time to go, because an opening is refused while another list is up.
    Frames(0.5);

    select->SaveCoordResetOption(true);
    EXPECT_TRUE(select->GetCoordResetOption());
    EXPECT_TRUE(site.db->CoordPostSettingAccessor().Get().ResetCoord);
    view = OpenMine(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->resetToggle->isOn());
    view->Close(true);
    Frames(0.5);
    // Without the switch asked for, the switch stays hidden.
    view = OpenMine(false);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->resetToggle->gameObject()->activeInHierarchy());
}

// A refused opening returns null and leaves the first list and its rows alone, whichever of the
// two methods opened it. Once that list has closed, the other kind opens and blocks in its turn.
TEST_F(ChooserTest, OneChooseAvatarListAtATimeWhateverItsKind) {
    AvatarSelectListView* first = OpenMine(false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Await(select->OpenAvatarSelectView(Given({41}))), nullptr);
    EXPECT_EQ(OpenMine(true), nullptr);
    EXPECT_EQ(OpenLists(), 1u);
    EXPECT_EQ(RowIds(first), (std::vector<std::int64_t>{41, 42}));
    first->Close(true);
    Frames(0.5);
    AvatarSelectListView* given = Await(select->OpenAvatarSelectView(Given({42, 41})));
    ASSERT_NE(given, nullptr);
    Frames(0.3);
    EXPECT_EQ(RowIds(given), (std::vector<std::int64_t>{42, 41}));
    EXPECT_EQ(OpenMine(false), nullptr);
}

TEST_F(ChooserTest, AnEmptyGivenListOpensTitledWithNoRows) {
    AvatarSelectListView* view = Await(select->OpenAvatarSelectView({}));
    ASSERT_NE(view, nullptr);
    Frames(0.3);
    EXPECT_EQ(view->titleText->text(), "GLIMMを選択");
    EXPECT_TRUE(RowIds(view).empty());
}

TEST_F(ChooserTest, AListClosedWhileItsRowsLoadYieldsNothing) {
    release = false;
    auto opening = select->OpenMyAvatarSelectView(false);
    // The list reaches its layer before its rows are loaded, which gives the test a moment to
    // close it while the opening is still pending. Only then is `release` set, so the opening
    // resumes with its view already closed.
    ASSERT_TRUE(session->RunUntil([&] { return OpenLists() == 1u; }));
    layers->GetFirst<AvatarSelectListView>(LayerType::Front, SubLayerType::AvatarSelectView)->Close(true);
    release = true;
    EXPECT_EQ(Await(std::move(opening)), nullptr);
    Frames(0.5);
    EXPECT_EQ(OpenLists(), 0u);
    // The next open works.
    EXPECT_NE(OpenMine(false), nullptr);
}

TEST_F(ChooserTest, ACurtainTapIsHeardAndDisposingClosesTheOpenList) {
    int closes = 0;
    auto heardCloses = select->CloseObservable().Subscribe([&](const Engine::Rx::Unit&) { ++closes; });
    AvatarSelectListView* view = OpenMine(false);
    ASSERT_NE(view, nullptr);
    Frames(0.3);
    // One back action must be reported exactly once. The presenter stays usable after it, as the
    // next opening shows, whereas after Dispose an opening returns null.
    view->OnBackInternal(true);
    Frames(0.5);
    EXPECT_EQ(closes, 1);
    view = OpenMine(false);
    ASSERT_NE(view, nullptr);
    select->Dispose();
    Frames(0.5);
    EXPECT_EQ(OpenLists(), 0u);
    EXPECT_EQ(OpenMine(false), nullptr);
    heardCloses.Dispose();
}

}  // namespace
}  // namespace CoordAvatarSelectTesting
