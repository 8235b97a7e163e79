// The finish presenter's filter and blur panel over the editor, the real outfit model, the finish
// screen and the picture camera, under the test clock: one panel over the finish screen with the
// stored choice and tab, the choices stored in the working draft, and the filter thumbnails drawn
// from the plain picture through each filter's material.

#include "app/ui/coord/CoordFilter.h"
#include "app/ui/coord/CoordFilterContent.h"
#include "app/ui/coord/CoordFilterItem.h"
#include "app/ui/widget/ExRawImage.h"
#include "engine/core/Color32.h"
#include "localserver/content/AvatarContentGenerator.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"

namespace CoordPresenterTesting {
namespace {

using Tamsine::Coord::CoordFinishPresenter;
using Tamsine::UI::CoordFilter;
using TabType = Tamsine::UI::ICoordFilter::TabType;
using Texture = std::shared_ptr<Engine::Texture2D>;

constexpr const char* Warm = LocalServer::Content::AvatarContentGenerator::WarmFilterId;

class CoordFinishFilterTest : public CoordPresenterTest {
protected:
    void SetUp() override {
        CoordPresenterTest::SetUp();
        // The content's one colour filter, owned.
        site.master.Add(Warm, pb::POST_FILTER);
        site.Own({{Warm, 1, 20}});
        assetHandler = &session->asset();
    }
    // The editor on the finish screen with the user's avatar 41 shown.
    void OpenFinish() {
        SaveTwoAvatarDraft(false);
        ASSERT_TRUE(Open(NewPostType::Avatar));
        Route(UiEvent::MenuConfirm);
        Frames(0.3);
        ASSERT_NE(Screen(), nullptr);
    }
    CoordFinishPresenter& Finish() { return presenter->FinishPresenter(); }
    Tamsine::UI::CoordConfirm* Screen() { return Finish().CoordConfirm(); }
    Tamsine::Coord::Filter::CoordFilterModel& Filters() { return model->FilterModel(); }
    std::size_t Panels() {
        return layers->GetAll<CoordFilter>(LayerType::Middle, SubLayerType::CoordFilter).size();
    }
    // The finish screen's filter button; the panel, once it is there.
    CoordFilter* OpenPanel() {
        Await(Finish().OnUiEvent(UiEvent::Filter, false));
        for (int i = 0; i < 30 && !Finish().CoordFilterView(); ++i) clock.Advance();
        return Finish().CoordFilterView();
    }
    void ClosePanel() {
        if (CoordFilter* panel = Finish().CoordFilterView()) panel->Close(false);
        Frames(0.5);
    }
    Texture Render(const std::string& filterId) {
        const CoordFinishPresenter::FilterThumbnailRenderer& renderer = Finish().LastFilterThumbnailRenderer();
        EXPECT_TRUE(renderer) << "no renderer handed over";
        return renderer ? Await(renderer(filterId)) : nullptr;
    }
    static int Opaque(const Engine::Texture2D& picture) {
        int count = 0;
        for (const Engine::Color32& pixel : picture.GetPixels32()) count += pixel.a > 0;
        return count;
    }
    std::pair<pb::BlurOption_BlurTypeEnum, std::string> Stored() const {
        const auto [blur, filter] = model->GetPostFilterTempDraftData();
        return {blur.BlurType(), filter.FilterId()};
    }
};

// ---- opening and closing

TEST_F(CoordFinishFilterTest, OnePanelOpensOverTheFinishScreenWithTheStoredChoiceAndHidesItsControls) {
    OpenFinish();
    Filters().SetSelectedFilterId(std::string(Warm));
    Filters().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
    // Twice in one frame and once more when it is open: one panel, set up once.
    Finish().OnUiEvent(UiEvent::Filter, false).Forget();
    CoordFilter* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    OpenPanel();
    Frames(0.3);
    EXPECT_EQ(Panels(), 1u);
    EXPECT_EQ(panel->CallCount("Setup"), 1);
    EXPECT_EQ(panel->LastCall("Setup"), "Setup(2, 3)") << "オリジナル and the warm filter; three blurs";
    EXPECT_EQ(panel->LastCall("SetDefaultSelectedFilter"),
              std::string("SetDefaultSelectedFilter(") + Warm + ", BackBlur)");
    EXPECT_FALSE(Screen()->header->activeSelf()) << "the screen's controls hide under the panel";
    EXPECT_EQ(Screen()->CallCount("UiHideScopeEnd"), 0);

    ClosePanel();
    EXPECT_EQ(Finish().CoordFilterView(), nullptr);
    EXPECT_TRUE(Screen()->header->activeSelf()) << "the controls come back once the panel closes";
    EXPECT_EQ(Screen()->CallCount("UiHideScopeEnd"), 1);
    // It opens again afterwards.
    EXPECT_NE(OpenPanel(), nullptr);
}

TEST_F(CoordFinishFilterTest, NoPanelOpensWithoutTheFinishScreenAndItGoesWithTheScreen) {
    SaveTwoAvatarDraft(false);
    ASSERT_TRUE(Open(NewPostType::Avatar));
    EXPECT_EQ(OpenPanel(), nullptr);
    EXPECT_EQ(Panels(), 0u);

    Route(UiEvent::MenuConfirm);
    Frames(0.3);
    ASSERT_NE(OpenPanel(), nullptr);
    Finish().CloseConfirmLayer();
    Frames(0.5);
    EXPECT_EQ(Finish().CoordFilterView(), nullptr);
    EXPECT_EQ(Panels(), 0u);
}

// The stored tab comes back two frames after the opening, and only the panel's later changes are
// stored: its first value (the Filter tab it starts on) must not overwrite the stored Blur.
TEST_F(CoordFinishFilterTest, TheStoredTabComesBackTwoFramesLaterAndLaterTabChangesAreStored) {
    OpenFinish();
    Filters().SetCurrentTabType(TabType::Blur);
    Await(Finish().OnUiEvent(UiEvent::Filter, false));
    CoordFilter* panel = nullptr;
    for (int i = 0; i < 30 && !(panel = Finish().CoordFilterView()); ++i) clock.Advance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CallCount("ChangeTab"), 0) << "not at once";
    EXPECT_EQ(Filters().CurrentTabType(), TabType::Blur);
    Frames(0.1);
    EXPECT_EQ(panel->LastCall("ChangeTab"), "ChangeTab(Blur)");
    EXPECT_EQ(panel->CallCount("ChangeTab"), 1);

    panel->PressTab(TabType::Filter);
    EXPECT_EQ(Filters().CurrentTabType(), TabType::Filter);
    panel->PressTab(TabType::Blur);
    EXPECT_EQ(Filters().CurrentTabType(), TabType::Blur);
}

TEST_F(CoordFinishFilterTest, APanelClosedBeforeTwoFramesGetsNoTab) {
    OpenFinish();
    Filters().SetCurrentTabType(TabType::Blur);
    Await(Finish().OnUiEvent(UiEvent::Filter, false));
    CoordFilter* panel = nullptr;
    for (int i = 0; i < 30 && !(panel = Finish().CoordFilterView()); ++i) clock.Advance();
    ASSERT_NE(panel, nullptr);
    Engine::ObjectRef<CoordFilter> ref(panel);
    panel->Close(true);
    Frames(0.2);
    if (CoordFilter* still = ref.Get()) {
        EXPECT_EQ(still->CallCount("ChangeTab"), 0);
    }
    EXPECT_EQ(Filters().CurrentTabType(), TabType::Blur);
}

// ---- the choices

// Each pick goes into the model and the working draft at once; a blur name that does not parse
// is no blur.
TEST_F(CoordFinishFilterTest, PicksAreStoredInTheWorkingDraft) {
    OpenFinish();
    CoordFilter* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    Frames(0.3);
    // A filter cell takes a press once its picture is rendered, which a loaded machine may delay.
    ASSERT_TRUE(session->RunUntil([panel] {
        for (const char* id : {Warm, ""}) {
            const Tamsine::UI::CoordFilterContent* content = panel->filterContent.Get();
            const Tamsine::UI::CoordFilterItem* cell = content ? content->Find(id) : nullptr;
            if (!cell || !cell->IsSelectable()) return false;
        }
        return true;
    }));
    ASSERT_TRUE(panel->PressCell(TabType::Filter, Warm));
    EXPECT_EQ(Filters().SelectedFilterId().Value(), Warm);
    EXPECT_EQ(Stored(), std::make_pair(pb::BlurOption_BlurTypeEnum_NONE, std::string(Warm)));

    panel->PressTab(TabType::Blur);
    struct Case {
        const char* blurId;
        pb::BlurOption_BlurTypeEnum stored;
    };
    for (const Case& c : {Case{"FrontBlur", pb::BlurOption_BlurTypeEnum_FRONT_BLUR},
                          Case{"BackBlur", pb::BlurOption_BlurTypeEnum_BACK_BLUR},
                          Case{"None", pb::BlurOption_BlurTypeEnum_NONE}}) {
        SCOPED_TRACE(c.blurId);
        ASSERT_TRUE(panel->PressCell(TabType::Blur, c.blurId));
        EXPECT_EQ(Filters().SelectedBlurType().Value(), c.stored);
        EXPECT_EQ(Stored(), std::make_pair(c.stored, std::string(Warm)));
    }
    panel->PressTab(TabType::Filter);
    ASSERT_TRUE(panel->PressCell(TabType::Filter, ""));
    EXPECT_EQ(Stored(), std::make_pair(pb::BlurOption_BlurTypeEnum_NONE, std::string()));
}

TEST_F(CoordFinishFilterTest, AnUnparsableBlurNameIsStoredAsNoBlur) {
    OpenFinish();
    Filters().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    model->SavePostFilterTempDraftData();
    CoordFilter* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    // The panel reports its stored ids again when it closes: here one no blur has.
    panel->SetDefaultSelectedFilter("", "frontblur");
    ClosePanel();
    EXPECT_EQ(Filters().SelectedBlurType().Value(), pb::BlurOption_BlurTypeEnum_NONE);
    EXPECT_EQ(Stored().first, pb::BlurOption_BlurTypeEnum_NONE);
}

// ---- the thumbnails

// The thumbnails start from the picture without the chosen filter and blur: the plain picture is
// the same whatever the camera shows, and the warm filter raises red and lowers blue on it.
TEST_F(CoordFinishFilterTest, TheThumbnailsAreThePlainPictureThroughEachFilter) {
    OpenFinish();
    ASSERT_NE(OpenPanel(), nullptr);
    const Texture plain = Render("");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->width(), CoordFinishPresenter::FilterThumbnailWidth);
    EXPECT_EQ(plain->height(), CoordFinishPresenter::FilterThumbnailHeight);
    EXPECT_GT(Opaque(*plain), 100) << "the avatar is in the picture";
    const Texture warm = Render(Warm);
    ASSERT_NE(warm, nullptr);
    ASSERT_EQ(warm->width(), plain->width());
    ASSERT_EQ(warm->height(), plain->height());
    const auto before = plain->GetPixels32();
    const auto after = warm->GetPixels32();
    int warmer = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].a == 0) continue;
        EXPECT_GE(after[i].r, before[i].r) << i;
        EXPECT_LE(after[i].b, before[i].b) << i;
        warmer += after[i].r > before[i].r || after[i].b < before[i].b;
    }
    EXPECT_GT(warmer, 0);
    ClosePanel();

    // The picture camera now shows the warm filter and a blur; the thumbnails do not.
    Filters().SetSelectedFilterId(std::string(Warm));
    Filters().SetSelectedBlurType(pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    Frames(0.3);
    ASSERT_NE(presenter->CameraManager()->CurrentPostEffectMaterial(), nullptr);
    ASSERT_NE(OpenPanel(), nullptr);
    const Texture again = Render("");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetPixels32(), before);
}

// The panel's cells carry what the presenter's renderer draws: the plain picture for no filter,
// the filter's own picture for the warm one, and for an owned filter whose material is missing no
// picture, the label "オリジナル" and no choice.
TEST_F(CoordFinishFilterTest, TheCellsShowTheRenderedThumbnailsAndAMissingFilterReadsOriginal) {
    constexpr const char* Missing = "F09999-F-none-post_filter";
    site.master.Add(Missing, pb::POST_FILTER);
    site.Own({{Missing, 1, 30}});
    OpenFinish();
    CoordFilter* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    auto cell = [panel](const std::string& id) { return panel->filterContent->Find(id); };
    auto shownOf = [&cell](const std::string& id) {
        return dynamic_cast<const Engine::Texture2D*>(cell(id)->pictureImage->texture());
    };
    ASSERT_NE(cell(Missing), nullptr) << "the owned filter has a cell";
    ASSERT_TRUE(session->RunUntil([&] {
        return cell("")->HasPicture() && cell(Warm)->HasPicture() && !cell(Missing)->IsSelectable() &&
               cell(Missing)->LabelText() == "オリジナル";
    }));

    for (const char* id : {"", Warm}) {
        SCOPED_TRACE(id);
        const Engine::Texture2D* shown = shownOf(id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->width(), CoordFinishPresenter::FilterThumbnailWidth);
        EXPECT_EQ(shown->height(), CoordFinishPresenter::FilterThumbnailHeight);
        const Texture drawn = Render(id);
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(shown->GetPixels32(), drawn->GetPixels32()) << "the cell shows that filter's picture";
        EXPECT_TRUE(cell(id)->IsSelectable());
    }
    EXPECT_NE(shownOf("")->GetPixels32(), shownOf(Warm)->GetPixels32());

    EXPECT_FALSE(cell(Missing)->HasPicture());
    ASSERT_TRUE(panel->PressCell(TabType::Filter, Missing));
    EXPECT_EQ(Filters().SelectedFilterId().Value(), "") << "a missing filter is never chosen";
    EXPECT_EQ(Stored().second, "");
}

// A filter without a material that loads gives no picture (the panel shows it as オリジナル and
// does not let it be chosen); so does any call once the panel or the editor went, also one whose
// material was still loading.
TEST_F(CoordFinishFilterTest, NoThumbnailForAMissingFilterOrOnceThePanelOrTheEditorWent) {
    OpenFinish();
    ASSERT_NE(OpenPanel(), nullptr);
    for (const char* id : {"F09999-F-none-post_filter", "../F00002-F-warm-post_filter", "F00002 warm"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Render(id), nullptr);
    }
    const CoordFinishPresenter::FilterThumbnailRenderer first = Finish().LastFilterThumbnailRenderer();
    auto loading = first(Warm);
    ClosePanel();
    ASSERT_TRUE(session->RunUntil([&] { return loading.IsCompleted(); }));
    EXPECT_EQ(loading.Result(), nullptr) << "a load the panel outlived gives nothing";
    EXPECT_EQ(Await(first("")), nullptr);

    ASSERT_NE(OpenPanel(), nullptr);
    const CoordFinishPresenter::FilterThumbnailRenderer second = Finish().LastFilterThumbnailRenderer();
    ASSERT_NE(Await(second("")), nullptr);
    presenter.reset();
    Frames(0.2);
    EXPECT_EQ(Await(second(Warm)), nullptr);
    EXPECT_EQ(Await(second("")), nullptr);
}

}  // namespace
}  // namespace CoordPresenterTesting
