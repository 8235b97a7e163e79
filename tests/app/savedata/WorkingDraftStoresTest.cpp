/*
 * Checks the stores that keep drafts of posts and rental posts while they are being edited. Most
 * checks stand in a table: each case runs a sequence of store calls, and one parameterised test
 * compares the documents left in a collection with expected JSON. The single tests at the end
 * cover lookups, counts and the rewriting of a page list. The post store finds a draft by picture
 * index and the rental store by shop id, and the narrower writes, such as those for decorations,
 * placements or captions, change a draft only where one already exists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/savedata/DraftStoreFixture.h"

namespace Tamsine::SaveData::WorkingDraftStoresTesting {
namespace {

using namespace DraftTesting;
using nlohmann::ordered_json;
using Tamsine::Coord::EditMode;
using UI::NewPostType;

constexpr std::int32_t P0 = 0;
const std::string ShopA = "shop-a";

// Saves a plain picture with fixed settings, so that a case names an index or a room only where it
// matters. The first call for an index creates its draft, and later calls update it.
void Post(PostTempDraftAccessor& temp, std::vector<CoordItemDraftData> items, std::int32_t index = P0,
          std::optional<CoordRoomDraftData> room = Room({"r1"})) {
    temp.SavePostInfo(items, room, NewPostType::Avatar, false, false, std::nullopt, EditMode::AvatarOrRoom, index);
}

// Does the same for the rental store, where the shop id takes the place of the picture index in
// selecting the draft.
void RentalPost(RentalPostTempDraftAccessor& rental, std::vector<CoordItemDraftData> items,
                const std::string& shop = ShopA) {
    rental.SavePostInfo(items, Room({"r1"}), shop, {{"rent-1", 1}});
}

// Builds a saved draft whose pictures carry their index in their contents: index 1 gives item
// "i1", room "room1" and decoration "d1". The expected documents can thus show which picture a
// working draft came from. The caption belongs to the draft as a whole, and an empty index list
// gives a draft without pictures.
PostDraftData SavedWithPictures(std::int32_t id, std::vector<std::int32_t> indexes) {
    PostDraftData saved;
    saved.Id = id;
    saved.CurrentType = NewPostType::Multi;
    saved.IsMix = true;
    saved.CollabPostId = "p-7";
    saved.EditMode = EditMode::Deco;
    saved.CaptionDraftData = Caption("shared");
    for (const auto index : indexes) {
        AtelierDraftData picture;
        picture.PostIndex = index;
        picture.CoordItemDraftDataList = {Item(1, {"i" + std::to_string(index)})};
        picture.CoordRoomDraftData = Room({"room" + std::to_string(index)});
        picture.AvatarMoverUnitList = std::vector<AvatarMoverUnit>{Mover(1, 0, 2, 1, 0)};
        picture.DecoDraftDataList = std::vector<DecoDraftData>{Deco("d" + std::to_string(index))};
        saved.AtelierDraftDataList.push_back(picture);
    }
    return saved;
}

// Gives the steps of every case one signature, whichever store they use. It holds references only,
// so the fixture that owns the stores must outlive it.
struct Stores {
    PostTempDraftAccessor& temp;
    RentalPostTempDraftAccessor& rental;
};

// Says which store's documents a case compares. The steps can reach both.
enum class Collection { Temp, Rental };

struct SequenceCase {
    const char* name;
    Collection collection;
    std::function<void(Stores&)> steps;
    // The documents in key order, each with the members it must have (null: absent).
    const char* expected;

    // GoogleTest finds this function through the argument's type and prints the case name in its
    // reports instead of the bytes of the struct.
    friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

const ordered_json NoFaces = ordered_json::array();

const SequenceCase sequenceCases[] = {
    {"a new picture starts without a draft id, decorations, placements or caption", Collection::Temp,
     [](Stores& s) {
         // The two flags are IsMashUp and then IsMix. The picture index 2 is stored as a member,
         // while the document key is 1 because this is the first document.
         s.temp.SavePostInfo({Item(1, {"a", "skin"})}, Room({"r"}), NewPostType::Theme, false, true, "p-1",
                             EditMode::Deco, 2);
     },
     R"([{"Id":1,"DraftId":0,"CurrentType":"Theme","IsMashUp":false,"IsMix":true,"CollabPostId":"p-1",
          "EditMode":"Deco","PostIndex":2,
          "CoordItemDraftDataList":[{"AvatarId":1,"IsShow":true,"AvatarItemIdList":["a","skin"],"FaceCacheDraftDataList":[]}],
          "CoordRoomDraftData":{"RoomItemIdList":["r"]},"DecoDraftDataList":[],"AvatarMoverUnitList":[],
          "CaptionDraftData":null}])"},
    {"a second SavePostInfo keeps draft id, decorations, placements and caption and takes the room also when none",
     Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         // This and the next three calls fill what SavePostInfo has no parameter for, so that the
         // last call has something it could lose.
         s.temp.ApplyDraftId(7);
         s.temp.SaveDeco(std::vector<DecoDraftData>{Deco("hello")}, P0);
         // Mover takes the avatar id, the order index, the x position, the scale and the head
         // rotation, as the stored unit shows: x is 1 and the scale is 2.
         s.temp.SaveMover({Mover(1, 0, 1, 2, 0)}, P0);
         s.temp.SaveCaptionBody("cap", P0);
         // What the call carries replaces the stored value, and that includes "no room", which
         // removes r1. What it has no parameter for stays as it was.
         s.temp.SavePostInfo({Item(1, {"b"}, false)}, std::nullopt, NewPostType::Room, true, false, "p-9",
                             EditMode::Choice, P0);
     },
     R"([{"Id":1,"DraftId":7,"CurrentType":"Room","IsMashUp":true,"CollabPostId":"p-9","EditMode":"Choice",
          "CoordItemDraftDataList":[{"AvatarId":1,"IsShow":false,"AvatarItemIdList":["b"],"FaceCacheDraftDataList":[]}],
          "CoordRoomDraftData":null,
          "DecoDraftDataList":[{"DecoType":"Text","TextStampType":"White","TextColor":{"r":0,"g":0,"b":0,"a":0},
                                "TextBgColor":{"r":0,"g":0,"b":0,"a":0},"TextSize":"S","TextAlign":"0","Value":"hello",
                                "Position":{"x":0,"y":0,"z":0},"Rotate":0,"Scale":1,"IsFlip":false,"IsInit":false}],
          "AvatarMoverUnitList":[{"AvatarId":1,"AvatarIndex":0,"AvatarPos":{"x":1,"y":0,"z":0},
                                  "AvatarRotate":{"x":0,"y":0,"z":0},"AvatarScale":2,"AvatarHeadRotate":0}],
          "CaptionDraftData":{"Body":"cap"}}])"},
    {"a stored avatar keeps its face values, a new one comes with its own, one left out stays", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"}), Item(2, {"x"})});
         s.temp.SavePositionY(1, pb::EYE, 3, P0);
         auto newcomer = Item(3, {"n"});
         newcomer.FaceCacheDraftDataList = {FaceCacheDraftData{pb::HAIR, 0, 0, 0, 5, 0, false, 0}};
         auto changed = Item(1, {"c"});
         changed.FaceCacheDraftDataList = {FaceCacheDraftData{pb::LIP, 9}};
         // Entries are matched by avatar id. Avatar 1 takes item "c" but keeps its stored EYE
         // record, and the LIP record sent with it is dropped. Avatar 3 is not stored yet, so it
         // is appended with its HAIR record. Avatar 2 is missing from the call and stays, so
         // leaving an avatar out is no way to delete it; RemoveAvatar does that.
         Post(s.temp, {changed, newcomer});
     },
     R"([{"CoordItemDraftDataList":[
          {"AvatarId":1,"IsShow":true,"AvatarItemIdList":["c"],"FaceCacheDraftDataList":[
            {"Category":21,"PositionY":3,"Scale":0,"EyeDistance":0,"Brightness":0,"HeadScale":0,"IsEyeblowOnHair":false,"EyeColorTint":0}]},
          {"AvatarId":2,"IsShow":true,"AvatarItemIdList":["x"],"FaceCacheDraftDataList":[]},
          {"AvatarId":3,"IsShow":true,"AvatarItemIdList":["n"],"FaceCacheDraftDataList":[
            {"Category":20,"PositionY":0,"Scale":0,"EyeDistance":0,"Brightness":5,"HeadScale":0,"IsEyeblowOnHair":false,"EyeColorTint":0}]}]}])"},
    {"face writes append one record per category and then update it; the eyebrow flag goes to the eyebrow record",
     Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         s.temp.SavePositionY(1, pb::NOSE, 2, P0);
         // Same avatar and same category, so the NOSE record goes from 2 to 5 and no second one
         // appears.
         s.temp.SavePositionY(1, pb::NOSE, 5, P0);
         s.temp.SaveScale(1, pb::EYE, 4, P0);
         // Scale, distance and tint share the category EYE and so end up in one record with 4, -2
         // and 6. Each writer must leave the fields of the others alone.
         s.temp.SaveEyeDistance(1, pb::EYE, -2, P0);
         s.temp.SaveEyeColorTint(1, pb::EYE, 6, P0);
         s.temp.SaveBrightness(1, pb::HAIR, 7, P0);
         s.temp.SaveHeadScale(1, pb::FACELINE, 8, P0);
         // No category is passed here: the store picks the eyebrow record itself and appends it as
         // the fifth, since there is none yet. Records stand in the order of their first write,
         // not by category number.
         s.temp.SaveEyebrowOnHair(1, true, P0);
     },
     R"([{"CoordItemDraftDataList":[{"AvatarId":1,"FaceCacheDraftDataList":[
          {"Category":23,"PositionY":5,"Scale":0,"EyeDistance":0,"Brightness":0,"HeadScale":0,"IsEyeblowOnHair":false,"EyeColorTint":0},
          {"Category":21,"PositionY":0,"Scale":4,"EyeDistance":-2,"Brightness":0,"HeadScale":0,"IsEyeblowOnHair":false,"EyeColorTint":6},
          {"Category":20,"PositionY":0,"Scale":0,"EyeDistance":0,"Brightness":7,"HeadScale":0,"IsEyeblowOnHair":false,"EyeColorTint":0},
          {"Category":26,"PositionY":0,"Scale":0,"EyeDistance":0,"Brightness":0,"HeadScale":8,"IsEyeblowOnHair":false,"EyeColorTint":0},
          {"Category":22,"PositionY":0,"Scale":0,"EyeDistance":0,"Brightness":0,"HeadScale":0,"IsEyeblowOnHair":true,"EyeColorTint":0}],
          "AvatarItemIdList":["a"],"IsShow":true}]}])"},
    {"a face value of an avatar without an item entry is kept nowhere", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         // Face records live inside an avatar's item entry. Avatar 9 has none, so the call must
         // neither fail nor make an entry for it.
         s.temp.SavePositionY(9, pb::EYE, 3, P0);
         s.temp.SaveEyebrowOnHair(9, true, P0);
     },
     R"([{"CoordItemDraftDataList":[{"AvatarId":1,"IsShow":true,"AvatarItemIdList":["a"],"FaceCacheDraftDataList":[]}]}])"},
    {"moving a new avatar appends its unit whole; moving it again leaves its head rotation", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         s.temp.SaveMover({Mover(1, 0, 1, 2, 30)}, P0);
         // Avatar 1 is already placed, so its index, position and scale become 2, 5 and 3 while
         // its head rotation stays 30 and the 99 is ignored. Avatar 4 is new and is stored with
         // all its values, the index -1 and the head rotation 10 among them.
         s.temp.SaveMover({Mover(1, 2, 5, 3, 99), Mover(4, -1, 0, 1, 10)}, P0);
     },
     R"([{"AvatarMoverUnitList":[
          {"AvatarId":1,"AvatarIndex":2,"AvatarPos":{"x":5,"y":0,"z":0},"AvatarRotate":{"x":0,"y":0,"z":0},"AvatarScale":3,"AvatarHeadRotate":30},
          {"AvatarId":4,"AvatarIndex":-1,"AvatarPos":{"x":0,"y":0,"z":0},"AvatarRotate":{"x":0,"y":0,"z":0},"AvatarScale":1,"AvatarHeadRotate":10}]}])"},
    {"turning a placed head takes its order and head rotation only", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         s.temp.SaveMover({Mover(1, 0, 1, 2, 30)}, P0);
         // The counterpart of SaveMover for a placed avatar: index 4 and rotation 45 are taken,
         // while the two nines for position and scale are ignored, so x stays 1 and the scale 2.
         s.temp.SaveHeadRotate({Mover(1, 4, 9, 9, 45)}, P0);
     },
     R"([{"AvatarMoverUnitList":[
          {"AvatarId":1,"AvatarIndex":4,"AvatarPos":{"x":1,"y":0,"z":0},"AvatarScale":2,"AvatarHeadRotate":45}]}])"},
    {"the rental store keeps a placed avatar's order when it moves or turns", Collection::Rental,
     [](Stores& s) {
         RentalPost(s.rental, {Item(1, {"a"})});
         s.rental.SaveMover({Mover(1, 3, 1, 2, 30)}, ShopA);
         // Here the two stores differ. The post store would take the new index 0, but the rental
         // store keeps 3 and changes only position and scale, to 6 and 4.
         s.rental.SaveMover({Mover(1, 0, 6, 4, 99)}, ShopA);
         // Turning leaves the index at 3 as well. Only the 45 is stored, not the index 1 nor the
         // nines.
         s.rental.SaveHeadRotate({Mover(1, 1, 9, 9, 45)}, ShopA);
     },
     R"([{"ShopId":"shop-a","AvatarMoverUnitList":[
          {"AvatarId":1,"AvatarIndex":3,"AvatarPos":{"x":6,"y":0,"z":0},"AvatarScale":4,"AvatarHeadRotate":45}]}])"},
    {"writes before any SavePostInfo of the picture store nothing", Collection::Temp,
     [](Stores& s) {
         s.temp.SaveDeco(std::vector<DecoDraftData>{Deco("d")}, P0);
         // SaveDeco takes either stored decoration records or the editor's own items. The
         // written-out element types select the overload, and both have to do nothing when the
         // picture has no draft.
         s.temp.SaveDeco(std::vector<Tamsine::Coord::DecoItem>{Tamsine::Coord::DecoItem{}}, P0);
         s.temp.SaveMover({Mover(1, 0, 1, 1, 0)}, P0);
         s.temp.SaveHeadRotate({Mover(1, 0, 1, 1, 0)}, P0);
         s.temp.SavePositionY(1, pb::EYE, 1, P0);
         s.temp.SaveEyebrowOnHair(1, true, P0);
         s.temp.SaveFilterOption(Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_BACK_BLUR),
                                 std::nullopt, P0);
         // A caption write makes a missing caption record inside a draft, as a later case shows,
         // but it never makes the draft itself.
         s.temp.SaveCaptionBody("b", P0);
         s.temp.SaveCaptionTags(std::vector<std::string>{"#t"}, P0);
         s.temp.RemoveAvatar(P0, 1);
         // This call names no picture and goes over whatever drafts are stored, so with none it
         // has nothing to do.
         s.temp.ApplyDraftId(3);
     },
     "[]"},
    {"writes to another picture leave the stored one alone", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         // Picture 1 has no draft. The write must not make one, and it must not fall back to the
         // only draft there is.
         s.temp.SaveDeco(std::vector<DecoDraftData>{Deco("d")}, 1);
         s.temp.SaveCaptionBody("b", 1);
         s.temp.SaveMover({Mover(1, 0, 1, 1, 0)}, 1);
     },
     R"([{"PostIndex":0,"DecoDraftDataList":[],"CaptionDraftData":null,"AvatarMoverUnitList":[]}])"},
    {"decorations from the editor keep their thirteen fields and leave its id and flags behind", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         // An earlier decoration is put in place first. The single entry expected afterwards means
         // that SaveDeco replaces the list and does not append to it.
         s.temp.SaveDeco(std::vector<DecoDraftData>{Deco("old")}, P0);
         Tamsine::Coord::DecoItem item;
         // The values differ from those a plain text decoration stores in the case of the second
         // SavePostInfo, such as size S or scale 1, so a field skipped by the conversion would
         // show.
         item.DecoType = Tamsine::Coord::DecoType::Balloon;
         item.TextStampType = Tamsine::TextStampType::WhiteWithBg;
         // Fractions such as 0.5 and 0.25 are exact in binary, so the stored floats equal the
         // decimal numbers in the expected JSON.
         item.TextColor = {1, 0.5f, 0, 1};
         item.TextBgColor = {0, 0, 1, 0.25f};
         item.TextSize = Tamsine::Coord::TextSize::LL;
         item.TextAlign = Brivel::Input::NativeEditText::HAlign::Right;
         item.BalloonKey = "b-2";
         item.Value = " say hi ";
         item.Position = {1.5f, -2, 3};
         item.Rotate = 270;
         item.Scale = 0.75f;
         item.IsFlip = true;
         item.IsInit = true;
         // This flag and the next exist on the editor's item and have no counterpart among the
         // thirteen stored fields.
         item.IgnoreHistory = true;
         item.IsLocked = true;
         s.temp.SaveDeco(std::vector<Tamsine::Coord::DecoItem>{item}, P0);
     },
     R"([{"DecoDraftDataList":[{"DecoType":"Balloon","TextStampType":"WhiteWithBg","TextColor":{"r":1,"g":0.5,"b":0,"a":1},
          "TextBgColor":{"r":0,"g":0,"b":1,"a":0.25},"TextSize":"LL","TextAlign":"Right","BalloonKey":"b-2",
          "Value":" say hi ","Position":{"x":1.5,"y":-2,"z":3},"Rotate":270,"Scale":0.75,"IsFlip":true,"IsInit":true}]}])"},
    {"filter options go onto the room record; a picture without one gets an empty record", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})}, 0);
         // The missing room has to be passed explicitly, because the helper's default is room r1.
         // Filter options are kept inside the room record, so for this picture the write has to
         // create that record first.
         Post(s.temp, {Item(1, {"a"})}, 1, std::nullopt);
         for (const std::int32_t index : {0, 1})
             s.temp.SaveFilterOption(Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_BACK_BLUR),
                                     Tamsine::Coord::PostFilterOptionData("F00002-F-warm"), index);
     },
     R"([{"PostIndex":0,"CoordRoomDraftData":{"RoomItemIdList":["r1"],"PostBlurOptionData":{"BlurType":"BACK_BLUR"},
                                              "PostFilterOptionData":{"FilterId":"F00002-F-warm"}}},
         {"PostIndex":1,"CoordRoomDraftData":{"PostBlurOptionData":{"BlurType":"BACK_BLUR"},
                                              "PostFilterOptionData":{"FilterId":"F00002-F-warm"}}}])"},
    {"caption writes make the record and set only their own field", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})});
         // The caption is still null at this point, so this call creates the record. The next one
         // finds it and must leave the tags in place.
         s.temp.SaveCaptionTags(std::vector<std::string>{"#a", "#b"}, P0);
         s.temp.SaveCaptionBody("body", P0);
     },
     R"([{"CaptionDraftData":{"Body":"body","Tags":["#a","#b"]}}])"},
    {"removing an avatar takes every item entry and placement of it", Collection::Temp,
     [](Stores& s) {
         auto draft = Picture(P0, {"a"});
         // Avatar 1 gets two item entries on purpose: removing it has to go through the whole list
         // and not stop at the first match.
         draft.CoordItemDraftDataList = {Item(1, {"a"}), Item(2, {"b"}), Item(1, {"c"})};
         draft.AvatarMoverUnitList = {Mover(1, 0, 0, 1, 0), Mover(2, 1, 0, 1, 0)};
         s.temp.Save(draft);
         // The picture index comes first here and the avatar id second, the other way round from
         // the face writers. Both are integers, so swapped arguments would still compile.
         s.temp.RemoveAvatar(P0, 1);
     },
     R"([{"CoordItemDraftDataList":[{"AvatarId":2,"AvatarItemIdList":["b"]}],
          "AvatarMoverUnitList":[{"AvatarId":2,"AvatarIndex":1}]}])"},
    {"a draft id goes to every working draft", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})}, 0);
         Post(s.temp, {Item(1, {"a"})}, 1);
         // There is no picture argument: both pages belong to one saved draft and must carry the
         // same number.
         s.temp.ApplyDraftId(12);
     },
     R"([{"PostIndex":0,"DraftId":12},{"PostIndex":1,"DraftId":12}])"},
    {"a saved draft replaces all working drafts, one per picture, sharing its caption", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(5, {"old"})}, 0);
         Post(s.temp, {Item(5, {"old"})}, 3);
         // The old documents had keys 1 and 2, so the new keys 3 and 4 show that they were deleted
         // and not updated. Picture 3 is gone as well, though the saved draft does not mention it.
         // The saved draft's own Id 4 becomes the DraftId of both documents; that the second one
         // also has key 4 is a coincidence.
         s.temp.ApplyPostDraftData(SavedWithPictures(4, {0, 1}));
     },
     R"([{"Id":3,"DraftId":4,"CurrentType":"Multi","IsMix":true,"CollabPostId":"p-7","EditMode":"Deco","PostIndex":0,
          "CoordItemDraftDataList":[{"AvatarId":1,"AvatarItemIdList":["i0"]}],"CoordRoomDraftData":{"RoomItemIdList":["room0"]},
          "DecoDraftDataList":[{"Value":"d0"}],"AvatarMoverUnitList":[{"AvatarId":1}],"CaptionDraftData":{"Body":"shared"}},
         {"Id":4,"DraftId":4,"PostIndex":1,"CoordRoomDraftData":{"RoomItemIdList":["room1"]},
          "DecoDraftDataList":[{"Value":"d1"}],"CaptionDraftData":{"Body":"shared"}}])"},
    {"a saved draft without pictures leaves no working drafts", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(5, {"old"})}, 0);
         // The old drafts are cleared even though the saved draft has no pictures to put in their
         // place.
         s.temp.ApplyPostDraftData(SavedWithPictures(4, {}));
     },
     "[]"},
    {"the rental draft of a shop takes the room, the shop id and a copy of the rented items; shop ids are exact",
     Collection::Rental,
     [](Stores& s) {
         RentalPost(s.rental, {Item(1, {"a"})});
         // This id differs from "shop-a" only in case, yet it gets a draft of its own under key 2.
         s.rental.SavePostInfo({Item(1, {"b"}), Item(2, {"c"})}, std::nullopt, "SHOP-A", {{"rent-9", 2}});
         // The draft of "shop-a" is updated under its old key 1. The map of rented items is
         // replaced as a whole, so "rent-1" is gone and not merged with the two new ones.
         s.rental.SavePostInfo({Item(1, {"d"})}, Room({"r2"}), ShopA, {{"rent-2", 1}, {"rent-3", 1}});
         s.rental.SaveCaptionBody("mine", ShopA);
     },
     R"([{"Id":1,"DraftId":0,"ShopId":"shop-a","UseRentalShopItemIdAndAvatarIdDict":{"rent-2":1,"rent-3":1},
          "CoordItemDraftDataList":[{"AvatarId":1,"AvatarItemIdList":["d"]}],"CoordRoomDraftData":{"RoomItemIdList":["r2"]},
          "CaptionDraftData":{"Body":"mine"}},
         {"Id":2,"ShopId":"SHOP-A","UseRentalShopItemIdAndAvatarIdDict":{"rent-9":2},"CoordRoomDraftData":null,
          "CaptionDraftData":null,"CoordItemDraftDataList":[{"AvatarId":1},{"AvatarId":2}]}])"},
    {"the rental draft id goes to the shop's draft only, and nowhere for a shop without one", Collection::Rental,
     [](Stores& s) {
         RentalPost(s.rental, {Item(1, {"a"})}, "s1");
         RentalPost(s.rental, {Item(1, {"a"})}, "s2");
         s.rental.ApplyDraftId(8, "s2");
         // Shop "s3" has no draft, so the number 9 is stored nowhere and no draft is made to hold
         // it.
         s.rental.ApplyDraftId(9, "s3");
     },
     R"([{"ShopId":"s1","DraftId":0},{"ShopId":"s2","DraftId":8}])"},
    {"a rental saved draft replaces its shop's drafts by one from its first picture", Collection::Rental,
     [](Stores& s) {
         RentalPost(s.rental, {Item(1, {"a"})}, "s1");
         RentalPost(s.rental, {Item(1, {"a"})}, "s2");
         // The saved draft has two pictures but a shop gets a single draft from it, so only "i0",
         // "room0" and "d0" appear in the result.
         auto saved = SavedWithPictures(6, {0, 1});
         saved.RentalShopId = "s1";
         saved.UseRentalShopItemIdAndAvatarIdDict = {{"rent-5", 1}};
         // The shop id inside the saved draft decides what is replaced. The draft of "s1" under
         // key 1 is deleted and its successor gets key 3, so it now comes after the untouched "s2"
         // in key order.
         s.rental.ApplyPostDraftData(saved);
     },
     R"([{"Id":2,"ShopId":"s2"},
         {"Id":3,"DraftId":6,"ShopId":"s1","UseRentalShopItemIdAndAvatarIdDict":{"rent-5":1},
          "CoordItemDraftDataList":[{"AvatarId":1,"AvatarItemIdList":["i0"]}],"CoordRoomDraftData":{"RoomItemIdList":["room0"]},
          "DecoDraftDataList":[{"Value":"d0"}],"AvatarMoverUnitList":[{"AvatarId":1}],"CaptionDraftData":{"Body":"shared"}}])"},
    {"a rental saved draft without pictures writes one draft with empty lists and no room", Collection::Rental,
     [](Stores& s) {
         auto saved = SavedWithPictures(6, {});
         saved.RentalShopId = "s1";
         // The post store writes nothing for a saved draft without pictures. The rental store
         // still writes one document, since draft id, shop and caption come from the saved draft
         // itself and not from a picture.
         s.rental.ApplyPostDraftData(saved);
     },
     R"([{"DraftId":6,"ShopId":"s1","CoordItemDraftDataList":[],"DecoDraftDataList":[],"AvatarMoverUnitList":[],
          "CoordRoomDraftData":null,"CaptionDraftData":{"Body":"shared"}}])"},
    {"clearing a picture or a shop deletes its documents only", Collection::Temp,
     [](Stores& s) {
         Post(s.temp, {Item(1, {"a"})}, 0);
         Post(s.temp, {Item(1, {"a"})}, 1);
         // A second document for picture 1 makes sure that Clear deletes all matches and not just
         // the first, which is the one a lookup would return.
         auto duplicate = Picture(1, {"b"});
         s.temp.Save(duplicate);
         s.temp.Clear(1);
     },
     R"([{"PostIndex":0}])"},
    {"clearing a shop deletes its draft only", Collection::Rental,
     [](Stores& s) {
         RentalPost(s.rental, {Item(1, {"a"})}, "s1");
         RentalPost(s.rental, {Item(1, {"a"})}, "s2");
         s.rental.Clear("s1");
         // Shop ids are matched by exact case here too, so this call deletes nothing and "s2"
         // remains.
         s.rental.Clear("S2");
     },
     R"([{"ShopId":"s2"}])"},
};

// GoogleTest builds a new fixture object for each case, so no case can lean on state that an
// earlier one left in the fixture's members.
class WorkingDraftSequenceTest : public DraftStoreFixture, public testing::WithParamInterface<SequenceCase> {};

TEST_P(WorkingDraftSequenceTest, LeavesTheExpectedDocuments) {
    Stores stores{Temp(), Rental()};
    GetParam().steps(stores);
    const auto documents = GetParam().collection == Collection::Temp ? Documents(Temp()) : Documents(Rental());
    // The name is added to the failure message because the generated test name holds only a
    // number.
    EXPECT_TRUE(DocumentsHave(documents, ordered_json::parse(GetParam().expected))) << GetParam().name;
}

// The number is the position in the table, so a case inserted in the middle renames all those
// after it, which matters to anyone who filters tests by name.
INSTANTIATE_TEST_SUITE_P(Sequences, WorkingDraftSequenceTest, testing::ValuesIn(sequenceCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

using WorkingDraftStoreTest = DraftStoreFixture;

TEST_F(WorkingDraftStoreTest, LookupsTakeTheFirstDocumentOfThePictureInKeyOrderAndCountDistinctPictures) {
    EXPECT_EQ(Temp().Count(), 0);
    EXPECT_FALSE(Temp().HasData());
    EXPECT_FALSE(Temp().GetOrDefault(0));
    // Picture 1 is saved twice, so four documents cover three pictures: Count gives 3 and GetAll
    // gives 4. The lookup for picture 1 returns "b", which has the lower key, and not the later
    // "c".
    for (const auto& [index, item] : std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}, {1, "c"}, {2, "d"}}) {
        auto draft = Picture(index, {item});
        Temp().Save(draft);
        // Save writes the new key back into the caller's draft, which is why the draft has to be a
        // named variable.
        EXPECT_NE(draft.Id, 0);
    }
    EXPECT_TRUE(Temp().HasData());
    EXPECT_EQ(Temp().Count(), 3);
    EXPECT_EQ(Temp().GetOrDefault(1)->CoordItemDraftDataList[0].AvatarItemIdList, std::vector<std::string>{"b"});
    EXPECT_EQ(Temp().GetAll().size(), 4u);

    // The key is never the lookup: a document saved under a high key is still picture 5.
    auto high = Picture(5, {"e"});
    high.Id = 100;
    Temp().Save(high);
    EXPECT_EQ(Temp().GetOrDefault(5)->Id, 100);
    Temp().ClearAll();
    EXPECT_FALSE(Temp().HasData());
}

TEST_F(WorkingDraftStoreTest, TheRentalLookupIsExactAndReadsWhatWasWritten) {
    Rental().SavePostInfo({Item(1, {"a"})}, std::nullopt, "Shop", {{"r", 1}});
    EXPECT_TRUE(Rental().GetOrDefault("Shop"));
    EXPECT_FALSE(Rental().GetOrDefault("shop"));
    // Even a trailing space makes a different shop: the id is not trimmed before it is compared.
    EXPECT_FALSE(Rental().GetOrDefault("Shop "));
    Rental().ClearAll();
    EXPECT_FALSE(Rental().GetOrDefault("Shop"));
}

TEST_F(WorkingDraftStoreTest, APageListRewriteAsTheEditorDoesIt) {
    // Pages 0, 1, 2; page 1 is removed: all cleared, the rest written again from 0 with Id 0,
    // then the last non-zero draft id applied.
    for (int index = 0; index < 3; ++index) Post(Temp(), {Item(1, {"page" + std::to_string(index)})}, index);
    Temp().ApplyDraftId(5);
    // The pages are taken into a vector of their own, which has to be filled before ClearAll
    // empties the store.
    auto pages = Temp().GetAll();
    // This removes by position in the list, not by PostIndex. The two agree here because the pages
    // were written in the order 0, 1, 2, one document each.
    pages.erase(pages.begin() + 1);
    Temp().ClearAll();
    for (std::size_t position = 0; position < pages.size(); ++position) {
        // The copy made with this tag does not carry the old key, so Save stores it as a new
        // document.
        PostTempDraftData page(pages[position], PostTempDraftData::CopyAsNew{});
        // Numbering by position closes the gap: the former page 2 becomes picture 1, where the
        // lookup below finds "page2".
        page.PostIndex = static_cast<std::int32_t>(position);
        Temp().Save(page);
    }
    // Has to come after the loop, because ApplyDraftId reaches only the drafts that are stored
    // when it is called.
    Temp().ApplyDraftId(5);
    EXPECT_EQ(Temp().Count(), 2);
    EXPECT_EQ(Temp().GetOrDefault(1)->CoordItemDraftDataList[0].AvatarItemIdList, std::vector<std::string>{"page2"});
    EXPECT_EQ(Temp().GetOrDefault(1)->DraftId, 5);
}

}  // namespace
}  // namespace Tamsine::SaveData::WorkingDraftStoresTesting
