// The post-creation tutorial's hints on the outfit editor's real item list, under the test clock
// and over a fresh tutorial record: the sequence of the trials and of a normal post, the bubbles
// armed by the category opened, and the run thrown away while a full screen covers the list.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/coord/UiEvent.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/network/proto/ItemTypeExtension.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/ui/coord/CoordList.h"
#include "app/ui/coord/CoordLog.h"
#include "app/ui/coord/CoordScreenTemplates.h"
#include "app/ui/coord/CoordUIEvent.h"
#include "app/ui/coord/CoordViewBase.h"
#include "app/ui/tutorial/TutorialOverlayPopup.h"
#include "app/ui/tutorial/TutorialPopObject.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ColorPaletteStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/ViewCamera.h"
#include "tests/app/ui/UiKitFixture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace AvatarSceneTutorialTesting {

using Tamsine::LayerType;
using Tamsine::SubLayerType;
using Tamsine::Tutorial::PostCreateTutorialModel;
using Tamsine::Tutorial::PostCreateTutorialPresenter;
using Tamsine::UI::CoordList;
using Tamsine::UI::Tutorial::TutorialOverlayPopup;
using Tamsine::UI::Tutorial::TutorialPopObject;
using Setter = void (PostCreateTutorialModel::*)();

const std::string IntroText =
    "選択したテーマのアイテムを\n自由に組み合わせることができます\n\nテーマ内のアイテムはすべてプレゼントします";
const std::string SecondIntroText =
    "この子が2人目のGLIMMです\nあなた好みにコーデして、\nふたりのGLIMMを投稿してみましょう";
const std::string ChangeAvatarText = "コーデするGLIMMを変更できます";
const std::string ItemSelectText = "使用するアイテムを\n選択します";
const std::string CategoryTabText = "アイテムのカテゴリを変更します";
const std::string AccessoryText = "一部のアイテムは\n複数組み合わせできます";
const std::string FacePartsText = "アイなどフェイスパーツは\n位置や大きさを自分好みに変更できます";
const std::string FinishCoordText = "ファッションとシーンで使用するアイテムが決まったら\n仕上げに入りましょう";

// Every flag of the item list's hints but the finish-outfit one.
const std::vector<Setter> AllButFinish = {
    &PostCreateTutorialModel::SetShowIntroPopup,          &PostCreateTutorialModel::SetShowSecondAvatarIntroPopup,
    &PostCreateTutorialModel::SetShowChangeAvatarPopup,   &PostCreateTutorialModel::SetShowItemSelectPopup,
    &PostCreateTutorialModel::SetCategoryTabDescriptionDisplayed,
    &PostCreateTutorialModel::SetSelectAvatarAccessoryTabOnce, &PostCreateTutorialModel::SetSelectFacePartsCategoryOnce,
};

// A bubble or banner set up on an open overlay.
struct Shown {
    std::string text;
    // The pop's template ("centerPop", "tailCenterBlackPop", "tailLeftPop", "tailTopPopBlack", ...).
    std::string kind;
    TutorialPopObject* pop = nullptr;
};

// The editor's item list opened on the middle layer, with the outfit scene's presenter over a
// fresh record.
class AvatarSceneTutorialFixture : public UiKitTest::UiKitFixture {
protected:
    AvatarSceneTutorialFixture() {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Engine::ColorPaletteStore::SetActivePalette("Default");
        Tamsine::UI::CoordScreenTemplates::Register();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("avatar-scene-tutorial-user");
        model = std::make_unique<PostCreateTutorialModel>(db->TutorialDataAccessor());
        presenter = std::make_unique<PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
        list = Keep(Await(layers->AddAsync<CoordList>(LayerType::Middle, SubLayerType::CoordList)));
        clock.AdvanceSeconds(0.3);
    }
    ~AvatarSceneTutorialFixture() override {
        presenter.reset();
        if (layers) layers->Dispose();
        clock.Advance();
        model.reset();
        db.reset();
        Engine::SystemInfo::Reset();
    }

    void Mark(const std::vector<Setter>& setters) {
        for (Setter set : setters) (model.get()->*set)();
    }
    // As the editor starts it once no other editor screen is open; lets the first overlay open.
    void Start(bool isIntro, bool isSecond) {
        running = presenter->SetupAvatarSceneTutorialAsync(list, isIntro, isSecond);
        clock.AdvanceFrames(3);
    }
    // The editor changes the list's category, and a frame passes.
    void Category(pb::ItemCategory category) {
        list->ChangeCategory(Tamsine::ItemTypeExtension::GetItemType(category), category);
        clock.AdvanceFrames(2);
    }
    void ChooseItem() {
        list->selectSubject.OnNext({"D00001-dress", false});
        clock.AdvanceFrames(2);
    }
    // A full screen over the list: the editor's post history.
    Tamsine::UI::CoordLog* Cover() {
        Tamsine::UI::CoordLog* cover =
            Keep(Await(layers->AddAsync<Tamsine::UI::CoordLog>(LayerType::Middle, SubLayerType::CoordLog)));
        clock.AdvanceSeconds(0.5);
        return cover;
    }
    void Uncover(Tamsine::UI::CoordLog* cover) {
        cover->Close(false);
        clock.AdvanceSeconds(0.5);
    }

    std::vector<TutorialOverlayPopup*> OpenOverlays() {
        std::vector<TutorialOverlayPopup*> open;
        for (auto* overlay : canvasRoot->GetComponentsInChildren<TutorialOverlayPopup>(true))
            if (!overlay->Closed()) open.push_back(overlay);
        return open;
    }
    std::vector<Shown> Hints() {
        std::vector<Shown> shown;
        for (TutorialOverlayPopup* overlay : OpenOverlays()) {
            for (TutorialPopObject* pop : overlay->GetComponentsInChildren<TutorialPopObject>(true)) {
                const bool fixed = pop == overlay->centerPop.Get() || pop == overlay->topPop.Get();
                // The fixed pops are part of every overlay and show only once set up; tail pops
                // exist only once set up (hidden while their anchor is).
                if (fixed && !pop->gameObject()->activeSelf()) continue;
                auto* text = pop->GetComponentInChildren<Engine::Text>(true);
                shown.push_back({text ? text->text() : std::string(), pop->TemplateName(), pop});
            }
        }
        return shown;
    }
    std::vector<std::string> HintTexts() {
        std::vector<std::string> texts;
        for (const Shown& hint : Hints()) texts.push_back(hint.text);
        return texts;
    }
    std::optional<Shown> Find(const std::string& text) {
        for (const Shown& hint : Hints())
            if (hint.text == text) return hint;
        return std::nullopt;
    }
    // The bubble's tail is on the anchor's pivot, its body moved by `popOffset`.
    static void ExpectPointsAt(const Shown& hint, Engine::RectTransform* anchor, Engine::Vector2 popOffset = {0, 0}) {
        ASSERT_NE(anchor, nullptr);
        const Engine::Vector2 tip = Engine::PivotToScreenPoint(static_cast<Engine::RectTransform*>(hint.pop->transform()));
        const Engine::Vector2 target = Engine::PivotToScreenPoint(anchor);
        EXPECT_NEAR(tip.x, target.x, 1.0f) << hint.kind;
        EXPECT_NEAR(tip.y, target.y, 1.0f) << hint.kind;
        ASSERT_NE(hint.pop->Root(), nullptr);
        // The left-tailed body sits right of its tip already; the others start centred on it.
        if (hint.kind == "tailLeftPop") return;
        const Engine::Vector2 body = hint.pop->Root()->anchoredPosition();
        // A body that would cross the screen's edge stops at it.
        auto* area = static_cast<Engine::RectTransform*>(hint.pop->transform()->parent());
        const float half = hint.pop->Root()->rect().width() / 2;
        const float tipX = hint.pop->transform()->localPosition().x;
        const float wanted =
            std::clamp(tipX + popOffset.x, area->rect().xMin() + half, area->rect().xMax() - half) - tipX;
        EXPECT_NEAR(body.x, wanted, 0.5f) << hint.kind;
    }

    Engine::ScopedPaths paths;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
    std::unique_ptr<PostCreateTutorialModel> model;
    std::unique_ptr<PostCreateTutorialPresenter> presenter;
    CoordList* list = nullptr;
    Engine::Task<void> running;
};

using Strings = std::vector<std::string>;
using AvatarSceneTutorialTest = AvatarSceneTutorialFixture;

TEST_F(AvatarSceneTutorialTest, TheInitialTrialShowsTheThemeBannerThenItemSelectUntilTimeoutThenTheCategoryTabs) {
    ASSERT_NE(list, nullptr);
    Start(true, false);
    ASSERT_EQ(HintTexts(), Strings{IntroText});
    EXPECT_EQ(Hints()[0].kind, "centerPop");

    clock.AdvanceSeconds(4.8);
    EXPECT_EQ(HintTexts(), Strings{IntroText});
    EXPECT_FALSE(model->IsShowIntroPopupOnce());
    clock.AdvanceSeconds(0.4);
    EXPECT_TRUE(model->IsShowIntroPopupOnce());
    clock.AdvanceFrames(3);
    ASSERT_EQ(HintTexts(), Strings{ItemSelectText});
    {
        const Shown select = *Find(ItemSelectText);
        EXPECT_EQ(select.kind, "tailCenterBlackPop");
        ExpectPointsAt(select, list->ItemSelectTutorialPos());
    }

    // No item chosen: the bubble gives way after its five seconds all the same.
    clock.AdvanceSeconds(4.5);
    EXPECT_FALSE(model->IsShowItemSelectPopupOnce());
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(model->IsShowItemSelectPopupOnce());
    clock.AdvanceFrames(3);
    ASSERT_EQ(HintTexts(), Strings{CategoryTabText});
    ExpectPointsAt(*Find(CategoryTabText), list->CategoryTabPos());

    // The category-tab bubble waits for the user, however long.
    clock.AdvanceSeconds(20);
    EXPECT_EQ(HintTexts(), Strings{CategoryTabText});
    Category(pb::DRESS);
    EXPECT_TRUE(model->WasCategoryTabDescriptionDisplayed());
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(running.IsCompleted());
}

TEST_F(AvatarSceneTutorialTest, TheSecondAvatarTrialShowsItsBannerAndEndsTheButtonBubblesAtTheUsersAction) {
    ASSERT_NE(list, nullptr);
    list->ShowAvatarChangeButton(true);
    Start(false, true);
    ASSERT_EQ(HintTexts(), Strings{SecondIntroText});
    EXPECT_FALSE(model->IsShowIntroPopupOnce());

    clock.AdvanceSeconds(5.2);
    EXPECT_TRUE(model->IsShowSecondAvatarIntroPopupOnce());
    EXPECT_FALSE(model->IsShowIntroPopupOnce());
    clock.AdvanceFrames(3);
    ASSERT_EQ(HintTexts(), Strings{ChangeAvatarText});
    {
        const Shown change = *Find(ChangeAvatarText);
        EXPECT_EQ(change.kind, "tailTopPopBlack");
        ExpectPointsAt(change, list->ChangeAvatarTutorialPos(), {-150, 0});
    }

    // Taps on other buttons do not end it; the change-avatar button does, long before five seconds.
    clock.AdvanceSeconds(1);
    Tamsine::UI::CoordViewBase::PressAsFinger(list->FindEventButton(Tamsine::Coord::UiEvent::MainMenu)->Button());
    clock.AdvanceFrames(3);
    EXPECT_EQ(HintTexts(), Strings{ChangeAvatarText});
    Tamsine::UI::CoordViewBase::PressAsFinger(list->FindEventButton(Tamsine::Coord::UiEvent::ChangeAvatar)->Button());
    clock.AdvanceFrames(3);
    EXPECT_TRUE(model->IsShowChangeAvatarPopupOnce());
    clock.AdvanceFrames(3);
    ASSERT_EQ(HintTexts(), Strings{ItemSelectText});

    ChooseItem();
    EXPECT_TRUE(model->IsShowItemSelectPopupOnce());
    clock.AdvanceFrames(3);
    EXPECT_EQ(HintTexts(), Strings{CategoryTabText});
}

TEST_F(AvatarSceneTutorialTest, AFinishedRecordEndsAtOnceAndNeverArmsTheFinishOutfitBubble) {
    ASSERT_NE(list, nullptr);
    Mark(AllButFinish);
    running = presenter->SetupAvatarSceneTutorialAsync(list, true, true);
    EXPECT_TRUE(running.IsCompleted());
    for (pb::ItemCategory category : {pb::HAIR_ACC, pb::SPACE, pb::EYE, pb::QUAD_PLACE}) Category(category);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(model->IsShowFinishCoordTutorial());
}

// A normal post whose record misses only the accessory and face-parts flags: which category
// opened first shows which bubble.
struct CategoryCase {
    pb::ItemCategory category;
    const std::string* hint;  // null: none
};

class AvatarSceneCategoryTest : public AvatarSceneTutorialFixture, public testing::WithParamInterface<CategoryCase> {};

TEST_P(AvatarSceneCategoryTest, TheCategoryGroupDecidesTheBubble) {
    ASSERT_NE(list, nullptr);
    Mark({&PostCreateTutorialModel::SetShowItemSelectPopup, &PostCreateTutorialModel::SetCategoryTabDescriptionDisplayed});
    Start(false, false);
    EXPECT_TRUE(running.IsCompleted());
    ASSERT_TRUE(HintTexts().empty());

    Category(GetParam().category);
    clock.AdvanceFrames(3);
    const Strings expected = GetParam().hint ? Strings{*GetParam().hint} : Strings{};
    EXPECT_EQ(HintTexts(), expected);
    EXPECT_EQ(model->IsSelectAvatarAccessoryTabOnce(), GetParam().hint == &AccessoryText);
    EXPECT_EQ(model->IsSelectFacePartsCategoryOnce(), GetParam().hint == &FacePartsText);
    EXPECT_FALSE(model->IsShowFinishCoordTutorial());
}

INSTANTIATE_TEST_SUITE_P(Groups, AvatarSceneCategoryTest,
                         testing::Values(CategoryCase{pb::HAIR_ACC, &AccessoryText},
                                         CategoryCase{pb::BACK_BODY, &AccessoryText},
                                         CategoryCase{pb::DRESS, nullptr}, CategoryCase{pb::HAIR, nullptr},
                                         CategoryCase{pb::EYE, &FacePartsText},
                                         CategoryCase{pb::FACELINE, &FacePartsText},
                                         CategoryCase{pb::SKIN, nullptr}, CategoryCase{pb::SPACE, nullptr},
                                         CategoryCase{pb::THEME_ALL, nullptr}));

// How an open accessory or face-parts bubble ends: six seconds, or a later category outside its
// group; one inside its group keeps it.
struct EndCase {
    const char* name;
    pb::ItemCategory opened;
    pb::ItemCategory later;  // ITEM_CATEGORY_NONE: no change
    bool closesAtChange;
};

class AvatarSceneBubbleEndTest : public AvatarSceneTutorialFixture, public testing::WithParamInterface<EndCase> {};

TEST_P(AvatarSceneBubbleEndTest, TheBubbleClosesAtItsEnd) {
    ASSERT_NE(list, nullptr);
    Mark({&PostCreateTutorialModel::SetShowItemSelectPopup, &PostCreateTutorialModel::SetCategoryTabDescriptionDisplayed});
    Start(false, false);
    const EndCase& c = GetParam();
    Category(c.opened);
    clock.AdvanceFrames(3);
    ASSERT_EQ(Hints().size(), 1u);
    const std::string text = Hints()[0].text;
    if (c.opened == pb::HAIR_ACC) {
        EXPECT_EQ(Hints()[0].kind, "tailLeftPop");
        ExpectPointsAt(Hints()[0], list->AccessoryListPos());
    } else {
        EXPECT_EQ(Hints()[0].kind, "tailCenterBlackPop");
        ExpectPointsAt(Hints()[0], list->TranslateButtonPos());
    }
    if (c.later != pb::ITEM_CATEGORY_NONE) Category(c.later);
    clock.AdvanceFrames(3);
    if (c.closesAtChange) {
        clock.AdvanceSeconds(0.5);
        EXPECT_TRUE(OpenOverlays().empty());
        return;
    }
    clock.AdvanceSeconds(5.5);
    EXPECT_EQ(HintTexts(), Strings{text});
    clock.AdvanceSeconds(0.6);
    EXPECT_TRUE(OpenOverlays().empty());
}

INSTANTIATE_TEST_SUITE_P(Ends, AvatarSceneBubbleEndTest,
                         testing::Values(EndCase{"AccessoryTimesOut", pb::HAIR_ACC, pb::ITEM_CATEGORY_NONE, false},
                                         EndCase{"AccessoryToDress", pb::HAIR_ACC, pb::DRESS, true},
                                         EndCase{"AccessoryToAccessory", pb::HAIR_ACC, pb::FACE_ACC, false},
                                         EndCase{"FaceTimesOut", pb::FACELINE, pb::ITEM_CATEGORY_NONE, false},
                                         EndCase{"FaceToSkin", pb::FACELINE, pb::SKIN, true},
                                         EndCase{"FaceToEye", pb::FACELINE, pb::EYE, false}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(AvatarSceneTutorialTest, ARoomCategoryShowsTheFinishBubbleOnlyOnceTheCategoryTabAndAccessoryHintsAreDone) {
    ASSERT_NE(list, nullptr);
    Mark({&PostCreateTutorialModel::SetShowItemSelectPopup, &PostCreateTutorialModel::SetSelectFacePartsCategoryOnce});
    Start(false, false);
    ASSERT_EQ(HintTexts(), Strings{CategoryTabText});

    // The room tab ends the category-tab hint, but the accessory hint is still to come.
    Category(pb::SPACE);
    clock.AdvanceSeconds(0.5);
    EXPECT_TRUE(model->WasCategoryTabDescriptionDisplayed());
    EXPECT_TRUE(HintTexts().empty());
    Category(pb::PLACE);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(HintTexts().empty());

    Category(pb::HAIR_ACC);
    clock.AdvanceFrames(3);
    EXPECT_EQ(HintTexts(), Strings{AccessoryText});
    EXPECT_FALSE(model->IsShowFinishCoordTutorial());

    // The accessory bubble gives way to the first room tab after it, which shows the finish bubble.
    Category(pb::MUSIC);
    clock.AdvanceFrames(3);
    ASSERT_EQ(HintTexts(), Strings{FinishCoordText});
    EXPECT_TRUE(model->IsShowFinishCoordTutorial());
    ExpectPointsAt(*Find(FinishCoordText), list->FinishButtonPos(), {-150, 0});
    // Only time closes it.
    Category(pb::DRESS);
    clock.AdvanceSeconds(5.5);
    EXPECT_EQ(HintTexts(), Strings{FinishCoordText});
    clock.AdvanceSeconds(0.7);
    EXPECT_TRUE(OpenOverlays().empty());
    Category(pb::SPACE);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());
}

TEST_F(AvatarSceneTutorialTest, OnTheThemeListAChangeDoesNotEndTheCategoryTabHintButTheNextOneDoes) {
    ASSERT_NE(list, nullptr);
    Category(pb::THEME_ALL);
    Mark({&PostCreateTutorialModel::SetShowItemSelectPopup});
    Start(false, false);
    ASSERT_EQ(HintTexts(), Strings{CategoryTabText});

    Category(pb::DRESS);
    clock.AdvanceFrames(3);
    EXPECT_EQ(HintTexts(), Strings{CategoryTabText});
    EXPECT_FALSE(model->WasCategoryTabDescriptionDisplayed());
    // This one is made from a category.
    Category(pb::HAIR);
    EXPECT_TRUE(model->WasCategoryTabDescriptionDisplayed());
}

TEST_F(AvatarSceneTutorialTest, TheThemeListRuleLooksAtTheCategoryTheChangeWasMadeFrom) {
    ASSERT_NE(list, nullptr);
    Mark({&PostCreateTutorialModel::SetShowItemSelectPopup});
    Category(pb::DRESS);
    Start(false, false);
    ASSERT_EQ(HintTexts(), Strings{CategoryTabText});
    // Into the theme list from a category: made from a category, so it counts.
    Category(pb::THEME_ALL);
    EXPECT_TRUE(model->WasCategoryTabDescriptionDisplayed());
}

TEST_F(AvatarSceneTutorialTest, CoveringTheListMidBannerThrowsTheRunAwayAndUncoveringStartsItAfresh) {
    ASSERT_NE(list, nullptr);
    Start(true, false);
    ASSERT_EQ(HintTexts(), Strings{IntroText});
    clock.AdvanceSeconds(3);

    Tamsine::UI::CoordLog* cover = Cover();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(list->DrawingEnabled());
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(running.IsCompleted());
    // Nothing shows under the cover, not even for the editor asking again meanwhile.
    presenter->SetupAvatarSceneTutorialAsync(list, true, false).Forget();
    clock.AdvanceSeconds(8);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(model->IsShowIntroPopupOnce());

    Uncover(cover);
    EXPECT_TRUE(list->DrawingEnabled());
    // One banner, with five whole seconds of its own.
    ASSERT_EQ(HintTexts(), Strings{IntroText});
    clock.AdvanceSeconds(4.2);
    EXPECT_EQ(HintTexts(), Strings{IntroText});
    EXPECT_FALSE(model->IsShowIntroPopupOnce());
    clock.AdvanceSeconds(0.6);
    EXPECT_TRUE(model->IsShowIntroPopupOnce());
    clock.AdvanceFrames(3);
    EXPECT_EQ(HintTexts(), Strings{ItemSelectText});
}

TEST_F(AvatarSceneTutorialTest, ARunStartedAfterACoverBeginsAtTheFirstHintDueAndDropsOpenCategoryBubbles) {
    ASSERT_NE(list, nullptr);
    Mark({&PostCreateTutorialModel::SetShowIntroPopup});
    Start(true, false);
    ASSERT_EQ(HintTexts(), Strings{ItemSelectText});
    Category(pb::HAIR_ACC);
    clock.AdvanceFrames(3);
    ASSERT_EQ(HintTexts().size(), 2u);
    EXPECT_TRUE(model->IsSelectAvatarAccessoryTabOnce());

    Tamsine::UI::CoordLog* cover = Cover();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(OpenOverlays().empty());
    // The accessory bubble was set up, so it counts as seen; the item-select one was cut short.
    EXPECT_TRUE(model->IsSelectAvatarAccessoryTabOnce());
    EXPECT_FALSE(model->IsShowItemSelectPopupOnce());
    // A category change under the cover neither shows nor ends anything.
    Category(pb::EYE);
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(model->IsSelectFacePartsCategoryOnce());

    // Item select again, with a fresh five seconds; the accessory bubble does not come back.
    Uncover(cover);
    ASSERT_EQ(HintTexts(), Strings{ItemSelectText});
    Category(pb::BODY_ACC);
    clock.AdvanceSeconds(4);
    EXPECT_EQ(HintTexts(), Strings{ItemSelectText});
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(model->IsShowItemSelectPopupOnce());
}

TEST_F(AvatarSceneTutorialTest, TheListsCloseAndThePresentersDisposalEndEveryBubbleWithoutARecord) {
    ASSERT_NE(list, nullptr);
    Start(true, false);
    Category(pb::EYE);
    clock.AdvanceFrames(3);
    ASSERT_EQ(OpenOverlays().size(), 2u);
    presenter->Dispose();
    // Closed at once, without a transition.
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_FALSE(model->IsShowIntroPopupOnce());
    clock.AdvanceSeconds(6);
    EXPECT_FALSE(model->IsShowIntroPopupOnce());
    presenter->SetupAvatarSceneTutorialAsync(list, true, false).Forget();
    clock.AdvanceFrames(3);
    EXPECT_TRUE(OpenOverlays().empty());

    // A new presenter over a list that closes while its banner is up.
    presenter = std::make_unique<PostCreateTutorialPresenter>(Engine::Guid::NewGuid(), *model, *layers);
    Start(true, false);
    ASSERT_EQ(HintTexts(), Strings{IntroText});
    list->Close(false);
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(OpenOverlays().empty());
    EXPECT_TRUE(running.IsCompleted());
    clock.AdvanceSeconds(6);
    EXPECT_FALSE(model->IsShowIntroPopupOnce());
    EXPECT_TRUE(OpenOverlays().empty());
}

class AvatarScenePictureTest : public ScreenText::ViewPictures<AvatarSceneTutorialFixture> {
protected:
    AvatarScenePictureTest() : ViewPictures("avatarscenetutorial_", 20) {}
};

TEST_F(AvatarScenePictureTest, EveryHintIsDrawnWithItsText) {
    ASSERT_NE(list, nullptr);
    list->ShowAvatarChangeButton(true);
    Start(true, true);
    EXPECT_TRUE(ScreenText::Shows(Shot("intro"), {"選択したテーマのアイテムを", "自由に組み合わせることができます",
                                                  "テーマ内のアイテムはすべてプレゼントします"}));
    clock.AdvanceSeconds(5);
    EXPECT_TRUE(ScreenText::Shows(Shot("second"), {"この子が2人目のGLIMMです", "あなた好みにコーデして",
                                                   "ふたりのGLIMMを投稿してみましょう"}));
    clock.AdvanceSeconds(5);
    EXPECT_TRUE(ScreenText::Shows(Shot("changeavatar"), {"コーデするGLIMMを変更できます"}));
    clock.AdvanceSeconds(5);
    EXPECT_TRUE(ScreenText::Shows(Shot("itemselect"), {"使用するアイテムを", "選択します"}));
    ChooseItem();
    clock.AdvanceFrames(3);
    EXPECT_TRUE(ScreenText::Shows(Shot("categorytab"), {"アイテムのカテゴリを変更します"}));
    Category(pb::EYE);
    EXPECT_TRUE(ScreenText::Shows(Shot("faceparts"), {"アイなどフェイスパーツは", "位置や大きさを自分好みに変更できます"}));
    Category(pb::HAIR_ACC);
    EXPECT_TRUE(ScreenText::Shows(Shot("accessory"), {"一部のアイテムは", "複数組み合わせできます"}));
    Category(pb::SPACE);
    EXPECT_TRUE(ScreenText::Shows(Shot("finish"), {"ファッションとシーンで使用するアイテムが決まったら",
                                                   "仕上げに入りましょう"}));
}

}  // namespace AvatarSceneTutorialTesting
