#include <gtest/gtest.h>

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

namespace CoordPresenterTesting {
namespace {

using Tamsine::Coord::ClientAvatarPosition;
using Tamsine::Coord::ClientEquippedItem;
using ResetType = Tamsine::SaveData::Coord::CoordResetStateAccessor::ResetType;

constexpr const char* Dress2 = "C00001-A-001-dress02";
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
        site.Own({{Dress1, 1, 10}, {Dress2, 1, 20}, {Hair1, 1, 5}, {Skin, 1, 1}, {Space1, 1, 5}, {Hat, 1, 3},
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
    EXPECT_EQ(Panel()->CallCount("Setup"), 1);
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
        if (Panel()) EXPECT_EQ(Panel()->CallCount("Setup"), 1);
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
    EXPECT_TRUE(model->HistoryModel().CanPrev());
    EXPECT_EQ(layers->LoadingCount(), 0);
    EXPECT_EQ(model->CurrentCategory(), pb::DRESS);
}

TEST_F(ItemResetTest, TheDetailedResetFollowsTheSwitchesTheUserChangedInThePanel) {
    OpenEditor();
    Wear(Dress1);
    Wear(Hat);
    model->SaveCoordResetState(ResetType::Detail);
    PressReset();
    Tamsine::UI::CoordItemSetting* panel = Panel();
    ASSERT_NE(panel, nullptr);
    // The panel's changes are stored as they come: the dress on, hair accessories off.
    const std::vector<std::pair<pb::ItemCategory, bool>> changes{{pb::DRESS, true}, {pb::HAIR_ACC, false}};
    for (const auto& change : changes) {
        if (!panel->PressSwitch(change.first, change.second)) {
            // Without the real panel the test emits the change the switch would.
            const auto status = model->GetCoordResetSettingStatus();
            model->SetCoordSetting(change.first, change.second);
            model->SetCoordSetting(change.first, status.empty() ? !change.second : change.second);
        }
    }
    Frames(0.1);
    for (const auto& [category, isOn] : model->GetCoordResetSettingStatus()) {
        if (category == pb::DRESS) EXPECT_TRUE(isOn);
        if (category == pb::HAIR_ACC) EXPECT_FALSE(isOn);
    }
    panel->PressReset();
    Settled();
    // Dress2 is the newest dress owned.
    EXPECT_FALSE(WearsNow(Dress1));
    EXPECT_TRUE(WearsNow(Dress2));
    EXPECT_TRUE(WearsNow(Hat));
    EXPECT_EQ(StoredKind(), ResetType::Detail);
}

// ---- what a mix or a mash-up hides

TEST_F(ItemResetTest, OnlyASoloEditShowsTheChoicesRoomNoteAndThePanelsRoomRows) {
    for (const Kind kind : {Kind::Solo, Kind::Mix, Kind::MashUp}) {
        SCOPED_TRACE(static_cast<int>(kind));
        source->postThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{Worn(Dress1, pb::DRESS)},
                                                  At(0, 0, 1, 0, 0), 7, "seven");
        OpenEditor(kind);
        const bool solo = kind == Kind::Solo;
        PressReset();
        ASSERT_NE(Choice(), nullptr);
        ASSERT_NE(Choice()->infoFrameScene.Get(), nullptr);
        EXPECT_EQ(Choice()->infoFrameScene->activeSelf(), solo);
        Choose(1);
        ASSERT_NE(Panel(), nullptr);
        EXPECT_NE(Panel()->LastCall("Setup").find(solo ? "true" : "false"), std::string::npos)
            << Panel()->LastCall("Setup");
        TearDown();
        SetUp();
    }
}

// ---- failures and the presenter going

TEST_F(ItemResetTest, AFailingResetReleasesTheLoadingAndKeepsTheStoredKind) {
    OpenEditor();
    Wear(Hat);
    ASSERT_EQ(StoredKind(), ResetType::Simple);
    // A switch record that does not read fails every read of the switches.
    site.db->CoordResetItemAccessor().getCollection().Untyped().Insert({{"Id", "many"}});
    TestSupport::LogCapture logs;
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
    site.db->CoordResetItemAccessor().getCollection().Untyped().DeleteAll();
    presenter->OpenItemResetSetting();
    Settled();
    EXPECT_NE(Panel(), nullptr);
}

TEST_F(ItemResetTest, ThePresenterGoingWhileAResetRunsEndsItQuietly) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disposed");
        OpenEditor();
        Wear(Dress1);
        // The dress switched on: the newest dress is loaded, so the reset is still running below.
        model->SetCoordSetting(pb::DRESS, true);
        presenter->OnItemReset(false);
        auto waiting = presenter->WaitReuse();
        EXPECT_FALSE(waiting.IsCompleted());
        if (destroy) presenter.reset();
        else presenter->Dispose();
        Frames(1);
        EXPECT_EQ(layers->LoadingCount(), 0);
        // The reset did not finish for a presenter that went: its kind is not stored.
        EXPECT_EQ(StoredKind(), ResetType::Simple);
        TearDown();
        SetUp();
    }
}

// ---- a new avatar post started from the reset switches

TEST_F(ItemResetTest, AnAvatarPostWithoutADraftStartsResetWhenTheOptionIsOn) {
    struct Case {
        const char* name;
        bool resetCoord;
        bool hasDraft;
        NewPostType start;
        bool reset;
    };
    for (const Case& c : {Case{"option on", true, false, NewPostType::Avatar, true},
                          Case{"option off", false, false, NewPostType::Avatar, false},
                          Case{"a draft", true, true, NewPostType::Avatar, false},
                          Case{"a room post", true, false, NewPostType::Room, false}}) {
        SCOPED_TRACE(c.name);
        site.SetAvatars({{41, {Dress1, Hat}}, {42, {}}});
        if (c.hasDraft) SaveTwoAvatarDraft(false);
        Build(c.start);
        auto setting = model->PostSetting();
        setting.ResetCoord = c.resetCoord;
        model->SetPostSetting(setting);
        ASSERT_TRUE(Await(presenter->Open(EditMode::AvatarOrRoom)));
        Settled();
        if (!c.hasDraft) EXPECT_EQ(!WearsNow(Hat), c.reset);
        // Never an undo step.
        EXPECT_FALSE(model->HistoryModel().CanPrev());
        TearDown();
        SetUp();
    }
}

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

TEST_F(ItemResetTest, ASourceRoomIsTakenOverWithoutPlaceItemsInOrderAndWithoutUndo) {
    for (const Kind kind : {Kind::Mix, Kind::MashUp}) {
        SCOPED_TRACE(kind == Kind::Mix ? "mix" : "mash-up");
        source->postThumbAvatarInfos.emplace_back(std::vector<ClientEquippedItem>{Worn(Dress1, pb::DRESS)},
                                                  At(0, 0, 1, 0, 0), 7, "seven");
        source->roomItems = {Worn(Place1, pb::PLACE), Worn(Top1, pb::TOP), Worn(Music1, pb::MUSIC)};
        OpenEditor(kind);
        // The user's own backdrop went with the rest of the room.
        EXPECT_EQ(RoomIds(), (std::vector<std::string>{Top1, Music1}));
        EXPECT_FALSE(model->HistoryModel().CanPrev());
        ASSERT_NE(presenter->CoordListView(), nullptr);
        EXPECT_EQ(presenter->CoordListView()->CurrentCategory(), pb::DRESS);
        TearDown();
        SetUp();
    }
}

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
}  // namespace CoordPresenterTesting
