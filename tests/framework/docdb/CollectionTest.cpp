/*
 * Tests the document collections of the database: how keys are chosen and kept unique, what
 * inserts, updates and deletes report, and how names, key types and transactions behave. The
 * fixture opens a database before each test, and tests get collection handles from it by name. A
 * collection comes into being with its first write and not with its handle, which several tests
 * depend on. To see what the file itself keeps, a test opens the database again and asks for new
 * handles.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/docdb/DocDbException.h"
#include "tests/framework/docdb/DocDbTestSupport.h"

namespace Brivel::DocDb {
namespace {

using nlohmann::ordered_json;
using Testing::DocDbTest;

class CollectionTest : public DocDbTest {
protected:
    void SetUp() override { db = Open(); }
    // Owned by the fixture, so a test can close the database with reset() or replace it by a
    // second Open().
    std::unique_ptr<Database> db;
};

TEST_F(CollectionTest, NewKeysFollowTheLargestStoredKey) {
    auto items = db->GetCollection("items");
    EXPECT_EQ(items.Insert({{"n", 1}}), Key{1});
    EXPECT_EQ(items.Insert({{"n", 2}}), Key{2});
    // A given key moves the numbering as well: after 10 the next new key is 11, and the gap from 3
    // to 9 is not filled.
    EXPECT_EQ(items.Insert({{"n", 10}}, std::int64_t{10}), Key{10});
    EXPECT_EQ(items.Insert({{"n", 11}}), Key{11});
    EXPECT_EQ(Keys(items.Find().ToList()), IntKeys({1, 2, 10, 11}));

    // Keys below 1 are stored as given, but new ones start above 0.
    auto negative = db->GetCollection("negative");
    // Going one past the largest key would give -4 here; new keys start at 1 instead.
    negative.Insert({{"n", 0}}, std::int64_t{-5});
    EXPECT_EQ(negative.Insert({{"n", 1}}), Key{1});

    // After the largest number there is no new key, and nothing is stored; nor once it is deleted.
    auto full = db->GetCollection("full");
    // The largest 64-bit value has no successor, so the next insert without a key must throw and
    // not wrap round to a negative key.
    full.Insert({{"n", 1}}, std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(full.Insert({{"n", 2}}), Engine::InvalidOperationException);
    EXPECT_EQ(full.Count(), 1);
    // Deleting the document does not make room, because the largest key ever held still counts.
    EXPECT_TRUE(full.Delete(std::numeric_limits<std::int64_t>::max()));
    EXPECT_THROW(full.Insert({{"n", 3}}), Engine::InvalidOperationException);
    EXPECT_EQ(full.Count(), 0);
}

// One way of removing documents, with the key expected from the next insert. KeyReuseTest runs the
// same steps for each of these.
struct RemovalCase {
    // Also becomes part of the test's name, so it is limited to letters, digits and underscores.
    const char* name;
    // Removes documents of a collection holding keys 1, 2, 3 and 7 (given), 3 and 7 among them.
    void (*remove)(Collection& items);
    // Seven is the largest key the collection has held, so 8 follows unless the removal itself
    // hands out more keys.
    std::int64_t nextKey = 8;
};

// Found by the test library through the parameter's namespace, so that failures show the case's
// name and not the bytes of the struct.
void PrintTo(const RemovalCase& removal, std::ostream* out) { *out << removal.name; }

class KeyReuseTest : public CollectionTest, public testing::WithParamInterface<RemovalCase> {};

TEST_P(KeyReuseTest, AKeyOnceHeldIsNeverHandedOutAgainAlsoAfterReopening) {
    {
        // The inner block ends this handle before the database it came from is replaced.
        auto items = db->GetCollection("items");
        for (int n = 1; n <= 3; ++n) items.Insert({{"n", n}});
        items.Insert({{"n", 7}}, std::int64_t{7});
        GetParam().remove(items);
    }
    // The new database is opened before the assignment destroys the old one. The record of the
    // largest key must come from the file, as the rows that held it are gone.
    db = Open();
    auto items = db->GetCollection("items");
    EXPECT_EQ(items.Insert({{"n", 0}}), Key{GetParam().nextKey});
    // A second insert shows that numbering carries on from the first and does not return to the
    // recorded value.
    EXPECT_EQ(items.Insert({{"n", 0}}), Key{GetParam().nextKey + 1});
}

INSTANTIATE_TEST_SUITE_P(
    Removals, KeyReuseTest,
    testing::Values(
        RemovalCase{"delete_largest_first",
                    [](Collection& items) {
                        // With 7 gone, 3 is the largest key still stored. Deleting it next must
                        // not lower the record from 7 to 3.
                        items.Delete(std::int64_t{7});
                        items.Delete(std::int64_t{3});
                    }},
        RemovalCase{"delete_smaller_first",
                    [](Collection& items) {
                        // In this order 3 is not the largest key when it goes, so the deletion of
                        // 7 is the one that has to leave a record.
                        items.Delete(std::int64_t{3});
                        items.Delete(std::int64_t{7});
                    }},
        RemovalCase{"delete_where", [](Collection& items) { items.DeleteWhere({{"n", Op::GreaterOrEqual, 3}}); }},
        RemovalCase{"delete_all", [](Collection& items) { items.DeleteAll(); }},
        RemovalCase{"in_a_transaction",
                    [](Collection& items) {
                        // The record must be committed together with the deletions.
                        auto transaction = items.BeginTransaction();
                        items.DeleteAll();
                        transaction.Commit();
                    }},
        RemovalCase{"between_inserts",
                    [](Collection& items) {
                        // The largest deleted, one more given out and deleted again.
                        items.Delete(std::int64_t{7});
                        // Key 8 is handed out and deleted in its turn, which raises the record to
                        // 8, so this case expects 9.
                        EXPECT_EQ(items.Insert({{"n", 8}}), Key{8});
                        items.DeleteWhere({{"n", Op::Equal, 8}});
                        items.Delete(std::int64_t{3});
                    },
                    9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectionTest, RemovalsLeaveNoGapsAndARolledBackOneIsForgotten) {
    auto items = db->GetCollection("items");
    for (int n = 1; n <= 3; ++n) items.Insert({{"n", n}});
    // Deleting a smaller key or one never stored moves new keys no further than the largest.
    EXPECT_TRUE(items.Delete(std::int64_t{1}));
    EXPECT_FALSE(items.Delete(std::int64_t{1000}));
    EXPECT_EQ(items.DeleteWhere({{"n", Op::Equal, 99}}), 0);
    // The largest stored key is still 3, so the next is 4. The failed delete of 1000 must not have
    // pushed it to 1001.
    EXPECT_EQ(items.Insert({{"n", 4}}), Key{4});

    // A removal rolled back took its record of the largest key with it; the next one records
    // again, and the file keeps it.
    {
        auto transaction = items.BeginTransaction();
        // Key 4 is the largest, so deleting it writes a record that the rollback undoes along with
        // the deletion.
        items.Delete(std::int64_t{4});
        transaction.Rollback();
    }
    EXPECT_TRUE(items.Get(std::int64_t{4}));
    EXPECT_TRUE(items.Delete(std::int64_t{4}));
    db = Open();
    // Key 4 is gone from the file and 3 is the largest left, so getting 5 proves that the second
    // deletion was recorded.
    EXPECT_EQ(db->GetCollection("items").Insert({{"n", 5}}), Key{5});

    // A collection dropped and made again starts afresh.
    db->DropCollection("items");
    // Dropping removes the record too, so numbering begins at 1 again, unlike after DeleteAll.
    EXPECT_EQ(db->GetCollection("items").Insert({{"n", 1}}), Key{1});
}

TEST_F(CollectionTest, AStoredKeyCannotBeInsertedTwice) {
    auto items = db->GetCollection("items");
    items.Insert({{"n", 1}}, std::int64_t{3});
    EXPECT_THROW(items.Insert({{"n", 2}}, std::int64_t{3}), DatabaseException);
    // The refused insert must leave the first document as it was.
    EXPECT_EQ(items.Get(std::int64_t{3}), (ordered_json{{"n", 1}}));
}

TEST_F(CollectionTest, UpdateReplacesTheWholeDocumentOnlyWhenStored) {
    auto items = db->GetCollection("items");
    const Key key = items.Insert({{"a", 1}, {"b", 2}});
    EXPECT_TRUE(items.Update(key, {{"c", 3}}));
    // Nothing is merged: the old fields "a" and "b" are gone.
    EXPECT_EQ(items.Get(key), (ordered_json{{"c", 3}}));
    // An unknown key is reported as false and creates no document; inserting in that case is left
    // to Upsert.
    EXPECT_FALSE(items.Update(std::int64_t{99}, {{"c", 4}}));
    EXPECT_EQ(items.Count(), 1);
}

TEST_F(CollectionTest, UpsertUpdatesOrInsertsUnderTheGivenOrANewKey) {
    auto items = db->GetCollection("items");
    items.Insert({{"v", "first"}}, std::int64_t{5});

    struct UpsertCase {
        std::int64_t key;
        bool inserted;
        std::int64_t storedUnder;
    };
    // The order matters, since the cases share one collection. Key 5 is the largest when the
    // second case asks for a new key, which is why it gets 6.
    const UpsertCase cases[] = {
        {5, false, 5},  // stored: replaced
        {0, true, 6},   // 0: always a new key
        {9, true, 9},   // not stored: inserted under it
    };
    for (const auto& c : cases) {
        // Upsert writes the key it used back into its argument, so it needs a variable of its own:
        // the second case goes in as 0 and comes out as 6.
        Key key = c.key;
        EXPECT_EQ(items.Upsert(key, {{"v", c.key}}), c.inserted) << c.key;
        EXPECT_EQ(key, Key{c.storedUnder});
        EXPECT_EQ(items.Get(key), (ordered_json{{"v", c.key}}));
    }
    // Keys 5, 6 and 9 remain; replacing the document under 5 added none.
    EXPECT_EQ(items.Count(), 3);
}

TEST_F(CollectionTest, StringKeysComeInByteOrder) {
    auto events = db->GetCollection("events", KeyType::String);
    // Inserted out of order on purpose. Capitals have smaller byte values than small letters, and
    // the key starting with byte 0xC3 comes after all ASCII ones, so no language rules take part
    // in the sorting.
    for (const char* key : {"b", "B", "a", "\xC3\xA9", "A"}) events.Insert({{"k", key}}, std::string(key));
    std::vector<Key> keys;
    for (const auto& document : events.Find().ToList()) keys.push_back(document.key);
    EXPECT_EQ(keys, (std::vector<Key>{std::string("A"), std::string("B"), std::string("a"), std::string("b"),
                                      std::string("\xC3\xA9")}));
    EXPECT_EQ(db->GetKeyType("events"), KeyType::String);
}

TEST_F(CollectionTest, KeysOfTheWrongKindAreRefused) {
    auto events = db->GetCollection("events", KeyType::String);
    // A string key must not be empty, and as the next line shows, it cannot be left out either:
    // new keys are made for integer collections.
    EXPECT_THROW(events.Insert({{"k", 1}}, std::string()), Engine::ArgumentException);
    EXPECT_THROW(events.Insert({{"k", 1}}), Engine::InvalidOperationException);  // an integer 0
    events.Insert({{"k", 1}}, std::string("x"));

    // A handle of the other type follows the catalog once the collection exists.
    auto asInt = db->GetCollection("events", KeyType::Int);
    EXPECT_EQ(asInt.GetKeyType(), KeyType::String);
    EXPECT_THROW(asInt.Get(std::int64_t{1}), Engine::InvalidOperationException);
    EXPECT_TRUE(asInt.Get(std::string("x")).has_value());

    auto items = db->GetCollection("items");
    EXPECT_THROW(items.Insert({{"k", 1}}, std::string("x")), Engine::InvalidOperationException);
    // A document has to be a JSON object, so an array is refused.
    EXPECT_THROW(items.Insert(ordered_json::array({1, 2})), Engine::ArgumentException);
    // The byte 0xFF never occurs in valid UTF-8, so this text cannot be stored as JSON.
    EXPECT_THROW(items.Insert({{"k", "\xFF"}}), Engine::ArgumentException);
    // The refusals come before anything is created, so three failed inserts leave no empty
    // collection behind.
    EXPECT_FALSE(items.Exists());
}

TEST_F(CollectionTest, DeletesReportWhatTheyRemoved) {
    auto items = db->GetCollection("items");
    for (int n = 1; n <= 5; ++n) items.Insert({{"n", n}});
    EXPECT_FALSE(items.Delete(std::int64_t{42}));
    // The count is the number of documents removed, here 4 and 5.
    EXPECT_EQ(items.DeleteWhere({{"n", Op::GreaterOrEqual, 4}}), 2);
    EXPECT_EQ(Keys(items.Find().ToList()), IntKeys({1, 2, 3}));
    EXPECT_EQ(items.DeleteAll(), 3);
    EXPECT_FALSE(items.Any());
    // Emptying a collection keeps it in the catalog; it takes DropCollection to remove it.
    EXPECT_TRUE(items.Exists());
}

TEST_F(CollectionTest, ReadingAMissingCollectionFindsNothingAndMakesNothing) {
    auto ghost = db->GetCollection("ghost");
    EXPECT_FALSE(ghost.Get(std::int64_t{1}));
    // The whole query chain has to work without a table to run on, sorting included.
    EXPECT_TRUE(ghost.Find().Where("a", Op::Equal, 1).OrderBy("b").ToList().empty());
    EXPECT_EQ(ghost.Count(), 0);
    EXPECT_FALSE(ghost.Max("a"));
    EXPECT_FALSE(ghost.Delete(std::int64_t{1}));
    EXPECT_FALSE(ghost.Update(std::int64_t{1}, {{"a", 1}}));
    EXPECT_EQ(ghost.DeleteAll(), 0);
    // Reads, updates and deletes through the handle have not created the collection.
    EXPECT_TRUE(db->GetCollectionNames().empty());
}

TEST_F(CollectionTest, InsertManyCommitsBatchByBatch) {
    auto items = db->GetCollection("items");
    items.Insert({{"n", 0}}, std::int64_t{4});
    std::vector<std::string> documents = {R"({"n":1})", R"({"n":2})", R"({"n":3})", R"({"n":4})"};
    // The second batch collides with the stored key 4.
    std::vector<Key> keys = {std::int64_t{0}, std::int64_t{0}, std::int64_t{0}, std::int64_t{4}};
    // With batches of two, the first pair is committed under 5 and 6. In the second, document 3
    // could be stored, but document 4 hits the taken key 4, and both are undone.
    EXPECT_THROW(items.InsertManyText(documents, keys, 2), DatabaseException);
    // The keys given as 0 are replaced in the caller's vector, so it shows what the committed
    // batch used.
    EXPECT_EQ(keys[0], Key{5});
    EXPECT_EQ(keys[1], Key{6});
    EXPECT_EQ(Keys(items.Find().ToList()), IntKeys({4, 5, 6}));

    const auto many = items.InsertMany({{{"n", 7}}, {{"n", 8}}});
    // Key 7 is free, as the undone batch left no trace in the numbering.
    EXPECT_EQ(many, IntKeys({7, 8}));
}

TEST_F(CollectionTest, NamesAreDataMatchedExactly) {
    const std::vector<std::string> names = {
        "a_c", "abc", "a%c", "aXc", "it's \"quoted\"", "x'); DROP TABLE docdb_meta; --", "ChatMessage_u_1", "",
    };
    for (const auto& name : names) {
        auto collection = db->GetCollection(name);
        // The index is made before the first insert, so the odd names go through index creation as
        // well as through the table.
        collection.CreateIndex("n");
        collection.Insert({{"n", name}});
    }
    auto sorted = names;
    // The catalog lists names in sorted order, not in the order they were made.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(db->GetCollectionNames(), sorted);

    // "_" and "%" match only themselves.
    EXPECT_TRUE(db->DropCollection("a_c"));
    // Read as a pattern, "a%" would match several of the names; as a plain name it matches none.
    // "A_C" shows that case counts too.
    EXPECT_FALSE(db->DropCollection("a%"));
    EXPECT_FALSE(db->DropCollection("A_C"));
    for (const auto& name : names) {
        if (name == "a_c") continue;
        // Every document holds its collection's name, so a mix-up between two tables would show in
        // the value.
        auto found = db->GetCollection(name).Find().Where("n", Op::Equal, name).ToList();
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0].value["n"], name);
    }
    EXPECT_FALSE(db->CollectionExists("a_c"));
    EXPECT_EQ(db->GetCollectionNames().size(), names.size() - 1);
}

TEST_F(CollectionTest, CollectionsAndTheirKeyTypesLastAcrossOpens) {
    db->GetCollection("ints").Insert({{"n", 1}});
    db->GetCollection("strings", KeyType::String).Insert({{"n", 2}}, std::string("k"));
    // Closes the database before the next Open, so what follows is read from the file.
    db.reset();
    db = Open();
    EXPECT_EQ(db->GetCollectionNames(), (std::vector<std::string>{"ints", "strings"}));
    EXPECT_EQ(db->GetKeyType("ints"), KeyType::Int);
    EXPECT_EQ(db->GetKeyType("strings"), KeyType::String);
    EXPECT_EQ(db->GetCollection("strings", KeyType::String).Get(std::string("k")), (ordered_json{{"n", 2}}));
    // A dropped table's number is given out again without mixing documents.
    EXPECT_TRUE(db->DropCollection("strings"));
    db->GetCollection("later").Insert({{"n", 3}});
    // A count of 2 would mean that the dropped collection's document had come back in the new one.
    EXPECT_EQ(db->GetCollection("later").Count(), 1);
}

TEST_F(CollectionTest, AHandleKeptOverADropWritesIntoItsOwnCollection) {
    auto kept = db->GetCollection("kept");
    kept.Insert({{"n", 1}});
    kept.Insert({{"n", 2}}, std::int64_t{5});
    // The dropped collection's table goes to another one; the kept handle makes its own again.
    ASSERT_TRUE(db->DropCollection("kept"));
    auto other = db->GetCollection("other");
    other.Insert({{"n", 3}});
    // The handle's earlier keys, 1 and 5, went with the drop, so numbering starts again at 1 and
    // does not go on from 5.
    EXPECT_EQ(kept.Insert({{"n", 4}}), Key{1});
    EXPECT_EQ(kept.Insert({{"n", 5}}, std::int64_t{7}), Key{7});

    EXPECT_EQ(other.Find().ToList().size(), 1u);
    // Both collections now have a key 1 with different documents, so a write into the wrong table
    // would be seen here.
    EXPECT_EQ(other.Get(std::int64_t{1}), (ordered_json{{"n", 3}}));
    EXPECT_EQ(Keys(kept.Find().ToList()), IntKeys({1, 7}));
    EXPECT_EQ(kept.Get(std::int64_t{1}), (ordered_json{{"n", 4}}));
}

TEST_F(CollectionTest, TransactionsCommitRollBackAndNest) {
    auto items = db->GetCollection("items");
    {
        auto outer = db->BeginTransaction();
        items.Insert({{"n", 1}});
        {
            // A transaction that ends its block without Commit is rolled back. The inner one takes
            // its own changes with it and leaves the outer one's first document in place, hence
            // the count of 1.
            auto inner = db->BeginTransaction();
            items.Insert({{"n", 2}});
            db->GetCollection("made inside").Insert({{"n", 0}});
        }  // rolled back: neither the document nor the new collection
        EXPECT_FALSE(db->CollectionExists("made inside"));
        EXPECT_EQ(items.Count(), 1);
        // While a nested transaction is open, the outer one cannot be committed. At the end of the
        // block this one is destroyed first, being declared last, so the nesting is undone from
        // the inside out.
        auto stillOpen = db->BeginTransaction();
        EXPECT_THROW(outer.Commit(), Engine::InvalidOperationException);
    }
    // Never committed: nothing stays, and the catalog agrees with the file.
    EXPECT_FALSE(items.Exists());
    EXPECT_EQ(db->GetCollectionNames(), std::vector<std::string>{});

    {
        auto transaction = db->BeginTransaction();
        items.Insert({{"n", 3}});
        db->GetCollection("made inside").Insert({{"n", 0}});
        transaction.Commit();
        // A transaction is finished by its first Commit, and a second call throws.
        EXPECT_THROW(transaction.Commit(), Engine::InvalidOperationException);
    }
    db.reset();
    db = Open();
    EXPECT_EQ(db->GetCollectionNames(), (std::vector<std::string>{"items", "made inside"}));
    EXPECT_EQ(db->GetCollection("items").Count(), 1);
}

TEST_F(CollectionTest, HandlesOfAClosedDatabaseRefuseWork) {
    auto items = db->GetCollection("items");
    items.Insert({{"n", 1}});
    // Built while the database is open but run after it is closed, so the check belongs to the run
    // and not to the making of the query.
    auto query = items.Find();
    db->Close();
    // A closed database is reported as disposed, and no missing or empty result is returned in its
    // place.
    EXPECT_THROW(items.Insert({{"n", 2}}), Engine::ObjectDisposedException);
    EXPECT_THROW(query.ToList(), Engine::ObjectDisposedException);
    EXPECT_THROW(db->GetCollectionNames(), Engine::ObjectDisposedException);
    db.reset();  // the handles outlive the database
    EXPECT_THROW(items.Count(), Engine::ObjectDisposedException);
}

}  // namespace
}  // namespace Brivel::DocDb
