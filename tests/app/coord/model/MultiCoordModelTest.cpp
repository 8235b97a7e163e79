/*
 * Checks that editing a list of draft pages keeps the stored pages numbered from 0 without gaps
 * and in one saved draft. Each test stores captioned pages, lets a MultiCoordModel load them with
 * Init(), changes the list and reads the database back through Stored(). Given no database, the
 * same operations work on the list in memory alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/coord/model/MultiCoordModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/render/Texture2D.h"

namespace MultiCoordModelTesting {

using Tamsine::Coord::MultiCoordModel;
using Tamsine::SaveData::PostTempDraftData;

// Working drafts on a user's database in a temporary folder; each page is told apart by its caption.
class MultiCoordModelTest : public testing::Test {
protected:
    void SetUp() override {
        Engine::SystemInfo::SetAppVersion("1.0.0");
        Tamsine::TimeUtility::ResetAllForTesting();
        db = std::make_unique<Tamsine::SaveData::LocalDbAccessor>("pages-user");
    }
    // The database is closed first, while the time and version settings it was opened under are
    // still in place.
    void TearDown() override {
        db.reset();
        Tamsine::TimeUtility::ResetAllForTesting();
        Engine::SystemInfo::Reset();
    }

    void StorePage(const std::string& tag, std::int32_t index, std::int32_t draftId) {
        PostTempDraftData data;
        data.PostIndex = index;
        data.DraftId = draftId;
        // Every page gets a caption, because Stored() reads the caption of each page it finds
        // without checking for one.
        data.CaptionDraftData.emplace();
        data.CaptionDraftData->Body = tag;
        db->PostTempDraftAccessor().Save(data);
    }
    void StorePages(const std::vector<std::string>& tags, std::int32_t draftId = 0) {
        for (std::size_t i = 0; i < tags.size(); ++i) StorePage(tags[i], static_cast<std::int32_t>(i), draftId);
    }

    // "tag@index#draft" of every stored page by picture index, read back from the store.
    std::vector<std::string> Stored() {
        // Asks for the indexes 0 to Count() - 1, so a hole in the numbering shows up as "gap" and
        // fails the comparison. The page "A" at index 0 without a saved draft reads "A@0#0".
        std::vector<std::string> pages;
        auto& drafts = db->PostTempDraftAccessor();
        for (std::int32_t i = 0; i < drafts.Count(); ++i) {
            const auto page = drafts.GetOrDefault(i);
            pages.push_back(page ? page->CaptionDraftData->Body.value_or("") + "@" + std::to_string(page->PostIndex) +
                                       "#" + std::to_string(page->DraftId)
                                 : "gap");
        }
        return pages;
    }

    // Declared before the database and so destroyed after it: the folder must outlast the files
    // opened in it.
    Engine::ScopedPaths paths;
    Engine::TestClock clock;
    std::unique_ptr<Tamsine::SaveData::LocalDbAccessor> db;
};

TEST_F(MultiCoordModelTest, PageOperationsKeepTheStoredIndexesContiguous) {
    struct Case {
        const char* what;
        void (*operation)(MultiCoordModel&);
        std::vector<std::string> stored;
    };
    // A copy goes right behind its original. The target of a move is the index the page has
    // afterwards: moving 0 to 2 turns A, B, C into B, C, A.
    const Case cases[] = {
        {"remove the first", [](MultiCoordModel& m) { m.Remove(0); }, {"B@0#0", "C@1#0"}},
        {"remove the last", [](MultiCoordModel& m) { m.Remove(2); }, {"A@0#0", "B@1#0"}},
        {"duplicate the first", [](MultiCoordModel& m) { m.Duplicate(0); }, {"A@0#0", "A@1#0", "B@2#0", "C@3#0"}},
        {"move the first to the end", [](MultiCoordModel& m) { m.Move(0, 2); }, {"B@0#0", "C@1#0", "A@2#0"}},
        {"move the last to the front", [](MultiCoordModel& m) { m.Move(2, 0); }, {"C@0#0", "A@1#0", "B@2#0"}},
        {"move onto itself", [](MultiCoordModel& m) { m.Move(1, 1); }, {"A@0#0", "B@1#0", "C@2#0"}},
    };
    for (const Case& c : cases) {
        db->PostTempDraftAccessor().ClearAll();
        StorePages({"A", "B", "C"});
        MultiCoordModel model(db.get());
        model.Init();
        c.operation(model);
        EXPECT_EQ(Stored(), c.stored) << c.what;
        // A fresh read gives the list the model holds.
        MultiCoordModel reread(db.get());
        reread.Init();
        // Must stop the test on a mismatch, since the loop below indexes both lists by one length.
        ASSERT_EQ(reread.DraftModels().size(), model.DraftModels().size()) << c.what;
        for (std::size_t i = 0; i < model.DraftModels().size(); ++i)
            EXPECT_EQ(reread.DraftModels()[i].PostTempDraftData->CaptionDraftData->Body,
                      model.DraftModels()[i].PostTempDraftData->CaptionDraftData->Body)
                << c.what;
    }
}

TEST_F(MultiCoordModelTest, EveryPageJoinsTheLastSavedDraft) {
    // Pages of different saved drafts (as after an interrupted save): the last non-zero id wins.
    StorePage("A", 0, 7);
    StorePage("B", 1, 0);
    StorePage("C", 2, 9);
    MultiCoordModel model(db.get());
    model.Init();
    // Any change that saves would do. All pages take the id 9, the copy as well as A, which had 7,
    // and B, which had none.
    model.Duplicate(0);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A@0#9", "A@1#9", "B@2#9", "C@3#9"}));
    EXPECT_EQ(model.DraftModels()[1].PostTempDraftData->DraftId, 9);

    // With no id other than 0 among the pages there is nothing to join, and they stay at 0. The
    // second Init() replaces the list read before.
    db->PostTempDraftAccessor().ClearAll();
    StorePages({"A", "B"});
    model.Init();
    model.Duplicate(1);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A@0#0", "B@1#0", "B@2#0"}));
}

TEST_F(MultiCoordModelTest, ACopiedPageIsANewDocumentWithItsOwnPreview) {
    StorePages({"A"}, 5);
    MultiCoordModel model(db.get());
    model.Init();
    const MultiCoordModel::DraftModel copy(model.DraftModels()[0]);
    EXPECT_EQ(copy.PostTempDraftData->Id, 0);
    EXPECT_EQ(copy.PostTempDraftData->DraftId, 0);
    // The original has an id of its own, so the 0 in the copy was set by copying and not simply
    // carried over.
    EXPECT_NE(model.DraftModels()[0].PostTempDraftData->Id, 0);
    EXPECT_EQ(copy.PostTempDraftData->CaptionDraftData->Body, "A");
    // Set after the copy was made: if the two shared one preview, the texture would appear in
    // both.
    model.DraftModels()[0].thumbnailTexture.SetValue(Engine::Texture2D::Create(2, 2));
    EXPECT_EQ(copy.thumbnailTexture.Value(), nullptr);
}

TEST_F(MultiCoordModelTest, AGapInTheStoredIndexesIsDroppedOnSave) {
    StorePage("A", 0, 0);
    StorePage("C", 2, 0);
    MultiCoordModel model(db.get());
    model.Init();
    // Two distinct indexes: two pages, the second without a document.
    ASSERT_EQ(model.DraftModels().size(), 2u);
    // The pages are looked up by position, 0 and 1, while C is stored at 2. The second entry is
    // therefore empty, C is not loaded, and saving leaves A alone in the store.
    EXPECT_FALSE(model.DraftModels()[1].PostTempDraftData);
    model.Save();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A@0#0"}));
    EXPECT_EQ(model.DraftModels().size(), 1u);
}

TEST_F(MultiCoordModelTest, WithoutDraftStoresTheListStaysInMemory) {
    StorePages({"A", "B"});
    MultiCoordModel model(nullptr);
    model.Init();
    EXPECT_TRUE(model.DraftModels().empty());
    model.DraftModels().emplace_back(PostTempDraftData{});
    // An entry without a document takes part in the operations like any other.
    model.DraftModels().emplace_back(std::nullopt);
    model.Duplicate(0);
    // Duplicating has made three entries, so 2 is a valid target here.
    model.Move(0, 2);
    model.Remove(0);
    EXPECT_EQ(model.DraftModels().size(), 2u);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A@0#0", "B@1#0"}));
}

TEST_F(MultiCoordModelTest, IndexesOutsideTheListAreRefusedWithoutWriting) {
    StorePages({"A", "B"});
    MultiCoordModel model(db.get());
    model.Init();
    // With two pages the valid indexes are 0 and 1, for the target of a move too; 2 does not mean
    // "append". The unary plus turns each lambda into a plain function pointer, which gives the
    // list a single element type.
    for (auto operation : {+[](MultiCoordModel& m) { m.Remove(2); }, +[](MultiCoordModel& m) { m.Remove(-1); },
                           +[](MultiCoordModel& m) { m.Duplicate(2); }, +[](MultiCoordModel& m) { m.Move(0, 2); },
                           +[](MultiCoordModel& m) { m.Move(-1, 0); },
                           +[](MultiCoordModel& m) { m.Move(std::numeric_limits<std::int32_t>::min(), 0); }})
        EXPECT_THROW(operation(model), Engine::ArgumentOutOfRangeException);
    // Also shows that no refused call changed the store before it threw.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"A@0#0", "B@1#0"}));
}

}  // namespace MultiCoordModelTesting
