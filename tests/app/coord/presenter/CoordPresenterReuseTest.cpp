// Rebuilding the editor's picture from an outfit, the suggestion panel and the past-posts panel
// with its bookmarks, over the real outfit model and the editor's views.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/coord/model/AIData.h"
#include "app/coord/model/CoordLogModel.h"
#include "app/coord/model/RecreateItemInfo.h"
#include "app/post/PostThumbInfo.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::CoordRecreateAvatarParam;
using Tamsine::Coord::CoordRecreateRoomParam;
using Tamsine::Coord::FaceParam;
using Tamsine::Coord::RecreateItemInfo;

constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Acc1 = "C00001-A-001-acc01";
constexpr const char* Top1 = "R00001-S-001-top01";
constexpr const char* Bottom1 = "R00001-S-001-bottom01";
// Compared as a whole string by ShortToasts, so this text must match the shown toast character for
// character. After a change of wording the checks for a count of 0 would still pass while proving
// nothing; only those expecting 1 would fail.
constexpr const char* ShortToast = "所持数が足りないアイテムはコーデに反映できませんでした";

std::vector<RecreateItemInfo> Items(std::initializer_list<const char*> ids) {
    std::vector<RecreateItemInfo> infos;
    for (const char* id : ids) infos.emplace_back(id, false);
    return infos;
}

// The offset is what the dressing order is tested with: a lower offset is dressed first. Calls
// that leave it out get 0, so several avatars built that way tie and keep the order they are
// listed in.
ClientAvatarPosition At(float x, float y, float scale, std::int32_t offset = 0) {
    ClientAvatarPosition position;
    position.X = x;
    position.Y = y;
    position.Scale = scale;
    position.Offset = offset;
    return position;
}

// Describes one avatar for a rebuild. The outfit is taken by value and moved on, so a caller with
// a list of its own can move it in, as the table-driven test does.
CoordRecreateAvatarParam Mine(std::int64_t id, std::vector<RecreateItemInfo> items, ClientAvatarPosition at = {},
                              bool isShow = true) {
    return CoordRecreateAvatarParam(id, isShow, true, std::move(items), at, std::nullopt);
}

class RebuildTest : public CoordPresenterTest {
protected:
    // The editor on avatar 41 (42 hidden), in a solo post unless a test builds another model.
    void OpenEditor() {
        // Saved before Open so that the editor starts from this draft with both avatars in it.
        SaveTwoAvatarDraft(false);
        // A fatal assertion inside a helper returns from the helper only, so after a failed Open
        // the calling test still runs its next lines.
        ASSERT_TRUE(Open(NewPostType::Avatar));
        Frames(0.3);
        // Drops whatever was heard while opening, so a test counts only the codes its own steps
        // cause.
        heard.clear();
    }
    void Rebuild(std::vector<CoordRecreateAvatarParam> avatars, std::vector<RecreateItemInfo> room = {},
                 UiEvent uiEvent = UiEvent::None, bool isCustom = false) {
        // isCustom sets two arguments together: true gives AvatarOrRoom and a customising rebuild,
        // false gives Deco and a plain one. Tests therefore can't ask for a mix of the two through
        // this helper.
        Await(presenter->RecreatePost(uiEvent, isCustom ? EditMode::AvatarOrRoom : EditMode::Deco, isCustom,
                                      std::move(avatars), CoordRecreateRoomParam(std::move(room))));
        // Kept short on purpose of the toast counts: a toast raised by the rebuild is still listed
        // after 0.2, whereas the tests run 4 to be rid of it.
        Frames(0.2);
    }
    // Looks the avatar up without a null check, so the id has to be one the model holds, here 41
    // or 42.
    Tamsine::Avatar* Body(std::int64_t id) { return model->Avatar().GetAvatar(id)->Avatar(); }
    // Asks the model for the outfit rather than the drawn body, so it answers for a hidden avatar
    // as well.
    bool Wears(std::int64_t id, const std::string& itemId) {
        for (const auto& item : model->GetFashionItemsFromAvatar(id))
            if (item.id() == itemId) return true;
        return false;
    }
    int ShortToasts() const {
        const auto texts = Toasts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), std::string(ShortToast)));
    }
};

TEST_F(RebuildTest, TheRouterIsCalledOnceWithTheStepAndNotForNone) {
    OpenEditor();
    // None is the control case: with it neither code may be heard. With MenuConfirm the expected
    // counts are 1 for MenuConfirm and 0 for MenuCustomAvatar, so a router called with the wrong
    // step fails as surely as one called twice.
    for (UiEvent step : {UiEvent::None, UiEvent::MenuCustomAvatar, UiEvent::MenuConfirm}) {
        heard.clear();
        Rebuild({Mine(41, Items({Dress1}))}, {}, step, step == UiEvent::MenuCustomAvatar);
        const auto codes = HeardCodes();
        for (UiEvent code : {UiEvent::MenuCustomAvatar, UiEvent::MenuConfirm})
            EXPECT_EQ(std::count(codes.begin(), codes.end(), code), code == step ? 1 : 0)
                << Engine::Enums::ToString(step) << " heard " << Engine::Enums::ToString(code);
        EXPECT_FALSE(layers->ExistLoading()) << Engine::Enums::ToString(step);
        EXPECT_EQ(model->CurrentPostType(), NewPostType::Avatar);
        // Run after each step, so that a confirm layer opened by one does not stand over the next
        // round.
        presenter->FinishPresenter().CloseConfirmLayer();
        Frames(0.5);
    }
}

// One dress owned once for two avatars: the avatar at offset 0 is dressed first and gets it,
// whatever order the description lists them in; the other gets a replacement and one toast shows.
TEST_F(RebuildTest, AvatarsAreDressedByOffsetAndAShortDressToastsOnce) {
    // Older than Dress1, so that no start outfit or replacement takes it.
    site.Own({{Dress1, 10, 10}, {Dress2, 1, 5}, {Hair1, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5}});
    OpenEditor();
    // Guards the checks below: had either avatar worn the single Dress2 from the start, who wears
    // it afterwards would say nothing about the dressing order.
    ASSERT_FALSE(Wears(41, Dress2) || Wears(42, Dress2));
    // Avatar 42 is listed first but has offset 2000, and 41 is listed second with offset 0.
    // Dressing in list order would hand the dress to 42, so the two expectations below tell the
    // orders apart.
    Rebuild({Mine(42, Items({Dress2}), At(100, 0, 1, 2000)), Mine(41, Items({Dress2}), At(-100, 0, 1, 0))});
    EXPECT_TRUE(Wears(41, Dress2));
    EXPECT_FALSE(Wears(42, Dress2));
    EXPECT_EQ(ShortToasts(), 1);
    // The last shown avatar of the table is the current one.
    EXPECT_EQ(model->Avatar().CurrentMyAvatarData()->AvatarId, model->Avatar().LastShowAvatar()->AvatarId);

    // Equal offsets keep the given order: 42 first this time, once neither wears the dress.
    Frames(4);
    // Moves both avatars into Dress1, of which ten are owned, so the one Dress2 is free again and
    // neither avatar holds it when the tie is tried.
    Rebuild({Mine(41, Items({Dress1}), At(0, 0, 1, 0)), Mine(42, Items({Dress1}), At(0, 0, 1, 2000))});
    ASSERT_FALSE(Wears(41, Dress2) || Wears(42, Dress2));
    // Both offsets are 0 and the higher id comes first, so a sort that broke ties by id, or did
    // not keep equal elements in order, could give the dress to 41 instead.
    Rebuild({Mine(42, Items({Dress2}), At(100, 0, 1, 0)), Mine(41, Items({Dress2}), At(-100, 0, 1, 0))});
    EXPECT_TRUE(Wears(42, Dress2));
    EXPECT_FALSE(Wears(41, Dress2));
}

TEST_F(RebuildTest, OnlyALackingNonAccessoryShowsTheToast) {
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> outfits;  // one per avatar of mine
        int toasts;
    };
    // Dress2 and the accessory are not owned at all.
    const std::vector<Case> cases{
        {"nothing short", {{Dress1, Hair1}}, 0},
        {"an accessory short", {{Dress1, Acc1}}, 0},
        {"a dress short on two avatars", {{Dress2}, {Dress2}}, 1},
    };
    // The editor is opened once and shared, so each case starts from the outfits the case before
    // it left behind.
    OpenEditor();
    for (const Case& c : cases) {
        // Gives the toast of an earlier case time to go; the assertion after it makes sure that
        // the count taken later belongs to this case alone.
        Frames(4);
        ASSERT_EQ(ShortToasts(), 0) << c.name;
        std::vector<CoordRecreateAvatarParam> avatars;
        std::int64_t id = 41;
        for (const auto& outfit : c.outfits) {
            std::vector<RecreateItemInfo> items;
            for (const char* item : outfit) items.emplace_back(item, false);
            // Spreads the avatars by id: 41 gets offset 0 and 42 gets 2000, which keeps the
            // dressing order the same as the listed order.
            avatars.push_back(Mine(id, std::move(items), At(0, 0, 1, static_cast<std::int32_t>(id - 41) * 2000)));
            ++id;
        }
        // In the last case both avatars lack the dress, yet one toast is expected: it is raised
        // per rebuild, not per avatar or item.
        Rebuild(std::move(avatars));
        EXPECT_EQ(ShortToasts(), c.toasts) << c.name;
        // The name is a plain char pointer, so it is compared through std::string to compare the
        // text and not the address. This case also shows that a lacking accessory is left off
        // silently while the rest of the outfit is still put on.
        if (c.name == std::string("an accessory short")) {
            EXPECT_FALSE(Wears(41, Acc1));
            EXPECT_TRUE(Wears(41, Dress1));
        }
    }
}

TEST_F(RebuildTest, ASoloEditTakesTheRoomsTopAndBottomOffAndAMashUpKeepsThem) {
    site.Own({{Dress1, 1, 10}, {Hair1, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5}, {Top1, 1, 5}, {Bottom1, 1, 5}});
    // The solo pass has to come first, because the fixture's default model is used only until the
    // mash-up pass replaces makeModel.
    for (bool mashUp : {false, true}) {
        if (mashUp) {
            // Restarts the fixture by hand within one test. The ownership and makeModel are set
            // after SetUp and before OpenEditor, so that the second editor is built from them; the
            // framework's own final TearDown then pairs with this SetUp.
            TearDown();
            SetUp();
            site.Own({{Dress1, 1, 10}, {Hair1, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5}, {Top1, 1, 5}, {Bottom1, 1, 5}});
            makeModel = [this] {
                auto built = site.Build(siteMode);
                Tamsine::Coord::Define::CoordSceneParam param;
                param.info = std::make_shared<Tamsine::Post::PostThumbInfo>();
                // The source avatar's place, x 120 and scale 0.8, differs from the described x 50
                // and scale 1.5 in both values, so the checks below show which of the two was
                // used.
                param.info->postThumbAvatarInfos.emplace_back(std::vector<Tamsine::Coord::ClientEquippedItem>{},
                                                              At(120, -40, 0.8f), 7, "seven");
                built->LoadMashUp(param);
                return built;
            };
        }
        OpenEditor();
        Await(model->AttachRoomItem(Top1, false, true));
        Await(model->AttachRoomItem(Bottom1, false, true));
        // Without this the solo pass would succeed even if the top had never been attached, since
        // it expects an empty list at the end.
        ASSERT_EQ(model->GetAttachRoomItemId(pb::TOP), std::vector<std::string>{Top1});
        Rebuild({Mine(41, Items({Dress1}), At(50, 60, 1.5f))});
        // Solo expects the list to be empty (true == !false) and mash-up expects it to be filled
        // (false == !true). The rebuild itself describes no room items in either pass.
        EXPECT_EQ(model->GetAttachRoomItemId(pb::TOP).empty(), !mashUp) << "mash-up " << mashUp;
        EXPECT_EQ(model->GetAttachRoomItemId(pb::BOTTOM).empty(), !mashUp) << "mash-up " << mashUp;
        // A mash-up stands my avatar where the source's first avatar stands, not where described.
        Tamsine::Avatar* body = Body(41);
        EXPECT_FLOAT_EQ(body->GetPosition().x, mashUp ? 120 : 50);
        EXPECT_FLOAT_EQ(body->GetScale(), mashUp ? 0.8f : 1.5f);
        EXPECT_TRUE(model->SetInitialAvatarPosition);
    }
}

TEST_F(RebuildTest, CustomisingStartsAtTheInitialPlaceWhileTheDraftKeepsTheDescribedOne) {
    OpenEditor();
    // The described place is off the initial one in x, y and scale, so the body and the draft can
    // be told apart on each value checked.
    Rebuild({Mine(41, Items({Dress1}), At(50, 60, 1.5f))}, {}, UiEvent::None, true);
    Tamsine::Avatar* body = Body(41);
    EXPECT_FLOAT_EQ(body->GetLocalPosition().x, 0);
    EXPECT_FLOAT_EQ(body->GetLocalPosition().y, 0);
    EXPECT_FLOAT_EQ(body->GetScale(), 1);
    const auto draft = site.db->PostTempDraftAccessor().GetOrDefault(0);
    ASSERT_TRUE(draft.has_value());
    const auto mover = std::find_if(draft->AvatarMoverUnitList.begin(), draft->AvatarMoverUnitList.end(),
                                    [](const auto& unit) { return unit.AvatarId == 41; });
    ASSERT_NE(mover, draft->AvatarMoverUnitList.end());
    EXPECT_FLOAT_EQ(mover->AvatarScale, 1.5f);
    // Only compared with 0, the initial x: enough to show that the draft did not take the body's
    // reset place, without tying the test to the exact number stored.
    EXPECT_NE(mover->AvatarPos.x, 0.0f);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::AvatarOrRoom);
}

// The page's stored filter, not the one selected since, is selected again: an empty id selects
// none; a filter whose material the content lacks is still selected and the rebuild goes on.
TEST_F(RebuildTest, ThePagesStoredFilterIsSelectedAgain) {
    assetHandler = &session->asset();
    OpenEditor();
    // Changed in the model but not saved to the draft, so the rebuild is expected to throw both
    // values away and return to the empty id and no blur.
    model->FilterModel().SetSelectedFilterId(std::string("stale"));
    model->FilterModel().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    Rebuild({Mine(41, Items({Dress1}))});
    EXPECT_EQ(model->FilterModel().SelectedFilterId().Value(), "");
    EXPECT_EQ(model->FilterModel().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_NONE);

    model->FilterModel().SetSelectedFilterId(std::string("nosuchfilter"));
    model->FilterModel().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    // Saves the unknown filter with the front blur as the page's stored choice. The selection is
    // cleared right after, so finding both values again can only come from what was stored, not
    // from what was left selected.
    model->SavePostFilterTempDraftData();
    model->FilterModel().SetSelectedFilterId(std::string(""));
    model->FilterModel().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_NONE);
    Rebuild({Mine(41, Items({Dress1}))}, {}, UiEvent::MenuConfirm);
    EXPECT_EQ(model->FilterModel().SelectedFilterId().Value(), "nosuchfilter");
    EXPECT_EQ(model->FilterModel().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    EXPECT_FALSE(layers->ExistLoading());
    const auto codes = HeardCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), UiEvent::MenuConfirm), 1);
}

TEST_F(RebuildTest, ThePresenterGoingDuringARebuildEndsItQuietly) {
    OpenEditor();
    // The task is held and not awaited, so that the presenter can be destroyed while the rebuild
    // is under way.
    auto rebuilding = presenter->RecreatePost(UiEvent::MenuConfirm, EditMode::Deco, false,
                                              {Mine(41, Items({Dress1})), Mine(42, Items({Dress1}))},
                                              CoordRecreateRoomParam(Items({Space1})));
    presenter.reset();
    ASSERT_TRUE(session->RunUntil([&] { return rebuilding.IsCompleted(); }));
    // Reading the result would rethrow an exception that ended the task, so completion alone is
    // not enough to call the ending quiet.
    EXPECT_NO_THROW(rebuilding.Result());
    EXPECT_FALSE(layers->ExistLoading());
}

}  // namespace
}  // namespace CoordPresenterTesting

namespace CoordPresenterTesting {
namespace {

class SuggestionPanelTest : public RebuildTest {
protected:
    void OpenWithPanel() {
        OpenEditor();
        // Set before the panel is opened, because opening already asks for the pictures. This
        // renderer answers at once with a small texture, so WaitReuse can finish without outside
        // help.
        model->SetAIRenderer([](const Tamsine::Coord::AIData&, Engine::CancellationToken)
                                 -> Engine::Task<Tamsine::Coord::Model::TexturePtr> {
            co_return Engine::Texture2D::Create(8, 8);
        });
        Route(UiEvent::MenuAI, true);
        Frames(0.3);
        Await(presenter->WaitReuse());
    }
    // Counts the panels on the layer itself, since the presenter's single pointer would not reveal
    // a second one left there.
    std::size_t Panels() const {
        return layers->GetAll<Tamsine::UI::CoordAI>(LayerType::Front, SubLayerType::CoordAI).size();
    }
};

TEST_F(SuggestionPanelTest, OpeningTwiceKeepsOnePanelAndLoadsTwice) {
    OpenWithPanel();
    Tamsine::UI::CoordAI* panel = presenter->CoordAIView();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CallCount("Reload"), 1);
    EXPECT_EQ(panel->FrameSlot(), 0);
    EXPECT_EQ(model->CurrentEditMode(), EditMode::Choice);
    // The second opening must reuse the panel: the pointer stays the same and Reload goes from 1
    // to 2, where a new panel would start its own count.
    Route(UiEvent::MenuAI, true);
    Frames(0.3);
    Await(presenter->WaitReuse());
    EXPECT_EQ(Panels(), 1u);
    EXPECT_EQ(presenter->CoordAIView(), panel);
    EXPECT_EQ(panel->CallCount("Reload"), 2);
}

TEST_F(SuggestionPanelTest, AReloadKeepsTheSlotAndDoesNothingWithoutAPanel) {
    OpenWithPanel();
    Tamsine::UI::CoordAI* panel = presenter->CoordAIView();
    ASSERT_NE(panel, nullptr);
    // Picks a slot other than the opening one, 0, so that a reload which reset the selection would
    // be noticed.
    panel->PressSlot(2);
    panel->PressReload();
    Await(presenter->WaitReuse());
    EXPECT_EQ(panel->CallCount("ShowLoading"), 1);
    EXPECT_EQ(panel->CallCount("Reload"), 2);
    EXPECT_EQ(panel->SelectedIndex(), 2);
    EXPECT_EQ(model->AIModel().LastSelectIndex(), 2);

    presenter->CloseAILayer();
    Frames(0.5);
    // Called on the presenter directly, as there is no panel left whose button could be pressed.
    // The last index stays 2, so neither closing nor this reload resets it, and no panel is
    // brought back.
    presenter->OnAIReload();
    Await(presenter->WaitReuse());
    EXPECT_EQ(model->AIModel().LastSelectIndex(), 2);
    EXPECT_EQ(Panels(), 0u);
}

// A draw answered after its panel closed is dropped: the presenter going or the panel closing
// while the draw runs leaves nothing behind.
TEST_F(SuggestionPanelTest, ADrawAnsweredAfterThePanelClosedIsDropped) {
    OpenEditor();
    bool release = false;
    // Holds each draw until the test sets release. The flag is captured by reference and read
    // again while waiting, so it has to outlive the draws; the test waits for them before it
    // returns.
    model->SetAIRenderer([&release](const Tamsine::Coord::AIData&, Engine::CancellationToken)
                             -> Engine::Task<Tamsine::Coord::Model::TexturePtr> {
        auto waiting = Engine::Tasks::WaitUntil([&release] { return release; });
        co_await waiting;
        co_return Engine::Texture2D::Create(8, 8);
    });
    Route(UiEvent::MenuAI, true);
    // Only frames are run here, with no WaitReuse as in OpenWithPanel: the draw can't end before
    // release is set, so waiting for it now would not finish.
    Frames(0.3);
    Tamsine::UI::CoordAI* panel = presenter->CoordAIView();
    ASSERT_NE(panel, nullptr);
    // Closing comes before the release, which makes the answer arrive with no panel to receive it.
    // The pointer taken above is not used from here on.
    presenter->CloseAILayer();
    release = true;
    Await(presenter->WaitReuse());
    Frames(0.5);
    EXPECT_EQ(Panels(), 0u);
    EXPECT_FALSE(layers->ExistLoading());
}

}  // namespace
}  // namespace CoordPresenterTesting
