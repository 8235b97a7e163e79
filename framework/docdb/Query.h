#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/docdb/Key.h"

namespace Brivel::DocDb {

namespace Detail {
class Connection;
class Statement;
struct CatalogEntry;
}  // namespace Detail

// A stored document, parsed or as its stored text.
struct Document {
    Key key;
    nlohmann::ordered_json value;
};
struct RawDocument {
    Key key;
    std::string text;
};

// How a condition compares a field with its value. Texts compare by the file's collation (letter
// case ignored); Contains looks for the value inside a text field, letter case ignored too. Values
// of different kinds never compare equal: numbers (true and false as 1 and 0) order before texts.
enum class Op { Equal, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };
enum class Order { Ascending, Descending };

// A field (a checked path, see FieldPath.h) compared with a value: a number, a boolean, a text, or
// null (only with Equal: the field is null or absent).
struct Condition {
    std::string field;
    Op op = Op::Equal;
    nlohmann::ordered_json value;
};

// A query over one collection: conditions joined by And, at most one ordering field, skip and
// limit. Without an ordering documents come in key order; ties of the ordering field come in
// ascending key order. A collection that does not exist reads as empty. Building a query checks
// its parts (ArgumentException); running it reads the file.
class Query {
public:
    Query(std::shared_ptr<Detail::Connection> connection, std::string collection);

    Query& Where(std::string field, Op op, nlohmann::ordered_json value);
    Query& Where(Condition condition);
    Query& OrderBy(std::string field, Order order = Order::Ascending);
    Query& Skip(std::int64_t count);
    Query& Limit(std::int64_t count);

    std::vector<Document> ToList() const;
    std::vector<RawDocument> ToRawList() const;
    std::optional<Document> First() const;
    std::optional<RawDocument> FirstRaw() const;
    // How many documents ToList would give.
    std::int64_t Count() const;
    bool Any() const;
    // SQLite's plan for the query, one line per step (EXPLAIN QUERY PLAN's details).
    std::vector<std::string> ExplainPlan() const;

    const std::vector<Condition>& Conditions() const { return conditions_; }

private:
    struct Prepared;
    enum class Shape { Documents, Count, CountPage, Explain };
    // How an ordered query finds its order: sorting the keys (no index on the field), or walking
    // the field's index (ties in descending key order when descending, see DescendingPage).
    enum class Walk { Sort, Index };
    // The rows of a page: skip and limit (-1 for none).
    struct Window {
        std::int64_t skip = 0;
        std::int64_t limit = -1;
    };
    Walk WalkFor(const Detail::CatalogEntry& entry) const;
    Window OwnWindow() const { return {skip_, limit_ ? *limit_ : -1}; }
    std::string Sql(const std::string& table, Shape shape, Walk walk) const;
    std::optional<Prepared> Prepare(Shape shape, Walk walk, Window window) const;
    std::vector<RawDocument> SortedPage() const;
    std::vector<RawDocument> DescendingPage() const;

    std::shared_ptr<Detail::Connection> connection_;
    std::string collection_;
    std::vector<Condition> conditions_;
    std::optional<std::string> orderField_;
    Order order_ = Order::Ascending;
    std::int64_t skip_ = 0;
    std::optional<std::int64_t> limit_;
};

namespace Detail {
// The WHERE clause of the conditions ("" without any), parameters numbered from 1. With a field
// given, conditions on the other fields use no index, so that SQLite walks that field's index.
std::string ConditionSql(const std::vector<Condition>& conditions, const std::string* walkedField = nullptr);
// Binds the conditions' values in the order ConditionSql numbered them.
void BindConditions(Connection& connection, Statement& statement, const std::vector<Condition>& conditions);
// Engine::ArgumentException unless the condition can be run.
void CheckCondition(const Condition& condition);
}  // namespace Detail

}  // namespace Brivel::DocDb
