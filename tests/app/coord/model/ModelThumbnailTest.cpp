/*
 * Checks how a stored page draft becomes a picture: first a description made of avatar, room and
 * decoration parameters, then a cache key, a rendered texture, and for publishing or face pictures
 * encoded bytes. The tests write drafts through the fixture's database, or place avatars on the
 * model after Build(), and then ask the model for the result. Rendering is asynchronous, so
 * Await() drives the fixture's session until a task is done. Pictures are judged by their size, by
 * counting pixels of known colours, and by comparing decoded files. The model reads the draft
 * store when it is asked for a picture, so a page saved after Build() still counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/avatar/ThumbTextureFactory.h"
#include "app/avatar/ThumbnailCreator.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "tests/app/coord/model/ModelDraftFixture.h"

namespace ModelDraftTesting {

using Tamsine::ThumbnailCreator;
using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::DecoType;
using Tamsine::SaveData::CoordItemDraftData;
using Tamsine::SaveData::CoordRoomDraftData;
using Tamsine::SaveData::DecoDraftData;
using Tamsine::SaveData::FaceCacheDraftData;

const std::string Dress01 = "C00001-A-001-dress01";
const std::string Dress02 = "C00001-A-001-dress02";
const std::string Hair01 = "C00001-A-001-hair01";
const std::string Hair02 = "C00001-A-001-hair02";
// Red is looked for where Dress01 is worn and Blue where Dress02 is.
const Engine::Color32 Red(200, 40, 40, 255);
const Engine::Color32 Blue(40, 80, 200, 255);

FaceCacheDraftData Face(pb::ItemCategory category, std::int32_t positionY) {
    FaceCacheDraftData face;
    face.Category = category;
    face.PositionY = positionY;
    return face;
}

// The default face list holds one nose record because a shown avatar with an empty face list makes
// the whole page fail. Pass {} to get that case on purpose.
CoordItemDraftData Entry(std::int64_t avatarId, bool show, std::vector<std::string> items,
                         std::vector<FaceCacheDraftData> faces = {Face(pb::NOSE, 2)}) {
    CoordItemDraftData entry;
    entry.AvatarId = avatarId;
    entry.IsShow = show;
    entry.AvatarItemIdList = std::move(items);
    entry.FaceCacheDraftDataList = std::move(faces);
    return entry;
}

// Only x varies between callers; y, z and scale are fixed, so the tests on rounding look at X
// alone.
DecoDraftData Deco(DecoType type, std::string value, float x) {
    DecoDraftData deco;
    deco.DecoType = type;
    deco.Value = std::move(value);
    deco.Position = {x, 7, 0};
    deco.Scale = 1;
    return deco;
}

// Matches are exact, alpha included, so a shaded or blended pixel does not count. The tests
// therefore ask for more than zero or for exactly zero, not for an area.
std::size_t Count(const std::vector<Engine::Color32>& pixels, Engine::Color32 colour) {
    return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

// The payloads of a JPEG's quantisation table segments, in file order.
std::vector<std::vector<std::uint8_t>> QuantTables(const std::vector<std::uint8_t>& jpeg) {
    std::vector<std::vector<std::uint8_t>> tables;
    // The first two bytes are the start-of-image marker, which has no length field, so the walk
    // over segments begins behind it.
    std::size_t at = 2;
    // Four bytes must remain, two for the marker and two for the length; anything that does not
    // begin with 0xFF ends the walk.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        // The length is big-endian and counts its own two bytes but not the marker. For the bytes
        // 00 43 it is 67: the payload is the 65 bytes from at + 4 up to at + 69, and the next
        // segment begins at at + 69.
        const std::size_t length = (std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
        // Start of scan: compressed picture data follows, which is not laid out in segments with a
        // length, so the walk has to stop here.
        if (marker == 0xDA) break;
        // One entry is one segment's payload, which keeps the table's id byte. A segment may carry
        // several tables, so the number of entries is not the number of tables.
        if (marker == 0xDB) tables.emplace_back(jpeg.begin() + at + 4, jpeg.begin() + at + 2 + length);
        at += 2 + length;
    }
    return tables;
}

class ModelThumbnailTest : public ModelDraftFixture {
protected:
    // Page 0: avatar 41 shown (red dress), 42 hidden, a room of a space, two text stamps, a balloon.
    PostTempDraftData Page() {
        PostTempDraftData draft;
        draft.PostIndex = 0;
        // Avatar 41 carries an empty item id and a second nose record, so that dropping the one
        // and ignoring the other can be seen. Avatar 42 has no face records, which would fail the
        // page if it were shown; it passes because hidden avatars are skipped.
        draft.CoordItemDraftDataList = {
            Entry(41, true, {Dress01, "", Hair01},
                  {Face(pb::NOSE, 3), Face(pb::NOSE, 9), Face(pb::EYEBROW, -2)}),
            Entry(42, false, {Dress02}, {})};
        CoordRoomDraftData room;
        room.RoomItemIdList = std::vector<std::string>{"R00001-S-001-space01"};
        room.PostBlurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_BACK_BLUR);
        draft.CoordRoomDraftData = room;
        DecoDraftData text = Deco(DecoType::Text, "hello", 2.5f);
        text.TextStampType = Tamsine::TextStampType::BlackWithBg;
        DecoDraftData balloon = Deco(DecoType::Balloon, "said", 3.5f);
        balloon.BalloonKey = "balloon02";
        balloon.IsFlip = true;
        // The x values 2.5, 3.5 and -2.5 tell rounding to even from rounding away from zero: the
        // first gives 2, 4 and -2, the second would give 3, 4 and -3.
        draft.DecoDraftDataList = {text, balloon, Deco(DecoType::Giphy, "https://media.example/media/G1/200.gif", -2.5f)};
        draft.AvatarMoverUnitList = {Unit(41, 3), Unit(42, -3)};
        return draft;
    }

    // Runs the session until the task is done and then hands over its result. The check is an
    // EXPECT because gtest's ASSERT macros need a function that returns void. The task is taken by
    // reference, so callers must keep it in a named variable.
    template <class T>
    T Await(Engine::Task<T>& task) {
        EXPECT_TRUE(session->RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
};

TEST_F(ModelThumbnailTest, APageIsDescribedFromItsWorkingDraft) {
    PostTempDraftData page = Page();
    db->PostTempDraftAccessor().Save(page);
    Build();
    std::vector<ThumbnailCreator::CreateParameter> avatars;
    ThumbnailCreator::CreateRoomParameter room;
    std::vector<ClientEquippedItem> decos;
    ASSERT_TRUE(model->TryCreateDraftThumbParameter(0, avatars, room, decos, false));

    // The hidden avatar 42 is left out; empty ids are dropped.
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars[0].ItemIds, (std::vector<std::string>{Dress01, Hair01}));
    EXPECT_EQ(avatars[0].FaceParam.NoseOffset, 3) << "the first record of a category counts";
    EXPECT_EQ(avatars[0].FaceParam.EyebrowOffset, -2);
    EXPECT_FLOAT_EQ(avatars[0].ClientAvatarPosition.X, 3);
    EXPECT_EQ(room.ItemIds, (std::vector<std::string>{"R00001-S-001-space01"}));
    EXPECT_EQ(room.PostBlurOptionData.BlurType(), pb::BlurOption_BlurTypeEnum_BACK_BLUR);

    ASSERT_EQ(decos.size(), 3u);
    EXPECT_EQ(decos[0].Category, pb::TEXT);
    // What Id holds depends on the category: a balloon gives its BalloonKey and a Giphy picture
    // its stored Value, while a text stamp has its words in Text and a short code here.
    EXPECT_EQ(decos[0].Id, "2");
    EXPECT_EQ(decos[0].Text, "hello");
    EXPECT_EQ(decos[0].X, 2) << "halves round to the even neighbour";
    EXPECT_EQ(decos[1].Category, pb::BALLOON);
    EXPECT_EQ(decos[1].Id, "balloon02");
    EXPECT_EQ(decos[1].X, 4);
    EXPECT_TRUE(decos[1].IsFlip);
    EXPECT_EQ(decos[1].Text, "") << "the page picture draws balloons without their text";
    EXPECT_EQ(decos[2].Category, pb::GIPHY);
    EXPECT_EQ(decos[2].Id, "https://media.example/media/G1/200.gif");
    EXPECT_EQ(decos[2].X, -2);

    // The post preview keeps the balloon's text.
    ASSERT_TRUE(model->TryCreateDraftThumbParameter(0, avatars, room, decos, true));
    // The lists still held the first call's results, so this also shows that a call replaces them.
    // Had it appended, index 1 would still be the balloon without text.
    EXPECT_EQ(decos[1].Text, "said");
}

// Each case breaks one thing in a page that is otherwise good, so a failure points at the one
// requirement named in the trace.
TEST_F(ModelThumbnailTest, APageThatCannotBeDescribedFailsWithEmptyOutputs) {
    struct Case {
        const char* name;
        std::function<void(PostTempDraftData&)> spoil;
        bool trial = false;
    };
    const std::vector<Case> cases{
        {"drafts off", [](PostTempDraftData&) {}, true},
        {"no room record", [](PostTempDraftData& d) { d.CoordRoomDraftData.reset(); }},
        {"a shown avatar without face list",
         [](PostTempDraftData& d) { d.CoordItemDraftDataList[0].FaceCacheDraftDataList.clear(); }},
        {"a shown avatar without placement", [](PostTempDraftData& d) { d.AvatarMoverUnitList = {Unit(42, 0)}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the page of the case before has to go first.
        db->PostTempDraftAccessor().ClearAll();
        PostTempDraftData page = Page();
        c.spoil(page);
        db->PostTempDraftAccessor().Save(page);
        Mode mode;
        mode.trial = c.trial;
        Build(mode);
        // The outputs are filled beforehand; otherwise the checks for emptiness would pass even if
        // a failing call left them untouched.
        std::vector<ThumbnailCreator::CreateParameter> avatars{{{Dress01}, {}, {}}};
        ThumbnailCreator::CreateRoomParameter room({"R00001-S-001-space01"}, {}, {});
        std::vector<ClientEquippedItem> decos(1);
        EXPECT_FALSE(model->TryCreateDraftThumbParameter(0, avatars, room, decos, true));
        EXPECT_TRUE(avatars.empty());
        EXPECT_TRUE(room.ItemIds.empty());
        EXPECT_TRUE(decos.empty());
        // The picture call meets the same bad page and answers with a null texture instead of an
        // exception.
        auto thumb = model->CreateDraftThumb(0, {});
        EXPECT_EQ(Await(thumb), nullptr);
    }
    // A page the store does not hold.
    Build();
    // Drafts are on again here and the store holds a page at index 0, so the call for index 3
    // fails for want of that page.
    std::vector<ThumbnailCreator::CreateParameter> avatars;
    ThumbnailCreator::CreateRoomParameter room;
    std::vector<ClientEquippedItem> decos;
    EXPECT_FALSE(model->TryCreateDraftThumbParameter(3, avatars, room, decos, false));
}

// The shop's draft and the ordinary page differ in avatar, dress and position, so the results tell
// which store was read.
TEST_F(ModelThumbnailTest, InRentalModeAnyPageIsTheShopsWorkingDraft) {
    CoordRoomDraftData room;
    room.RoomItemIdList = std::vector<std::string>{"R00001-S-001-space01"};
    db->RentalPostTempDraftAccessor().SavePostInfo({Entry(42, true, {Dress02})}, room, "shop1", {});
    db->RentalPostTempDraftAccessor().SaveMover({Unit(42, 6)}, "shop1");
    // A decoy: if the ordinary store were read, avatar 41 in Dress01 at x = 3 would turn up, along
    // with three decorations.
    PostTempDraftData page = Page();
    db->PostTempDraftAccessor().Save(page);
    Mode mode;
    mode.rentalShopId = "shop1";
    Build(mode);
    std::vector<ThumbnailCreator::CreateParameter> avatars;
    ThumbnailCreator::CreateRoomParameter parameter;
    std::vector<ClientEquippedItem> decos;
    // Neither store was given a page 5, and the call still succeeds, because the index plays no
    // part in this mode.
    ASSERT_TRUE(model->TryCreateDraftThumbParameter(5, avatars, parameter, decos, false));
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars[0].ItemIds, std::vector<std::string>{Dress02});
    EXPECT_FLOAT_EQ(avatars[0].ClientAvatarPosition.X, 6);
    EXPECT_TRUE(decos.empty());
}

TEST_F(ModelThumbnailTest, FaceOptionsComeFromTheFirstRecordOfEachCategory) {
    FaceCacheDraftData eye = Face(pb::EYE, 4);
    eye.Scale = -3;
    eye.EyeDistance = 2;
    eye.EyeColorTint = 7;
    FaceCacheDraftData brow = Face(pb::EYEBROW, 1);
    brow.IsEyeblowOnHair = true;
    FaceCacheDraftData hair = Face(pb::HAIR, 0);
    hair.Brightness = -5;
    FaceCacheDraftData line = Face(pb::FACELINE, 0);
    line.HeadScale = 2;
    // The second eye record, with position 9, comes after the first and must change nothing. The
    // order between categories is free: hair and face line come last here.
    const auto face = Model::CreateFaceParam({eye, brow, Face(pb::EYE, 9), Face(pb::LIP, -1), hair, line});
    // The three numbers are scale, vertical position and eye distance, in this order: -3, 4 and 2
    // from the first eye record.
    EXPECT_EQ(face.EyeOffset, (std::array<std::int32_t, 3>{-3, 4, 2}));
    EXPECT_EQ(face.EyeColorTint, 7);
    EXPECT_EQ(face.EyebrowOffset, 1);
    EXPECT_TRUE(face.IsEyebrowOnHair);
    EXPECT_EQ(face.NoseOffset, 0) << "no nose record";
    EXPECT_EQ(face.LipOffset, -1);
    EXPECT_EQ(face.HairBrightness, -5);
    EXPECT_EQ(face.HeadScale, 2);
    // An empty list is fine for this function and gives the defaults. It is the description of a
    // page that refuses a shown avatar without face records.
    EXPECT_EQ(Model::CreateFaceParam({}), Tamsine::Coord::FaceParam());
}

// If two different pages shared a key, a picture stored under it could be shown for the wrong
// page. If one page gave changing keys, it would be drawn again each time.
TEST_F(ModelThumbnailTest, EqualPageDescriptionsGiveEqualKeysAndAnyDifferenceAnother) {
    const std::vector<ThumbnailCreator::CreateParameter> avatars{
        {{Dress01, Hair01}, Model::CreateFaceParam({Face(pb::NOSE, 1)}), {}}};
    const ThumbnailCreator::CreateRoomParameter room({"R00001-S-001-space01"}, {}, {});
    const std::vector<ClientEquippedItem> decos{Model::ConvertDraftDeco(Deco(DecoType::Text, "hi", 1), false)};
    const std::string key = Model::DraftThumbKey(avatars, room, decos);
    EXPECT_EQ(Model::DraftThumbKey(avatars, room, decos), key);

    using Change = std::function<void(std::vector<ThumbnailCreator::CreateParameter>&,
                                      ThumbnailCreator::CreateRoomParameter&, std::vector<ClientEquippedItem>&)>;
    // Each change touches one part of the description, so a field left out of the key fails under
    // its own name. A new field that alters the picture needs an entry here.
    const std::vector<std::pair<const char*, Change>> changes{
        {"item order", [](auto& a, auto&, auto&) { std::swap(a[0].ItemIds[0], a[0].ItemIds[1]); }},
        {"face option", [](auto& a, auto&, auto&) { a[0].FaceParam.LipOffset = 1; }},
        {"placement", [](auto& a, auto&, auto&) { a[0].ClientAvatarPosition.X = 0.5f; }},
        {"head tilt", [](auto& a, auto&, auto&) { a[0].ClientAvatarPosition.HeadRotateZ = 3; }},
        {"one more avatar", [](auto& a, auto&, auto&) { a.push_back(a[0]); }},
        {"blur", [](auto&, auto& r, auto&) { r.PostBlurOptionData = Tamsine::Coord::PostBlurOptionData(pb::BlurOption_BlurTypeEnum_FRONT_BLUR); }},
        {"filter", [](auto&, auto& r, auto&) { r.PostFilterOptionData = Tamsine::Coord::PostFilterOptionData("F00001"); }},
        {"room item", [](auto&, auto& r, auto&) { r.ItemIds.push_back("R00001-S-001-top01"); }},
        {"deco text", [](auto&, auto&, auto& d) { d[0].Text = "ho"; }},
        {"deco colour", [](auto&, auto&, auto& d) { d[0].TextColor.g = 0.5f; }},
        {"deco flip", [](auto&, auto&, auto& d) { d[0].IsFlip = true; }},
        // An item id that holds the separator cannot pass for two parameters.
        {"separator in an id", [](auto& a, auto&, auto&) { a[0].ItemIds = {Dress01 + "_" + Hair01}; }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // Fresh copies keep the changes apart; otherwise a later change could pass merely because
        // an earlier one was still in effect.
        auto a = avatars;
        auto r = room;
        auto d = decos;
        change(a, r, d);
        EXPECT_NE(Model::DraftThumbKey(a, r, d), key);
    }
}

TEST_F(ModelThumbnailTest, ThePublishCopyIsHalfSizeJpegAtQuality75) {
    Build();
    AddMine(41, 0, {Dress01, Hair01});
    auto task = model->CreateFullThumbnail({});
    const std::optional<Model::Bytes> jpeg = Await(task);
    ASSERT_TRUE(jpeg.has_value());
    Engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(Engine::ImageCodec::Decode(*jpeg, image, error)) << error;
    EXPECT_EQ(image.type, Engine::ImageFileType::Jpeg);
    // Half of the full picture's 750 by 1084.
    EXPECT_EQ(image.width, 375);
    EXPECT_EQ(image.height, 542);

    // Its quantisation tables are those of a quality-75 encode of the same pixels, not of 90.
    const auto reencode = [&](int quality) {
        // Encoding decoded pixels again loses more detail, but that does not matter, since the
        // tables are compared and not the pictures.
        std::vector<std::uint8_t> file;
        EXPECT_TRUE(Engine::ImageCodec::EncodeJpeg({image.rgba.data(), image.rgba.size()}, image.width, image.height,
                                                   quality, file, error));
        return QuantTables(file);
    };
    // Two empty lists would compare equal, so without this check the next one could pass on a file
    // in which no table was found.
    ASSERT_FALSE(QuantTables(*jpeg).empty());
    EXPECT_EQ(QuantTables(*jpeg), reencode(75));
    EXPECT_NE(QuantTables(*jpeg), reencode(90));
}

TEST_F(ModelThumbnailTest, EncodesStopAtThePictureSizeAndACancelledPublishRenderGivesNothing) {
    using ImageType = ThumbnailCreator::ImageType;
    const auto sized = [](int w, int h) { return Engine::Texture2D::Create(w, h, Engine::TextureFormat::RGBA32, false); };
    // The largest size allowed is itself accepted: the limit is inclusive.
    EXPECT_FALSE(Model::EncodePicture(*sized(750, 1084), ImageType::Png).empty());
    EXPECT_FALSE(Model::EncodePicture(*sized(750, 1084), ImageType::Jpg).empty());
    // One pixel too wide, one too tall, and far too large. The first two have few pixels (751 x 10
    // is 7510, against 813000 for the full picture), so a limit on the pixel count alone would let
    // them through.
    for (const auto& [w, h] : {std::pair{751, 10}, std::pair{10, 1085}, std::pair{8192, 8192}})
        for (const ImageType type : {ImageType::Png, ImageType::Jpg})
            EXPECT_THROW(Model::EncodePicture(*sized(w, h), type), Engine::InvalidOperationException) << w << "x" << h;

    Build();
    AddMine(41, 0, {Dress01});
    Engine::CancellationTokenSource cancel;
    // Cancelled before the call, so the task must finish with an empty optional; it must neither
    // hang nor throw out of Await().
    cancel.Cancel();
    auto task = model->CreateFullThumbnail(cancel.Token());
    EXPECT_FALSE(Await(task).has_value());
}

TEST_F(ModelThumbnailTest, TheWholePictureLeavesHiddenAvatarsOut) {
    Build();
    // The avatars stand apart, at -2 and 2, so that both dresses can be seen in the first picture.
    AddMine(41, -2, {Dress01});
    AddMine(42, 2, {Dress02});
    // Renders anew on each call. A lambda that returns a value cannot use ASSERT, so a missing
    // texture is recorded as a failure and an empty list returned, which saves the code below from
    // a null pointer.
    const auto pixels = [&] {
        auto task = model->CreateWithoutDecoFullThumbnailTexture();
        const Model::TexturePtr texture = Await(task);
        EXPECT_NE(texture, nullptr);
        if (!texture) return std::vector<Engine::Color32>{};
        EXPECT_EQ(texture->width(), 750);
        EXPECT_EQ(texture->height(), 1084);
        return texture->GetPixels32();
    };
    const auto both = pixels();
    EXPECT_GT(Count(both, Red), 0u);
    EXPECT_GT(Count(both, Blue), 0u);

    model->Avatar().ShowAvatar(42, false);
    model->Avatar().RefreshIndex();
    const auto one = pixels();
    // Red must still be there; otherwise a blank picture would also satisfy the check for no blue.
    EXPECT_GT(Count(one, Red), 0u);
    EXPECT_EQ(Count(one, Blue), 0u);
}

TEST_F(ModelThumbnailTest, HeadsIgnoreThePlacementAndLieOnWhite) {
    Build();
    Tamsine::Avatar* body = AddMine(41, 4, {Dress01, Hair01});
    // A small scale and an x of 4 move the avatar well away from the default placement, so a head
    // drawn where it stands would look clearly different.
    body->SetScale(0.4f);
    auto none = model->CreateFaceThumbnails({}, {});
    EXPECT_TRUE(Await(none).empty());

    // The same avatar asked for twice gives two pictures: the result has one entry per requested
    // id, and duplicates are not merged.
    auto heads = model->CreateFaceThumbnails({41, 41}, {});
    const auto pictures = Await(heads);
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_TRUE(pictures[0].has_value() && pictures[1].has_value());

    // The same as a head at the default placement, unlike one where the avatar stands.
    auto placed = model->CreateAvatarThumbParameter(41);
    EXPECT_FLOAT_EQ(placed.ClientAvatarPosition.Scale, 0.4f);
    // A copy, so that `placed` keeps the stored position and scale for the opposite comparison.
    auto at = placed;
    at.SetAvatarPositionToDefault();
    const auto direct = [&](const ThumbnailCreator::CreateParameter& parameter) {
        auto task = creator->CreateSingleThumbnailAsync(parameter, ThumbnailCreator::ThumbnailType::Head,
                                                        ThumbnailCreator::ImageType::Jpg, Engine::Color(1, 1, 1, 1));
        return Await(task);
    };
    // Pixels that differ clearly (the avatar's idle motion moves a few by a shade).
    const auto differing = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        // Pictures that cannot be decoded or differ in size count as 2^30 differing pixels, far
        // above the limit of 20, so they cannot pass for alike.
        Engine::DecodedImage x, y;
        std::string error;
        if (!Engine::ImageCodec::Decode(a, x, error) || !Engine::ImageCodec::Decode(b, y, error) || x.rgba.size() != y.rgba.size())
            return std::size_t{1} << 30;
        std::size_t count = 0;
        // Steps by pixel, four bytes each, and leaves alpha out. The three channel differences are
        // added up: 20 + 20 + 20 makes 60 and does not count, 61 does.
        for (std::size_t i = 0; i < x.rgba.size(); i += 4)
            if (std::abs(x.rgba[i] - y.rgba[i]) + std::abs(x.rgba[i + 1] - y.rgba[i + 1]) + std::abs(x.rgba[i + 2] - y.rgba[i + 2]) > 60)
                ++count;
        return count;
    };
    const auto atDefault = direct(at);
    const auto wherePlaced = direct(placed);
    ASSERT_TRUE(atDefault && wherePlaced);
    const std::size_t nearDefault = differing(*pictures[0], *atDefault);
    const std::size_t nearPlaced = differing(*pictures[0], *wherePlaced);
    // Fewer than 20 of the 65536 pixels of a 256 by 256 picture may differ, while the stored
    // placement has to change more than 100. The distance between the limits leaves room for the
    // idle motion.
    EXPECT_LT(nearDefault, 20u);
    EXPECT_LT(differing(*pictures[0], *pictures[1]), 20u);
    EXPECT_GT(nearPlaced, 100u) << "the stored placement would show";

    Engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(Engine::ImageCodec::Decode(*pictures[0], image, error)) << error;
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    // JPEG is lossy, so the corner is asked to be nearly white and not exactly 255.
    const Engine::Color32 corner = image.rgba.pixels()[0];
    EXPECT_GE(std::min({corner.r, corner.g, corner.b}), 250) << "white background";
}

TEST_F(ModelThumbnailTest, TheAvatarPictureIsBodySizeOnTransparency) {
    Build();
    AddMine(41, 0, {Dress01});
    auto task = model->CreateAvatarThumbnailTexture(41);
    const Model::TexturePtr texture = Await(task);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 640);
    // The first pixel is a corner the avatar does not cover; alpha 0 there means that no
    // background was painted.
    EXPECT_EQ(texture->GetPixels32().front().a, 0);
    EXPECT_GT(Count(texture->GetPixels32(), Red), 0u);
    EXPECT_THROW(model->CreateAvatarThumbParameter(99), Engine::ArgumentException);
}

TEST_F(ModelThumbnailTest, AnUnchangedPageIsServedFromTheFactoryCache) {
    Tamsine::ThumbTextureFactory factory("coord", true, 1);
    PostTempDraftData page = Page();
    db->PostTempDraftAccessor().Save(page);
    Mode mode;
    mode.thumbFactory = &factory;
    Build(mode);
    auto first = model->CreateDraftThumb(0, {});
    const Model::TexturePtr texture = Await(first);
    // Must not be null, or the comparison with the second result could pass on two null pointers.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 750);
    EXPECT_EQ(texture->height(), 1084);
    auto second = model->CreateDraftThumb(0, {});
    // Checked before the session runs another frame, so the picture cannot have come from a new
    // render. The next check compares pointers: it is the same texture, not an equal one.
    EXPECT_TRUE(second.IsCompleted()) << "a cached picture comes at once";
    EXPECT_EQ(Await(second), texture);

    // A moved decoration is another picture.
    page.DecoDraftDataList[0].Position.x = 40;
    // Saved without another Build(), so the change reaches the picture only because the model
    // reads the store again.
    db->PostTempDraftAccessor().Save(page);
    auto third = model->CreateDraftThumb(0, {});
    const Model::TexturePtr moved = Await(third);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, texture);
    // The older picture stays in the cache beside the new one.
    EXPECT_EQ(factory.Caches().size(), 2u);

    // A cancelled wait gives nothing.
    page.DecoDraftDataList[0].Position.x = 80;
    db->PostTempDraftAccessor().Save(page);
    Engine::CancellationTokenSource cancel;
    auto cancelled = model->CreateDraftThumb(0, cancel.Token());
    cancel.Cancel();
    EXPECT_EQ(Await(cancelled), nullptr);
    factory.Dispose();
}

TEST_F(ModelThumbnailTest, TheOtherAvatarsIconNeedsASecondAvatar) {
    google::protobuf::RepeatedPtrField<pb::UserAvatarInfo> one;
    one.Add()->set_avatar_id(41);
    // Replaced before Build(), so that the model is built for a user with a single avatar.
    avatars = Tamsine::ClientUser::ClientUserAvatarModel(one, {});
    Build();
    AddMine(41, 0, {Dress01});
    const auto alone = model->GetOpponentIconTex();
    // Gives a render time to show itself; right after the call the value would be null in either
    // case.
    for (int frame = 0; frame < 30; ++frame) session->Frame();
    EXPECT_EQ(alone.Value(), nullptr);
    EXPECT_EQ(model->AvatarThumbFactory().TargetTextureRp().Value(), nullptr) << "no render started";

    avatars = CoordModelTesting::TwoAvatarsOfMine();
    Build();
    AddMine(41, 0, {Dress01, Hair01});
    AddMine(42, 1, {Dress02, Hair02});
    // Avatar 41 is made the current one, which leaves 42 as the other.
    model->Avatar().SetCurrentAvatar(model->Avatar().GetAvatar(41));
    const auto icon = model->GetOpponentIconTex();
    EXPECT_TRUE(session->RunUntil([&] { return icon.Value() != nullptr; }));
    ASSERT_NE(icon.Value(), nullptr);
    // The icon shows avatar 42: its fair hair, not 41's brown.
    const auto near = [&](Engine::Color32 colour) {
        // Shading shifts the colours a little, so each channel may be off by up to 11. For the
        // fair hair that is red 219 to 241, for the brown 139 to 161, so no pixel can count for
        // both.
        const auto pixels = icon.Value()->GetPixels32();
        return std::count_if(pixels.begin(), pixels.end(), [&](Engine::Color32 p) {
            return std::abs(p.r - colour.r) < 12 && std::abs(p.g - colour.g) < 12 && std::abs(p.b - colour.b) < 12;
        });
    };
    EXPECT_GT(near(Engine::Color32(230, 200, 60, 255)), 100);
    EXPECT_EQ(near(Engine::Color32(150, 90, 50, 255)), 0);
}

}  // namespace ModelDraftTesting
