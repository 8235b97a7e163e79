/*
 * Exercises the decorations of a page in a Model: where they come from when the page opens, how
 * they are cleaned on reading, how they get back into the stored draft, and how their undo history
 * runs. A test stores a draft or hands the model a source post, lets the model prepare its list,
 * and compares that live list with the draft in the database. Decorations taken over from a
 * mash-up carry a flag that sets them apart from the user's own. The draft has to be stored before
 * the model prepares, while a source is set on the model after Build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/CoordUtils.h"
#include "app/post/PostThumbInfo.h"
#include "app/ui/deco/Dragger.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Utf16.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/Transform.h"
#include "tests/app/coord/model/ModelDraftFixture.h"

namespace ModelDraftTesting {

using Tamsine::Coord::ClientEquippedItem;
using Tamsine::Coord::DecoHistoryAction;
using Tamsine::Coord::DecoHistoryData;
using Tamsine::Coord::DecoType;
using Tamsine::SaveData::DecoDraftData;

// The base fixture supplies the database, the model and Build, which the tests call again to stand
// for reopening the page.
class ModelDecoTest : public ModelDraftFixture {
protected:
    // The position (1, 2, 0) is deliberately not the origin, so a test can tell an untouched
    // record from a reset or moved one.
    static DecoDraftData Stored(DecoType type, std::string value, bool isInit = false) {
        DecoDraftData data;
        data.DecoType = type;
        data.Value = std::move(value);
        data.IsInit = isInit;
        data.Position = {1, 2, 0};
        data.Scale = 1;
        return data;
    }
    // Leaves the page index at its default. StoredDecos reads page 0, so the two work on the same
    // draft.
    void StoreDecos(std::vector<DecoDraftData> decos) {
        PostTempDraftData draft;
        draft.DecoDraftDataList = std::move(decos);
        db->PostTempDraftAccessor().Save(draft);
    }
    // Every item gets the large text size and the flip, whatever its category, so that tests can
    // see which kinds lose them on the way in.
    static ClientEquippedItem Wire(pb::ItemCategory category, std::string id, std::string text) {
        ClientEquippedItem item;
        item.Category = category;
        item.Id = std::move(id);
        item.Text = std::move(text);
        item.X = 3;
        item.Y = 4;
        item.Scale = 1;
        item.TextSize = Tamsine::Coord::TextSize::L;
        item.IsFlip = true;
        return item;
    }
    // A source post of three decorations and an item that is none.
    Tamsine::Coord::Define::CoordSceneParam Source() {
        auto info = std::make_shared<Tamsine::Post::PostThumbInfo>();
        info->decoItems = {Wire(pb::GIPHY, "https://media.example/media/G1/200.gif", ""),
                           Wire(pb::TEXT, "1", "#tag"), Wire(pb::DRESS, "C00001-A-001-dress01", ""),
                           Wire(pb::TEXT, "2", "words")};
        // The wire category of this item is TEXT. The decoration category is what turns it into a
        // hash tag, while the other text stays a text.
        info->decoItems[1].DecoCategory = "HASH_TAG_ITEM";
        Tamsine::Coord::Define::CoordSceneParam source;
        source.info = std::move(info);
        source.postId = "post-1";
        return source;
    }
    // Describes the live list of the model, not the stored draft. The star marks a taken-over
    // item, so one comparison covers kind, order and flag.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> kinds;
        for (const auto& item : model->DecoModel().DecoItems())
            kinds.push_back(Engine::Enums::ToString(item.DecoType) + (item.IsInit ? "*" : ""));
        return kinds;
    }
    std::vector<DecoDraftData> StoredDecos() const { return db->PostTempDraftAccessor().GetOrDefault(0)->DecoDraftDataList; }
};

// A draft with decorations wins over a source, and an empty one gives way to it. Items of a
// mash-up are flagged as taken over, those of a mix are not. The dress of the source is never
// counted, hence 3 and not 4.
TEST_F(ModelDecoTest, APageOpensWithTheDecorationsOfItsDraftElseOfTheSource) {
    struct Case {
        const char* name;
        bool draft;
        std::vector<DecoDraftData> stored;
        int source;  // 0 none, 1 mix, 2 mash-up
        std::int32_t count;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"the draft's own win over the source", true, {Stored(DecoType::Balloon, "b")}, 2, 1, {"Balloon"}},
        {"an empty draft takes the mash-up's as taken over", true, {}, 2, 3, {"Giphy*", "HashTag*", "Text*"}},
        {"a mix's become the user's own", false, {}, 1, 3, {"Giphy", "HashTag", "Text"}},
        {"no draft and no source", false, {}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The database outlives the model, so without this a case would open with the draft of the
        // case before.
        db->PostTempDraftAccessor().ClearAll();
        // An empty draft is stored as well, since a page with an empty draft and a page with none
        // are separate cases.
        if (c.draft) StoreDecos(c.stored);
        Build();
        if (c.source == 1) model->mixInfo = Source();
        if (c.source == 2) model->mashupInfo = Source();
        // A step is put on the history so that the check after preparing can show that preparing
        // empties it.
        model->PushDecoHistory({DecoHistoryData::CreateReplaceAvatarHistoryData(1)});
        EXPECT_EQ(model->PreparingDeco(), c.count);
        EXPECT_EQ(Kinds(), c.kinds);
        EXPECT_FALSE(model->GetDecoHistory());
        // Written back: the page's draft holds the list now.
        if (c.draft) {
            EXPECT_EQ(StoredDecos().size(), c.kinds.size());
        }
    }
}

// The source gives all its items size L and a flip. The animation at index 0 keeps both, the text
// at index 2 comes out at size S, unflipped and with a fixed stamp type. A text from the user's
// own draft is left as it was stored.
TEST_F(ModelDecoTest, TextsFromASourceLoseTheirSizeAndFlipButThoseOfTheDraftKeepThem) {
    Build();
    model->mashupInfo = Source();
    model->PreparingDeco();
    const auto& fromPost = model->DecoModel().DecoItems();
    ASSERT_EQ(fromPost.size(), 3u);
    EXPECT_EQ(fromPost[0].TextSize, Tamsine::Coord::TextSize::L);
    EXPECT_TRUE(fromPost[0].IsFlip);
    EXPECT_EQ(fromPost[2].TextSize, Tamsine::Coord::TextSize::S);
    EXPECT_FALSE(fromPost[2].IsFlip);
    EXPECT_EQ(fromPost[2].TextStampType, Tamsine::TextStampType::BlackWithBg);
    EXPECT_EQ(fromPost[1].Value, "#tag");

    DecoDraftData text = Stored(DecoType::Text, "stored");
    text.TextSize = Tamsine::Coord::TextSize::LL;
    text.IsFlip = true;
    StoreDecos({text});
    Build();
    EXPECT_EQ(model->AddDraftDeco(), 1);
    EXPECT_EQ(model->DecoModel().DecoItems()[0].TextSize, Tamsine::Coord::TextSize::LL);
    EXPECT_TRUE(model->DecoModel().DecoItems()[0].IsFlip);
}

TEST_F(ModelDecoTest, TakenOverDecorationsStayThroughTheUsersClearAndAReopen) {
    Build();
    model->mashupInfo = Source();
    // The page gets its draft before the decorations are prepared, so there is a record to hold
    // them for the reopening below.
    model->SavePostTempDraftData();
    model->PreparingDeco();
    model->DecoModel().Add({Tamsine::Coord::CoordUtils::GetDecoItem(Stored(DecoType::Text, "mine1")),
                            Tamsine::Coord::CoordUtils::GetDecoItem(Stored(DecoType::Text, "mine2"))});
    // Five decorations are in the list, but the three taken over do not count towards the user's
    // own.
    EXPECT_EQ(model->DecoModel().GetCountWithoutInit(DecoType::None), 2);
    model->DecoModel().Clear(true);
    model->DecoModel().SaveDecoDraftData();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"Giphy*", "HashTag*", "Text*"}));
    const auto stored = StoredDecos();
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_TRUE(stored[0].IsInit);

    // The reopened page finds them in the draft, still taken over.
    Build();
    // The new model has not been given a source, so the three can come from the draft alone, and
    // their stars show that the flag was stored too.
    EXPECT_EQ(model->PreparingDeco(), 3);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"Giphy*", "HashTag*", "Text*"}));
}

TEST_F(ModelDecoTest, StoredAndPostedDecorationsAreReadAsOutsideInput) {
    std::string longText;
    for (int i = 0; i < 999; ++i) longText += "a";
    longText += "\xF0\x9F\x98\x80";  // one emoji, two 16-bit units: 1001 in all
    // Numbers past the float range read back as infinities.
    DecoDraftData notFinite = Stored(DecoType::Giphy, "https://media.example/media/G9/200.gif");
    // 12345.5 serves as a marker that can be found in the stored text. A float field cannot hold
    // 1e300, so the number has to be put in behind the typed accessor.
    notFinite.Position = {12345.5f, 7, 0};
    notFinite.Scale = 12345.5f;
    DecoDraftData unknown = Stored(static_cast<DecoType>(9), "odd");
    StoreDecos({Stored(DecoType::Text, longText), unknown, notFinite, Stored(DecoType::None, "none")});
    {
        auto collection = db->PostTempDraftAccessor().getCollection();
        auto raw = collection.Untyped().Find().ToRawList().at(0);
        // The marker stands in both the position and the scale, so the search repeats until none
        // is left. It ends because the replacement does not contain the marker.
        for (auto at = raw.text.find("12345.5"); at != std::string::npos; at = raw.text.find("12345.5"))
            raw.text.replace(at, 7, "1e300");
        collection.Untyped().UpsertText(raw.key, raw.text);
    }
    Build();
    // Four were stored. The one with an undefined kind and the one of kind None are dropped, the
    // other two are kept and repaired.
    EXPECT_EQ(model->AddDraftDeco(), 2);
    const auto& items = model->DecoModel().DecoItems();
    ASSERT_EQ(items.size(), 2u);
    // Cut to 1000 units without splitting the emoji: 999.
    EXPECT_EQ(Engine::Length16(*items[0].Value), 999);
    // Just the infinite coordinate is set to 0 while y keeps its 7, and the infinite scale falls
    // back to 1.
    EXPECT_EQ(items[1].Position, Engine::Vector3(0, 7, 0));
    EXPECT_EQ(items[1].Scale, 1);
    // The draft was rewritten with what was kept.
    EXPECT_EQ(StoredDecos().size(), 2u);

    // A past post: only decoration categories, and the scale is the wire's times 100.
    std::vector<pb::EquippedItem> wire(3);
    wire[0].set_category(pb::BALLOON);
    wire[0].set_id("round");
    wire[0].set_text(std::string(1200, 'b'));
    wire[0].set_scale(150);
    // The smallest 32-bit value is a power of two, so a float holds it exactly and the position
    // can be compared for equality below.
    wire[0].set_coordinate_x(std::numeric_limits<std::int32_t>::min());
    wire[1].set_category(pb::TOP);
    wire[2].set_category(pb::HASH_TAG);
    wire[2].set_id("0");
    wire[2].set_text("tag");
    model->PushDecoHistory({DecoHistoryData::CreateReplaceAvatarHistoryData(1)});
    model->PreparingDecoFromLog(wire);
    EXPECT_FALSE(model->GetDecoHistory());
    // The reference taken earlier still shows the model's list. Two and not four means that the
    // log replaced the decorations of the draft instead of adding to them. The top was skipped.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].DecoType, DecoType::Balloon);
    EXPECT_EQ(items[0].Value->size(), 1000u);
    EXPECT_FLOAT_EQ(items[0].Scale, 1.5f);
    EXPECT_EQ(items[0].Position.x, static_cast<float>(std::numeric_limits<std::int32_t>::min()));
    EXPECT_FALSE(items[0].IsInit);
    EXPECT_EQ(items[1].DecoType, DecoType::HashTag);
    // The posted text was "tag", and the leading sign is added on reading.
    EXPECT_EQ(items[1].Value, "#tag");
}

TEST_F(ModelDecoTest, MovesReachTheDraftExceptWhileThePostIsSaved) {
    StoreDecos({Stored(DecoType::Giphy, "https://media.example/media/G1/200.gif")});
    Build();
    model->PreparingDeco();
    Engine::GameObject* object = Engine::GameObject::Create("deco");
    auto* dragger = object->AddComponent<Tamsine::Dragger>();
    // The id ties the dragged object to its decoration, and DecoUpdate then takes the position
    // from the object's transform.
    dragger->SetId(model->DecoModel().DecoItems()[0].Id);
    object->transform()->SetLocalPosition({40, 50, 0});
    model->isSavingPost = true;
    model->DecoUpdate(*dragger);
    // Still the position from Stored: while the post is being saved a move does not reach the
    // draft. The same call goes through once the flag is off.
    EXPECT_EQ(StoredDecos()[0].Position, Engine::Vector3(1, 2, 0));
    model->isSavingPost = false;
    model->DecoUpdate(*dragger);
    EXPECT_EQ(StoredDecos()[0].Position, Engine::Vector3(40, 50, 0));
    model->DeleteDecoTempDraft(0);
    EXPECT_TRUE(StoredDecos().empty());
    Engine::Object::DestroyImmediate(object);
}

TEST_F(ModelDecoTest, TheDecorationUndoStreamWalksBackOnly) {
    Build();
    std::vector<std::pair<bool, bool>> published;
    // The callback writes into the vector, which is therefore declared first and outlives the
    // subscription.
    Engine::Disposable watch = model->DecoUndoObservable().Subscribe([&](auto status) { published.push_back(status); });
    // Each push is one step holding a single record. Steps come back last in, first out, so 1, 2,
    // 3 are read as 3, 2, 1, and reading a step also removes it.
    for (std::int64_t avatarId : {1, 2, 3}) model->PushDecoHistory({DecoHistoryData::CreateReplaceAvatarHistoryData(avatarId)});
    for (std::int64_t avatarId : {3, 2, 1}) {
        const auto step = model->GetDecoHistory();
        ASSERT_TRUE(step);
        EXPECT_EQ((*step)[0].AvatarId, avatarId);
    }
    // An exhausted history gives an empty result, so callers have to test it before use.
    EXPECT_FALSE(model->GetDecoHistory());
    model->NotificationDecoHistoryStatus();
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back(), (std::pair<bool, bool>{false, true}));
    watch.Dispose();
}

}  // namespace ModelDraftTesting
