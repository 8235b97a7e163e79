#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/avatar/Avatar.h"
#include "app/coord/ClientEquippedItem.h"
#include "app/post/PostThumbInfo.h"
#include "app/room/Room.h"
#include "app/savedata/draft/CoordPostSettingAccessor.h"
#include "app/ui/coord/CoordItemSetting.h"
#include "app/ui/layer/EmptyLayer.h"
#include "tests/app/coord/presenter/CoordPresenterFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/screen/NativeTextPictures.h"
#include "tests/support/screen/ScreenText.h"

namespace CoordPresenterResetTesting {
namespace {

using namespace CoordPresenterTesting;
using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using ResetType = Tamsine::SaveData::Coord::CoordResetStateAccessor::ResetType;

constexpr const char* Dress2 = "C00001-A-001-dress02";
constexpr const char* Dress3 = "C00001-A-003-dress03";
constexpr const char* Hat = "C00001-A-001-hat01";
constexpr const char* Ribbon1 = "C00001-A-001-ribbon01";
constexpr const char* Bag = "C00001-A-001-bag01";
constexpr const char* Eye1 = "C00001-A-001-eye01";
constexpr const char* Skin2 = "C00001-A-002-skinc";
constexpr const char* Top1 = "R00001-S-001-top01";
constexpr const char* Place1 = "R00001-S-001-place01";
constexpr const char* Music1 = "R00001-S-001-music01";

ClientEquippedItem Worn(const char* id, pb::ItemCategory category) {
    ClientEquippedItem item;
    item.Id = id;
    item.Category = category;
    return item;
}

ClientAvatarPosition At(float x, float y, float scale, float rotateZ, float headRotateZ) {
    ClientAvatarPosition position;
    position.X = x;
    position.Y = y;
    position.Scale = scale;
    position.RotateZ = rotateZ;
    position.HeadRotateZ = headRotateZ;
    return position;
}

enum class Kind { Solo, Mix, MashUp };

// The editor opened on avatar 41's dress tab, owning accessories and room layers; a mix or
// mash-up takes the source post `source` describes.
class ItemResetTest : public CoordPresenterTest {
protected:
    void SetUp() override {
        CoordPresenterTest::SetUp();
        site.Own({{Dress1, 2, 10}, {Dress2, 2, 20}, {Hair1, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5}, {Hat, 1, 3},
                  {Ribbon1, 1, 3}, {Bag, 1, 3}, {Top1, 1, 4}, {Place1, 1, 4}, {Music1, 1, 4}});
        source = std::make_shared<Tamsine::Post::PostThumbInfo>();
    }
    void UseKind(Kind kind) {
        if (kind == Kind::Solo) return;
        makeModel = [this, kind] {
            auto built = site.Build(siteMode);
            Tamsine::Coord::Define::CoordSceneParam param;
            param.info = source;
            param.postId = "source";
            if (kind == Kind::Mix) built->LoadMix(param);
            else built->LoadMashUp(param);
            return built;
        };
    }
    void OpenEditor(Kind kind = Kind::Solo) {
        UseKind(kind);
        ASSERT_TRUE(Open(NewPostType::Avatar));
        Settled();
    }
    void Settled() {
        Await(presenter->WaitReuse());
        Frames(0.3);
    }
    void PressReset() {
        Route(UiEvent::ItemReset);
        Settled();
    }
    Tamsine::UI::EmptyLayer* Choice() { return presenter->ItemResetChoice(); }
    Tamsine::UI::CoordItemSetting* Panel() { return presenter->ItemSettingPanel(); }
    void Choose(int index) {
        Tamsine::UI::EmptyLayer* choice = Choice();
        ASSERT_NE(choice, nullptr);
        ASSERT_LT(index, static_cast<int>(choice->buttons.size()));
        Tap(choice->buttons[index].Get());
        Settled();
    }
    std::size_t ChoiceLayers() const {
        return layers->GetAll<Tamsine::UI::EmptyLayer>(LayerType::Middle, SubLayerType::CoordResetDialog).size();
    }
    std::size_t PanelLayers() const {
        return layers->GetAll<Tamsine::UI::CoordItemSetting>(LayerType::Middle, SubLayerType::CoordItemSetting).size();
    }
    ResetType StoredKind() const { return model->GetPrevCoordResetState().ResetType; }
    void Wear(const char* id) { ASSERT_TRUE(Await(model->AttachItem(id, false, true))) << id; }
    void PutInRoom(const char* id) { ASSERT_NE(Await(model->AttachRoomItem(id, false, true)), nullptr) << id; }
    bool WearsNow(const char* id) const { return model->Avatar().IsCurrentMyAvatarEquipped(id); }
    std::vector<std::string> RoomIds() const {
        std::vector<std::string> ids;
        for (const auto& item : model->Room()->RoomItems()) ids.push_back(item.ItemId());
        return ids;
    }
    // Some undo step takes the item off or puts it on; walks the whole history back.
    bool AnyStepNames(const std::string& itemId) {
        bool named = false;
        while (const auto step = model->HistoryModel().Prev())
            for (const auto& entry : step->HistoryList()) named = named || entry.itemId == itemId;
        return named;
    }
    // A tap on the panel's switch, after the switches' lock time of the tap before.
    bool Switch(pb::ItemCategory category, bool isOn) {
        const bool done = Panel() && Panel()->PressSwitch(category, isOn);
        Frames(0.5);
        return done;
    }
    Tamsine::Avatar* Body(std::int64_t id) {
        const auto data = model->Avatar().GetAvatar(id);
        return data ? data->Avatar() : nullptr;
    }

    std::shared_ptr<Tamsine::Post::PostThumbInfo> source;
};

// ---- which of the two opens, and what each choice leads to

TEST_F(ItemResetTest, TheLastKindOfResetDecidesWhatTheButtonOpensAndEachScreenLeadsToTheOther) {
    OpenEditor();
    // First use: nothing stored, the choice opens.
    PressReset();
    ASSERT_NE(Choice(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
    // The quick reset closes the choice and keeps the kind Simple: the choice opens again.
    Choose(0);
    EXPECT_EQ(Choice(), nullptr);
    EXPECT_EQ(StoredKind(), ResetType::Simple);
    PressReset();
    ASSERT_NE(Choice(), nullptr);
    // The detailed choice replaces the choice by the panel, filled with the user's switches.
    Choose(1);
    EXPECT_EQ(Choice(), nullptr);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->Rows().empty());
    // Its reset closes it and stores Detail: the panel opens directly next time.
    Panel()->PressReset();
    Settled();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(StoredKind(), ResetType::Detail);
    PressReset();
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Choice(), nullptr);
    // Its back button leads to the choice, without a reset.
    Panel()->PressBack();
    Settled();
    EXPECT_EQ(Panel(), nullptr);
    ASSERT_NE(Choice(), nullptr);
    EXPECT_EQ(StoredKind(), ResetType::Detail);
    EXPECT_EQ(ChoiceLayers(), 1u);
    EXPECT_EQ(PanelLayers(), 0u);
}

TEST_F(ItemResetTest, CancelOrTheBackKeyOnTheChoiceOnlyCloseIt) {
    OpenEditor();
    Wear(Hat);
    for (const bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "cancel");
        PressReset();
        ASSERT_NE(Choice(), nullptr);
        if (backKey) {
            EXPECT_TRUE(layers->OnBack());
            Settled();
        } else {
            Choose(2);
        }
        EXPECT_EQ(Choice(), nullptr);
        EXPECT_EQ(ChoiceLayers(), 0u);
        EXPECT_EQ(Panel(), nullptr);
        EXPECT_TRUE(WearsNow(Hat));
        EXPECT_EQ(layers->LoadingCount(), 0);
    }
}

// A press while one of the two is open or still opening opens nothing more.
TEST_F(ItemResetTest, ASecondPressWhileTheChoiceOrThePanelIsOpenOpensNothing) {
    for (const ResetType kind : {ResetType::Simple, ResetType::Detail}) {
        SCOPED_TRACE(kind == ResetType::Simple ? "choice" : "panel");
        OpenEditor();
        model->SaveCoordResetState(kind);
        // Twice in the same frame, then again once open.
        presenter->OnUiEvent(UiEvent::ItemReset, false).Forget();
        presenter->OnUiEvent(UiEvent::ItemReset, false).Forget();
        Settled();
        PressReset();
        EXPECT_EQ(ChoiceLayers(), kind == ResetType::Simple ? 1u : 0u);
        EXPECT_EQ(PanelLayers(), kind == ResetType::Detail ? 1u : 0u);
        // The other one is not opened over it either.
        if (kind == ResetType::Simple) presenter->OpenItemResetSetting();
        else presenter->OpenItemReset();
        Settled();
        EXPECT_EQ(ChoiceLayers() + PanelLayers(), 1u);
        if (Panel()) {
            EXPECT_EQ(Panel()->CallCount("Setup"), 1);
        }
        TearDown();
        SetUp();
    }
}

// ---- what the resets take off

TEST_F(ItemResetTest, TheQuickResetInASoloEditTakesTheAccessoriesAndTheRoomTopOffAndLeavesTheDress) {
    OpenEditor();
    Wear(Dress1);
    Wear(Hat);
    Wear(Ribbon1);
    Wear(Bag);
    PutInRoom(Top1);
    ASSERT_TRUE(WearsNow(Hat) && WearsNow(Ribbon1) && WearsNow(Bag));
    model->ClearHistory();
    PressReset();
    Choose(0);
    EXPECT_TRUE(WearsNow(Dress1));
    EXPECT_FALSE(WearsNow(Hat));
    EXPECT_FALSE(WearsNow(Ribbon1));
    EXPECT_FALSE(WearsNow(Bag));
    EXPECT_TRUE(model->GetAttachRoomItemId(pb::TOP).empty());
    // The backdrop is not in the quick reset.
    EXPECT_EQ(model->GetAttachRoomItemId(pb::SPACE), std::vector<std::string>{Space1});
    // One undo step, the loading released, the category shown again.
    EXPECT_EQ(model->HistoryModel().UndoCount(), 1);
    EXPECT_EQ(layers->LoadingCount(), 0);
    EXPECT_EQ(model->CurrentCategory(), pb::DRESS);
}

TEST_F(ItemResetTest, EachSwitchChangeAndTheClearAreStoredAtOnceAndTheDetailedResetFollowsThem) {
    OpenEditor();
    Wear(Dress1);
    Wear(Hat);
    model->SaveCoordResetState(ResetType::Detail);
    PressReset();
    Tamsine::UI::CoordItemSetting* panel = Panel();
    ASSERT_NE(panel, nullptr);
    const auto isOn = [&](pb::ItemCategory category) {
        for (const auto& [stored, on] : model->GetCoordResetSettingStatus())
            if (stored == category) return on;
        ADD_FAILURE() << "no switch for " << category;
        return false;
    };
    // Each tap is stored before the next: the dress on, hair accessories and the room top off.
    ASSERT_TRUE(Switch(pb::DRESS, true));
    EXPECT_TRUE(isOn(pb::DRESS));
    ASSERT_TRUE(Switch(pb::HAIR_ACC, false));
    ASSERT_TRUE(Switch(pb::TOP, false));
    EXPECT_FALSE(isOn(pb::HAIR_ACC));
    EXPECT_FALSE(isOn(pb::TOP));
    // The clear puts every stored switch back to the table's default.
    panel->PressClear();
    Frames(0.1);
    const auto defaults = std::vector<std::pair<pb::ItemCategory, bool>>(
        Tamsine::Coord::Define::DefaultResetItem.begin(), Tamsine::Coord::Define::DefaultResetItem.end());
    EXPECT_EQ(model->GetCoordResetSettingStatus(), defaults);
    ASSERT_TRUE(Switch(pb::DRESS, true));
    ASSERT_TRUE(Switch(pb::HAIR_ACC, false));
    panel->PressReset();
    Settled();
    EXPECT_EQ(Panel(), nullptr);
    // Dress2 is the newest dress owned; the hat stays with its switch off.
    EXPECT_FALSE(WearsNow(Dress1));
    EXPECT_TRUE(WearsNow(Dress2));
    EXPECT_TRUE(WearsNow(Hat));
    EXPECT_EQ(StoredKind(), ResetType::Detail);
    EXPECT_EQ(layers->LoadingCount(), 0);
}

// ---- what a mix or a mash-up hides

class ItemResetKindTest : public ItemResetTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(ItemResetKindTest, OnlyASoloEditShowsTheChoicesRoomNoteAndThePanelsRoomRows) {
    source->postThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{Worn(Dress1, pb::DRESS)},
                                              At(0, 0, 1, 0, 0), 7, "seven");
    OpenEditor(GetParam());
    const bool solo = GetParam() == Kind::Solo;
    PressReset();
    ASSERT_NE(Choice(), nullptr);
    ASSERT_NE(Choice()->infoFrameScene.Get(), nullptr);
    EXPECT_EQ(Choice()->infoFrameScene->activeSelf(), solo);
    Choose(1);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Panel()->IsSceneTitleShown(), solo);
    EXPECT_EQ(Panel()->RowOf(pb::TOP) != nullptr, solo);
    EXPECT_NE(Panel()->RowOf(pb::HAIR_ACC), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ItemResetKindTest, ::testing::Values(Kind::Solo, Kind::Mix, Kind::MashUp),
                         [](const auto& info) {
                             return info.param == Kind::Solo ? "Solo" : info.param == Kind::Mix ? "Mix" : "MashUp";
                         });

// ---- failures and the presenter going

TEST_F(ItemResetTest, AFailingResetReleasesTheLoadingAndKeepsTheStoredKind) {
    OpenEditor();
    Wear(Hat);
    ASSERT_EQ(StoredKind(), ResetType::Simple);
    // A switch record that does not read fails every read of the switches.
    auto switches = site.db->CoordResetItemAccessor().getCollection();
    switches.Untyped().SetKeyType(Brivel::DocDb::KeyType::Int);
    switches.Untyped().InsertText(R"({"Id":"many","IsOn":7})");
    Engine::Testing::LogCapture logs;
    presenter->OnItemReset(false);
    Settled();
    EXPECT_EQ(layers->LoadingCount(), 0);
    EXPECT_EQ(StoredKind(), ResetType::Simple);
    EXPECT_TRUE(WearsNow(Hat));
    EXPECT_TRUE(logs.Contains("The items could not be reset"));
    // Unreadable switches open no panel, and a later opening is not blocked by the failed one.
    presenter->OpenItemResetSetting();
    Settled();
    EXPECT_EQ(PanelLayers(), 0u);
    switches.DeleteAll();
    presenter->OpenItemResetSetting();
    Settled();
    EXPECT_NE(Panel(), nullptr);
}

// The presenter goes from inside the reset: the history hears the reset's step while the reset
// has not yet returned to the presenter.
TEST_F(ItemResetTest, ThePresenterGoingWhileAResetRunsEndsItQuietly) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disposed");
        OpenEditor();
        model->SaveCoordResetState(ResetType::Detail);
        Wear(Hat);
        bool armed = true;
        Engine::Disposable listening = model->HistoryModel().PrevNextStatus().Subscribe([&](const auto&) {
            if (!armed) return;
            armed = false;
            if (destroy) presenter.reset();
            else presenter->Dispose();
        });
        if (presenter) presenter->OnItemReset(true);
        Frames(1);
        listening.Dispose();
        EXPECT_FALSE(armed) << "the reset pushed no step";
        EXPECT_FALSE(WearsNow(Hat));
        EXPECT_EQ(layers->LoadingCount(), 0);
        // The reset did not end for a presenter that went: its kind is not stored.
        EXPECT_EQ(StoredKind(), ResetType::Detail);
        TearDown();
        SetUp();
    }
}

// ---- a new avatar post started from the reset switches

struct StartCase {
    const char* name;
    bool resetCoord;
    bool hasDraft;
    NewPostType start;
    bool reset;
};

class ItemResetStartTest : public ItemResetTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ItemResetStartTest, OnlyANewAvatarPostWithTheOptionOnStartsFromTheSwitchesWithoutAnUndoStep) {
    const StartCase& c = GetParam();
    site.SetAvatars({{41, {Dress1}}, {42, {}}});
    if (c.hasDraft) {
        Tamsine::SaveData::PostTempDraftData draft;
        draft.PostIndex = 0;
        Tamsine::SaveData::CoordItemDraftData entry;
        entry.AvatarId = 41;
        entry.IsShow = true;
        entry.AvatarItemIdList = {Dress1};
        draft.CoordItemDraftDataList.push_back(entry);
        site.db->PostTempDraftAccessor().Save(draft);
    }
    site.db->CoordResetItemAccessor().SaveSetting(pb::DRESS, true);
    Build(c.start);
    auto setting = model->PostSetting();
    setting.ResetCoord = c.resetCoord;
    model->SetPostSetting(setting);
    ASSERT_TRUE(Await(presenter->Open(EditMode::AvatarOrRoom)));
    Settled();
    model->Avatar().ChangeAvatar(41, false);
    // Dress2 is the newest dress owned.
    EXPECT_EQ(WearsNow(Dress2), c.reset);
    EXPECT_EQ(WearsNow(Dress1), !c.reset);
    EXPECT_FALSE(AnyStepNames(Dress1));
}

INSTANTIATE_TEST_SUITE_P(Starts, ItemResetStartTest,
                         ::testing::Values(StartCase{"OptionOn", true, false, NewPostType::Avatar, true},
                                           StartCase{"OptionOff", false, false, NewPostType::Avatar, false},
                                           StartCase{"WorkingDraft", true, true, NewPostType::Avatar, false},
                                           StartCase{"RoomPost", true, false, NewPostType::Room, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a mix's source avatars and the source room

TEST_F(ItemResetTest, AMixStandsEachSourceAvatarAsPostedWithItsSkinOrTheDefaultOne) {
    ClientEquippedItem eye = Worn(Eye1, pb::EYE);
    eye.Scale = 2.7f;
    eye.Offset = 3;
    eye.EyeDistance = 2;
    ClientEquippedItem hair = Worn(Hair1, pb::HAIR);
    hair.HairBrightness = 4;
    hair.IsEyebrowOnHair = true;
    source->postThumbAvatarInfos.emplace_back(
        std::vector<ClientEquippedItem>{Worn(Dress1, pb::DRESS), hair, eye, Worn(Skin2, pb::SKIN)},
        At(-120, 30, 0.8f, 5, 10), 7, "seven");
    // Steps out of the editor's range from someone else's post are drawn within it.
    ClientEquippedItem wildEye = Worn(Eye1, pb::EYE);
    wildEye.Offset = 100000;
    source->postThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{Worn(Dress2, pb::DRESS), wildEye},
                                              At(140, -20, 1.2f, 0, 0), 8, "eight");
    OpenEditor(Kind::Mix);
    auto& avatars = model->Avatar();
    struct Expect {
        std::int64_t id;
        const char* skin;
        float x, y, scale, rotateZ, headRotateZ;
    };
    for (const Expect& e : {Expect{7, Skin2, -120, 30, 0.8f, 5, 10}, Expect{8, Skin, 140, -20, 1.2f, 0, 0}}) {
        SCOPED_TRACE(e.id);
        const auto data = avatars.GetAvatar(e.id);
        ASSERT_NE(data, nullptr);
        ASSERT_NE(data->Avatar(), nullptr);
        EXPECT_FALSE(data->IsMyAvatar);
        EXPECT_TRUE(data->IsShow);
        EXPECT_EQ(data->SkinItemId(), e.skin);
        Tamsine::Avatar* body = data->Avatar();
        EXPECT_FLOAT_EQ(body->GetLocalPosition().x, e.x);
        EXPECT_FLOAT_EQ(body->GetLocalPosition().y, e.y);
        EXPECT_FLOAT_EQ(body->GetScale(), e.scale);
        EXPECT_NEAR(std::fmod(body->GetRotateVec().z + 360.0f, 360.0f), e.rotateZ, 1e-3);
        EXPECT_NEAR(body->GetHeadRotateZ(), e.headRotateZ, 1e-3);
    }
    EXPECT_EQ(avatars.GetAvatar(7)->AvatarName, "seven");
    ASSERT_NE(avatars.CurrentOtherAvatarData(), nullptr);
    EXPECT_EQ(avatars.CurrentOtherAvatarData()->AvatarId, 8);
    // The user's avatar is still the one being dressed.
    EXPECT_EQ(avatars.CurrentMyAvatarData()->AvatarId, 41);
    const Tamsine::Coord::FaceParam face7 = Body(7)->GetFaceParam();
    EXPECT_EQ(face7.EyeOffset, (std::array<std::int32_t, 3>{2, 3, 2}));
    EXPECT_EQ(face7.HairBrightness, 4);
    EXPECT_TRUE(Body(7)->IsEyebrowOnHair());
    EXPECT_FALSE(Body(8)->IsEyebrowOnHair());
    EXPECT_LT(Body(8)->GetFaceParam().EyeOffset[1], 100000);
    EXPECT_GT(Body(8)->GetFaceParam().EyeOffset[1], 0);
}

class SourceRoomTest : public ItemResetTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(SourceRoomTest, ASourceRoomIsTakenOverWithoutPlaceItemsInOrderAndWithoutUndo) {
    source->postThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{Worn(Dress1, pb::DRESS)},
                                              At(0, 0, 1, 0, 0), 7, "seven");
    source->roomItems = {Worn(Place1, pb::PLACE), Worn(Top1, pb::TOP), Worn(Music1, pb::MUSIC)};
    OpenEditor(GetParam());
    // The user's own backdrop went with the rest of the room.
    EXPECT_EQ(RoomIds(), (std::vector<std::string>{Top1, Music1}));
    ASSERT_NE(presenter->CoordListView(), nullptr);
    EXPECT_EQ(presenter->CoordListView()->CurrentCategory(), pb::DRESS);
    EXPECT_FALSE(AnyStepNames(Top1));
    EXPECT_FALSE(AnyStepNames(Music1));
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceRoomTest, ::testing::Values(Kind::Mix, Kind::MashUp),
                         [](const auto& info) { return info.param == Kind::Mix ? "Mix" : "MashUp"; });

// ---- the choice as a user sees it

class ItemResetPictureTest : public ScreenText::WithDrawnNativeTexts<ItemResetTest> {};

TEST_F(ItemResetPictureTest, TheChoiceReadsItsTwoResetsAndTheRoomNote) {
    OpenEditor();
    PressReset();
    ASSERT_NE(Choice(), nullptr);
    Frames(1);
    const auto file = ScreenText::NativeTextPictures::Shot("coord_reset_choice");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(ScreenText::Shows(file, {"かんたんリセット", "詳細リセット", "ルームのアイテムもリセットされます"}));
}

}  // namespace
}  // namespace CoordPresenterResetTesting
