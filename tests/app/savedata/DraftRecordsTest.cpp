/*
 * Pins down the draft records at three levels: the document a freshly built record turns into, the
 * independence of copies, and the trip through a real database file. The plain tests need only the
 * shared mapper, while the store tests take an open accessor from the fixture and write through
 * its collections. Some store tests insert raw documents through an untyped collection and read
 * them back as records, which shows how absent or misshapen members are handled. A last test fixes
 * the size, order and switches of the reset table.
 */
#include <gtest/gtest.h>

#include "app/coord/Define.h"
#include "tests/app/savedata/DraftStoreFixture.h"

namespace Tamsine::SaveData::DraftRecordsTesting {
namespace {

using namespace DraftTesting;
using nlohmann::ordered_json;

const DocumentMapper& Mapper() { return LocalDbAccessor::Mapper(); }

// A record as the store writes it, embedded records included.
template <class T>
ordered_json Stored(const T& record) {
    return Mapper().ToDocument(record, true);
}

// Expected texts show the stored form exactly. Members without a value are left out instead of
// being written as null, so an unset room or caption is just {}. An unset date is -62135596800000,
// the milliseconds from 1970 back to DateTime::MinValue.
TEST(DraftRecordsTest, NewRecordsHoldTheirConstructionValues) {
    struct Case {
        const char* name;
        ordered_json document;
        // Parsed before comparing, so spacing is free. Member order is not: ordered_json keeps
        // objects as sequences, and the same members in another order compare unequal.
        const char* expected;
    };
    const Case cases[] = {
        {"working draft", Stored(PostTempDraftData{}),
         R"({"Id":0,"DraftId":0,"CurrentType":"None","IsMashUp":false,"IsMix":false,"EditMode":"AvatarOrRoom",
             "PostIndex":0,"CoordItemDraftDataList":[],"DecoDraftDataList":[],"AvatarMoverUnitList":[]})"},
        {"rental working draft", Stored(RentalPostTempDraftData{}),
         R"({"Id":0,"DraftId":0,"UseRentalShopItemIdAndAvatarIdDict":{},"CoordItemDraftDataList":[],
             "DecoDraftDataList":[],"AvatarMoverUnitList":[]})"},
        {"saved draft", Stored(PostDraftData{}),
         R"({"Id":0,"CreatedAt":-62135596800000,"UpdatedAt":-62135596800000,"CurrentType":"None","IsMashUp":false,
             "IsMix":false,"EditMode":"AvatarOrRoom","AtelierDraftDataList":[],"UseRentalShopItemIdAndAvatarIdDict":{},
             "RentalExpireDate":-62135596800000})"},
        {"placement", Stored(AvatarMoverUnit{}),
         R"({"AvatarId":0,"AvatarIndex":0,"AvatarPos":{"x":0.0,"y":0.0,"z":0.0},"AvatarRotate":{"x":0.0,"y":0.0,"z":0.0},
             "AvatarScale":1.0,"AvatarHeadRotate":0.0})"},
        {"decoration", Stored(DecoDraftData{}),
         R"({"DecoType":"None","TextStampType":"White","TextColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},
             "TextBgColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"TextSize":"S","TextAlign":"0",
             "Position":{"x":0.0,"y":0.0,"z":0.0},"Rotate":0.0,"Scale":0.0,"IsFlip":false,"IsInit":false})"},
        {"item entry", Stored(CoordItemDraftData{}),
         R"({"AvatarId":0,"IsShow":false,"AvatarItemIdList":[],"FaceCacheDraftDataList":[]})"},
        {"face values", Stored(FaceCacheDraftData{}),
         R"({"Category":0,"PositionY":0,"Scale":0,"EyeDistance":0,"Brightness":0,"HeadScale":0,
             "IsEyeblowOnHair":false,"EyeColorTint":0})"},
        {"room", Stored(CoordRoomDraftData{}), "{}"},
        {"caption", Stored(CaptionDraftData{}), "{}"},
        {"picture", Stored(AtelierDraftData{}), R"({"PostIndex":0,"CoordItemDraftDataList":[]})"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports all differing records by
    // name.
    for (const auto& c : cases) EXPECT_EQ(c.document, ordered_json::parse(c.expected)) << c.name;
}

TEST(DraftRecordsTest, CopiesAreValuesAndACopyAsNewLosesOnlyItsKeys) {
    // DraftId 9 here and Id 4 below make both keys non-zero, so that their reset to 0 can be seen.
    auto source = Picture(3, {"a"}, 9);
    source.Id = 4;
    source.IsMix = true;
    source.CaptionDraftData = Caption("c");
    source.AvatarMoverUnitList = {Mover(1, 2, 3, 0.5f, 10)};

    PostTempDraftData asNew(source, PostTempDraftData::CopyAsNew{});
    EXPECT_EQ(asNew.Id, 0);
    EXPECT_EQ(asNew.DraftId, 0);
    // Putting the two keys back must make the records equal again. That proves the copy lost
    // nothing else, including members that this test does not name.
    asNew.Id = source.Id;
    asNew.DraftId = source.DraftId;
    EXPECT_EQ(asNew, source);

    // An ordinary copy keeps the keys, and never shares a list with its source.
    PostTempDraftData copy = source;
    EXPECT_EQ(copy.Id, 4);
    copy.CoordItemDraftDataList[0].AvatarItemIdList.push_back("b");
    copy.AvatarMoverUnitList.clear();
    EXPECT_EQ(source.CoordItemDraftDataList[0].AvatarItemIdList.size(), 1u);
    EXPECT_EQ(source.AvatarMoverUnitList.size(), 1u);

    // The copy is compared with == and also with literal values, so the scale and head rotation
    // checks do not depend on how == is written.
    const AvatarMoverUnit unit = Mover(7, -1, 2, 0.25f, 33);
    const AvatarMoverUnit unitCopy(unit);
    EXPECT_EQ(unitCopy, unit);
    EXPECT_EQ(unitCopy.AvatarScale, 0.25f);
    EXPECT_EQ(unitCopy.AvatarHeadRotate, 33);
}

// A suite of its own, because GoogleTest does not allow TEST and TEST_F to share one suite name.
class DraftRecordStoreTest : public DraftStoreFixture {};

TEST_F(DraftRecordStoreTest, AFullSavedDraftComesBackFromTheStoreAsItWent) {
    PostDraftData draft;
    // Built in UTC for a fixed instant, then turned local, the kind in which stored dates come
    // back. The 678 ms show that the store keeps the fraction to the millisecond.
    draft.CreatedAt = Engine::DateTime(2026, 1, 2, 3, 4, 5, 678, Engine::DateTimeKind::Utc).ToLocalTime();
    draft.UpdatedAt = draft.CreatedAt.AddMinutes(5);
    draft.ThumbnailBin = std::vector<std::uint8_t>{0, 255, 10, 13};
    draft.CurrentType = UI::NewPostType::Multi;
    draft.IsMashUp = true;
    draft.CollabPostId = "collab";
    draft.EditMode = Tamsine::Coord::EditMode::Log;
    draft.RentalShopId = "shop";
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. A detour through floating point
    // would come back as 9007199254740992.
    draft.UseRentalShopItemIdAndAvatarIdDict = {{"rent-a", 1}, {"rent-b", 9007199254740993}};
    draft.RentalExpireDate = draft.CreatedAt.AddDays(7);
    draft.CaptionDraftData = CaptionDraftData{" spaced body ", std::vector<std::string>{"#x", "#y"}};
    AtelierDraftData picture;
    picture.PostIndex = 1;
    auto entry = Item(42, {"dress", "skin"}, true);
    // Values go by position: -3 is PositionY, and the seventh, true, is IsEyeblowOnHair, which is
    // looked up in the stored document below.
    entry.FaceCacheDraftDataList = {FaceCacheDraftData{pb::EYEBROW, -3, 0, 0, 0, 0, true, 0},
                                    FaceCacheDraftData{pb::EYE, 1, 2, 3, 0, 0, false, 4}};
    picture.CoordItemDraftDataList = {entry};
    CoordRoomDraftData room = Room({"space", "top"});
    room.PostBlurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_FRONT_BLUR);
    room.PostFilterOptionData = Tamsine::Coord::PostFilterOptionData(std::nullopt);
    picture.CoordRoomDraftData = room;
    AvatarMoverUnit unit = Mover(42, -1, 1.25f, 0.8f, -12.5f);
    unit.AvatarRotate = {0, 180, 7.5f};
    // In a saved picture this list is optional, unlike the plain list of a working draft, so unset
    // and empty are different states here.
    picture.AvatarMoverUnitList = std::vector<AvatarMoverUnit>{unit};
    DecoDraftData deco = Deco("#tag");
    deco.DecoType = Tamsine::Coord::DecoType::HashTag;
    deco.TextAlign = Brivel::Input::NativeEditText::HAlign::Center;
    deco.TextColor = {0.1f, 0.2f, 0.3f, 0.4f};
    picture.DecoDraftDataList = std::vector<DecoDraftData>{deco};
    draft.AtelierDraftDataList = {picture};

    auto collection = Saved().getCollection();
    collection.Insert(draft);
    const auto read = Saved().FindDraft(draft.Id);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, draft);
    EXPECT_EQ(read->CreatedAt.Millisecond(), 678);
    EXPECT_EQ(read->AtelierDraftDataList[0].CoordRoomDraftData->PostFilterOptionData->FilterId(), "");

    // The raw document is checked too, since a format change made alike in writing and reading
    // would pass the round trip yet break files already on disk. Blur type and alignment are
    // stored by name, but Category as the number 22. The four thumbnail bytes become Base64 text.
    const auto stored = Documents(Saved())[0];
    const auto& storedPicture = stored["AtelierDraftDataList"][0];
    EXPECT_EQ(storedPicture["CoordRoomDraftData"]["PostBlurOptionData"]["BlurType"], "FRONT_BLUR");
    EXPECT_EQ(storedPicture["CoordItemDraftDataList"][0]["FaceCacheDraftDataList"][0]["Category"], 22);
    EXPECT_EQ(storedPicture["CoordItemDraftDataList"][0]["FaceCacheDraftDataList"][0]["IsEyeblowOnHair"], true);
    EXPECT_EQ(storedPicture["DecoDraftDataList"][0]["TextAlign"], "Center");
    EXPECT_EQ(stored["UseRentalShopItemIdAndAvatarIdDict"]["rent-b"], 9007199254740993);
    EXPECT_EQ(stored["ThumbnailBin"], "AP8KDQ==");
    EXPECT_EQ(stored["CaptionDraftData"]["Body"], " spaced body ");
}

TEST_F(DraftRecordStoreTest, DocumentsMissingMembersReadAsNewRecords) {
    auto temp = Temp().getCollection().Untyped();
    // An untyped collection has no record to take the key type from, so it is set to the integers
    // that the records' Id uses.
    temp.SetKeyType(Brivel::DocDb::KeyType::Int);
    temp.Insert(ordered_json::parse(R"({"PostIndex":2,"AvatarMoverUnitList":[{"AvatarId":5}],
                                        "CoordItemDraftDataList":[{"AvatarId":5}],"CoordRoomDraftData":{}})"));
    const auto draft = Temp().GetOrDefault(2);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->CurrentType, UI::NewPostType::None);
    // 1.0 and not 0: an absent member keeps the value given at construction, also in records
    // nested in lists.
    EXPECT_EQ(draft->AvatarMoverUnitList[0].AvatarScale, 1.0f);
    EXPECT_TRUE(draft->CoordItemDraftDataList[0].AvatarItemIdList.empty());
    // The room was stored as {}, so the record exists with its list unset. The caption was absent,
    // so there is no record at all.
    EXPECT_FALSE(draft->CoordRoomDraftData->RoomItemIdList);
    EXPECT_FALSE(draft->CaptionDraftData);

    auto saved = Saved().getCollection().Untyped();
    saved.SetKeyType(Brivel::DocDb::KeyType::Int);
    saved.Insert(ordered_json::parse(R"({"AtelierDraftDataList":[{"PostIndex":0}]})"));
    const auto all = Saved().GetAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].RentalExpireDate, Engine::DateTime::MinValue);
    EXPECT_FALSE(all[0].AtelierDraftDataList[0].DecoDraftDataList);
    // MinValue lies before any current time, yet a draft without a rental date must not count as
    // expired.
    EXPECT_FALSE(Saved().HasAnyRentalExpiredDraft());

    // Has to come last: once this document is in, reading the whole collection throws instead of
    // skipping the bad entry.
    auto wrong = Saved().getCollection().Untyped();
    wrong.Insert(ordered_json::parse(R"({"UseRentalShopItemIdAndAvatarIdDict":["not","a","map"]})"));
    EXPECT_THROW(Saved().GetAll(), Engine::SerializationException);
}

TEST(DraftRecordsTest, TheResetTableListsTwentySevenSwitchesInTheEditorsOrder) {
    const auto& table = Tamsine::Coord::Define::DefaultResetItem;
    // ASSERT, because the fixed indexes below would run past the end of a shorter table.
    ASSERT_EQ(table.size(), 27u);
    EXPECT_EQ(table.front(), std::make_pair(pb::DRESS, false));
    EXPECT_EQ(table[2], std::make_pair(pb::HAIR_BRIGHTNESS, false));
    EXPECT_EQ(table[18], std::make_pair(pb::SKIN, false));
    EXPECT_EQ(table[19], std::make_pair(pb::HAIR_ACC, true));
    EXPECT_EQ(table.back(), std::make_pair(pb::BOTTOM, true));
    // The switches that are on do not simply fill the tail: indexes 19 to 26 are eight entries,
    // but only seven in the table are true.
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& entry) { return entry.second; }), 7);
}

}  // namespace
}  // namespace Tamsine::SaveData::DraftRecordsTesting
