/*
 * Builds SQL for one collection from conditions, an optional ordering, skip and limit, then reads
 * the matching rows back as documents. Sql writes the text and Prepare binds its values, so both
 * must agree on parameter numbers: condition values first, then limit, then offset. ToRawList
 * chooses how to read: one statement in key order or along an ascending index, a descending index
 * walk whose ties are turned round, or a sort of ids followed by a lookup of each document.
 * ToList, First and Any are built on those raw results, while Count and ExplainPlan run statements
 * of their own.
 */
#include "framework/docdb/Query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "framework/docdb/Connection.h"
#include "framework/docdb/FieldPath.h"
#include "framework/docdb/Transaction.h"

namespace Brivel::DocDb {

namespace Detail {

namespace {

// The field as SQL: its path is checked, so it can stand as a literal; a bound parameter would
// keep SQLite from matching the expression with an index's.
std::string FieldKeySql(const std::string& field) { return "docdb_key(doc, '" + field + "')"; }

// Contains has no operator and gives null, so a caller must deal with it first, as ConditionSql
// does; adding a null pointer to a string is undefined.
const char* ComparisonSql(Op op) {
    switch (op) {
        case Op::Equal: return " = ";
        case Op::Less: return " < ";
        case Op::LessOrEqual: return " <= ";
        case Op::Greater: return " > ";
        case Op::GreaterOrEqual: return " >= ";
        default: return nullptr;
    }
}

// Equal with null becomes IS NULL and takes no parameter, because "= NULL" is never true in SQL.
// ConditionSql, BindConditions and BoundValueCount all follow this rule to keep their numbering in
// step.
bool BindsValue(const Condition& condition) { return !(condition.op == Op::Equal && condition.value.is_null()); }

// Gives the last parameter number used by the conditions. For a = 1, b equal to null and c
// containing "x" it is 2, so the page takes ?3 and ?4.
int BoundValueCount(const std::vector<Condition>& conditions) {
    int count = 0;
    for (const auto& condition : conditions)
        if (BindsValue(condition)) ++count;
    return count;
}

// The bound type must match what docdb_key returns for the same kind of value: an integer, a real,
// or the collation key as a blob. A text bound as plain text would never equal a blob key.
void BindComparisonKey(Connection& connection, Statement& statement, int index, const nlohmann::ordered_json& value) {
    if (value.is_boolean()) statement.Bind(index, std::int64_t{value.get<bool>() ? 1 : 0});
    else if (value.is_number_unsigned()) {
        // This test comes before is_number_integer, which is true for unsigned numbers too. Values
        // up to 9223372036854775807 are bound as integers; 9223372036854775808 goes in as a real,
        // since a cast to a signed integer would turn it negative.
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            statement.Bind(index, static_cast<std::int64_t>(number));
        else
            statement.Bind(index, static_cast<double>(number));
    } else if (value.is_number_integer()) statement.Bind(index, value.get<std::int64_t>());
    else if (value.is_number_float()) statement.Bind(index, value.get<double>());
    else statement.BindBlob(index, connection.TextCollator().SortKey(value.get_ref<const std::string&>()));
}

}  // namespace

// The path is checked here because ConditionSql writes it straight into the SQL text. Once this
// passes, BindComparisonKey can take whatever is neither boolean nor number to be a text.
void CheckCondition(const Condition& condition) {
    CheckFieldPath(condition.field);
    const auto& value = condition.value;
    if (condition.op == Op::Contains) {
        if (!value.is_string()) throw Engine::ArgumentException("Contains looks for a text.", "value");
        return;
    }
    if (value.is_null()) {
        if (condition.op != Op::Equal) throw Engine::ArgumentException("Only Equal compares with null.", "value");
        return;
    }
    if (!value.is_number() && !value.is_boolean() && !value.is_string())
        throw Engine::ArgumentException("A condition compares with a number, a boolean, a text or null.", "value");
    // SQLite turns a bound NaN into NULL, and a comparison with NULL matches no row.
    if (value.is_number_float() && std::isnan(value.get<double>()))
        throw Engine::ArgumentException("A condition cannot compare with NaN.", "value");
}

// For age >= 18 and name equal to null this gives " WHERE docdb_key(doc, 'age') >= ?1 AND
// docdb_key(doc, 'name') IS NULL". With age as the walked field, the second term starts with
// +docdb_key instead, which leaves its value unchanged.
std::string ConditionSql(const std::vector<Condition>& conditions, const std::string* walkedField) {
    std::string sql;
    int parameter = 1;
    for (const auto& condition : conditions) {
        sql += sql.empty() ? " WHERE " : " AND ";
        // A unary plus keeps the term off its field's index.
        if (walkedField && condition.field != *walkedField) sql += '+';
        if (condition.op == Op::Contains) {
            sql += "docdb_contains(doc, '" + condition.field + "', ?" + std::to_string(parameter++) + ")";
        } else if (!BindsValue(condition)) {
            sql += FieldKeySql(condition.field) + " IS NULL";
        } else {
            sql += FieldKeySql(condition.field) + ComparisonSql(condition.op) + "?" + std::to_string(parameter++);
        }
    }
    return sql;
}

// Must pass over the same conditions that ConditionSql gave no parameter. The text of Contains is
// bound as it is, not as a collation key, because docdb_contains folds it itself.
void BindConditions(Connection& connection, Statement& statement, const std::vector<Condition>& conditions) {
    int parameter = 1;
    for (const auto& condition : conditions) {
        if (condition.op == Op::Contains)
            statement.BindText(parameter++, condition.value.get_ref<const std::string&>());
        else if (BindsValue(condition))
            BindComparisonKey(connection, statement, parameter++, condition.value);
    }
}

}  // namespace Detail

// Carries the key type along with the statement, since KeyAt needs it to read the id column back
// as a Key.
struct Query::Prepared {
    Detail::Statement statement;
    KeyType keyType;
};

Query::Query(std::shared_ptr<Detail::Connection> connection, std::string collection)
    : connection_(std::move(connection)), collection_(std::move(collection)) {}

Query& Query::Where(std::string field, Op op, nlohmann::ordered_json value) {
    return Where(Condition{std::move(field), op, std::move(value)});
}

// The check runs before the condition is stored, so one that throws leaves the query as it was.
Query& Query::Where(Condition condition) {
    Detail::CheckCondition(condition);
    conditions_.push_back(std::move(condition));
    return *this;
}

// A later call replaces the earlier ordering. The path is checked because Sql writes it into the
// statement as a literal.
Query& Query::OrderBy(std::string field, Order order) {
    CheckFieldPath(field);
    orderField_ = std::move(field);
    order_ = order;
    return *this;
}

// Sets the count rather than adding to it: Skip(5) and then Skip(3) skips 3.
Query& Query::Skip(std::int64_t count) {
    if (count < 0) throw Engine::ArgumentOutOfRangeException("count", "Skip takes a count of 0 or more.");
    skip_ = count;
    return *this;
}

// A limit of 0 is a real limit and gives an empty page; having no limit is the empty optional.
Query& Query::Limit(std::int64_t count) {
    if (count < 0) throw Engine::ArgumentOutOfRangeException("count", "Limit takes a count of 0 or more.");
    limit_ = count;
    return *this;
}

// A query without an ordering also gets Sort, which has no effect there because Sql tests
// orderField_ first.
Query::Walk Query::WalkFor(const Detail::CatalogEntry& entry) const {
    return orderField_ && connection_->IsIndexed(entry, *orderField_) ? Walk::Index : Walk::Sort;
}

std::string Query::Sql(const std::string& table, Shape shape, Walk walk) const {
    const std::string from = " FROM \"" + table + "\"";
    // A page in the order of an index: that index is walked until the page is full, whatever the
    // other conditions (SQLite would rather pick an index of theirs and sort all they match).
    const bool walkIndex = orderField_ && walk == Walk::Index && limit_ && shape != Shape::Count;
    // Only a limited page forces the walk. Without a limit the whole result is read anyway, so
    // SQLite stays free to use an index of the other conditions.
    const std::string where = Detail::ConditionSql(conditions_, walkIndex ? &*orderField_ : nullptr);
    const bool page = shape != Shape::Count && (limit_ || skip_ > 0);
    // The page's parameters follow those of the conditions, and Prepare computes the same number
    // again when it binds them.
    const int pageParameter = Detail::BoundValueCount(conditions_) + 1;
    // SQLite takes OFFSET only after a LIMIT, so a query with skip alone has both, its limit bound
    // as -1, which SQLite reads as no limit.
    const std::string pageSql =
        page ? " LIMIT ?" + std::to_string(pageParameter) + " OFFSET ?" + std::to_string(pageParameter + 1) : "";

    // Neither count needs the ordering. CountPage puts the page in a subquery, because a LIMIT
    // beside count(*) would apply to the single result row and not to the rows counted.
    switch (shape) {
        case Shape::Count: return "SELECT count(*)" + from + where;
        case Shape::CountPage: return "SELECT count(*) FROM (SELECT id" + from + where + pageSql + ")";
        default: break;
    }
    std::string sql;
    if (!orderField_) {
        sql = "SELECT id, doc" + from + where + " ORDER BY id ASC" + pageSql;
    } else if (walk == Walk::Index) {
        // The index holds the key and then the document key, so it gives both orders without a
        // sort, and the documents are read only for the rows of the page.
        const std::string key = "docdb_key(doc, '" + *orderField_ + "')";
        // Both parts of the order run the same way, so the index can be read from either end.
        // Descending therefore gives ties by falling id, and the key is added as column 2 for
        // DescendingPage to find them.
        if (order_ == Order::Ascending)
            sql = "SELECT id, doc" + from + where + " ORDER BY " + key + " ASC, id ASC" + pageSql;
        else
            sql = "SELECT id, doc, " + key + from + where + " ORDER BY " + key + " DESC, id DESC" + pageSql;
    } else {
        // Keys alone, so that the sort never carries whole documents; ToRawList reads the page's
        // documents afterwards. (SQLite 3.15 pages a join over such a subquery wrongly.)
        sql = "SELECT id" + from + where + " ORDER BY docdb_key(doc, '" + *orderField_ + "')" +
              (order_ == Order::Ascending ? " ASC" : " DESC") + ", id ASC" + pageSql;
    }
    return shape == Shape::Explain ? "EXPLAIN QUERY PLAN " + sql : sql;
}

// Gives nothing when the collection does not exist. The window is passed in because DescendingPage
// reads more rows than the query asks for.
std::optional<Query::Prepared> Query::Prepare(Shape shape, Walk walk, Window window) const {
    const auto* entry = connection_->Find(collection_);
    if (!entry) return std::nullopt;
    Prepared prepared{connection_->Prepare(Sql(entry->table, shape, walk)), entry->keyType};
    Detail::BindConditions(*connection_, prepared.statement, conditions_);
    // The same test as in Sql: it looks at the query's own limit and skip, not at the window,
    // since they decide whether the two parameters are in the text.
    if (shape != Shape::Count && (limit_ || skip_ > 0)) {
        const int pageParameter = Detail::BoundValueCount(conditions_) + 1;
        prepared.statement.Bind(pageParameter, window.limit);
        prepared.statement.Bind(pageParameter + 1, window.skip);
    }
    return prepared;
}

std::vector<RawDocument> Query::ToRawList() const {
    const auto* entry = connection_->Find(collection_);
    if (!entry) return {};
    const Walk walk = WalkFor(*entry);
    // The sorted form selects the id alone, so there is no text column for the loop below to read.
    if (orderField_ && walk == Walk::Sort) return SortedPage();
    if (orderField_ && order_ == Order::Descending) return DescendingPage();
    std::vector<RawDocument> documents;
    auto prepared = Prepare(Shape::Documents, walk, OwnWindow());
    // Key and text are copied out row by row, because SQLite's column memory lasts only until the
    // next step.
    while (prepared->statement.Step())
        documents.push_back({prepared->statement.KeyAt(0, prepared->keyType), std::string(prepared->statement.Text(1))});
    return documents;
}

std::vector<RawDocument> Query::SortedPage() const {
    std::vector<RawDocument> documents;
    // The keys and then their documents in one read transaction: on their own, each statement
    // would take and drop the file's read lock again.
    Transaction read(connection_);
    {
        // The block ends the id statement before the documents are looked up and the transaction
        // is committed.
        auto prepared = Prepare(Shape::Documents, Walk::Sort, OwnWindow());
        if (!prepared) return documents;
        while (prepared->statement.Step()) documents.push_back({prepared->statement.KeyAt(0, prepared->keyType), {}});
    }
    // One statement serves all the ids. Filling the entries in place keeps the order that the
    // first statement gave.
    auto document = connection_->Prepare("SELECT doc FROM \"" + connection_->Find(collection_)->table + "\" WHERE id = ?1");
    for (auto& entry : documents) {
        document.Bind(1, entry.key);
        if (document.Step()) entry.text = std::string(document.Text(0));
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        document.Reset();
    }
    read.Commit();
    return documents;
}

namespace {

// A row's ordering key, compared as SQLite's ORDER BY compares it.
struct OrderKey {
    // Tells which of the fields below holds the value; the others keep their defaults.
    int type = SQLITE_NULL;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
};

// Copies the bytes, because the key is compared after the statement has moved on to later rows.
OrderKey OrderKeyAt(const Detail::Statement& statement, int column) {
    OrderKey key;
    key.type = statement.Type(column);
    if (key.type == SQLITE_INTEGER) key.integer = statement.Int(column);
    else if (key.type == SQLITE_FLOAT) key.real = statement.Real(column);
    else if (key.type != SQLITE_NULL) key.bytes = statement.Type(column) == SQLITE_BLOB ? std::string(statement.Blob(column))
                                                                                     : std::string(statement.Text(column));
    return key;
}

// Two nulls count as the same key, so documents without the field form one run of ties. An integer
// and a real can tie as well: 1 equals 1.0.
bool SameOrderKey(const OrderKey& a, const OrderKey& b) {
    const bool aNumber = a.type == SQLITE_INTEGER || a.type == SQLITE_FLOAT;
    const bool bNumber = b.type == SQLITE_INTEGER || b.type == SQLITE_FLOAT;
    if (aNumber && bNumber) {
        // Two integers are compared as integers, since as doubles 9007199254740992 and
        // 9007199254740993 would look the same.
        if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) return a.integer == b.integer;
        const double x = a.type == SQLITE_INTEGER ? static_cast<double>(a.integer) : a.real;
        const double y = b.type == SQLITE_INTEGER ? static_cast<double>(b.integer) : b.real;
        return x == y;
    }
    return a.type == b.type && a.bytes == b.bytes;
}

}  // namespace

std::vector<RawDocument> Query::DescendingPage() const {
    // Walking the index backwards gives ties in descending key order. With the row before the page
    // and the one after it, a page whose ties stay inside it is put right by turning each run of
    // equal keys round; one whose ties cross its edge is sorted instead.
    const Window own = OwnWindow();
    // With skip 2 and limit 3 the window becomes skip 1 and limit 5: one row before the page, its
    // three rows and one after. Then first is 1 and end is 4.
    const std::int64_t before = own.skip > 0 ? 1 : 0;
    Window window{own.skip - before, -1};
    // The bound keeps the sum of limit and two extra rows from overflowing. A greater limit, like
    // none at all, leaves -1 and reads to the end.
    if (own.limit >= 0 && own.limit <= std::numeric_limits<std::int64_t>::max() - 2) window.limit = own.limit + before + 1;

    struct Row {
        RawDocument document;
        OrderKey key;
    };
    std::vector<Row> rows;
    {
        auto prepared = Prepare(Shape::Documents, Walk::Index, window);
        if (!prepared) return {};
        while (prepared->statement.Step())
            rows.push_back({{prepared->statement.KeyAt(0, prepared->keyType), std::string(prepared->statement.Text(1))},
                            OrderKeyAt(prepared->statement, 2)});
    }
    const std::size_t first = std::min<std::size_t>(static_cast<std::size_t>(before), rows.size());
    std::size_t end = rows.size();
    // The limit is compared with the rows left instead of being added to first, so a huge limit
    // cannot overflow. With limit 0 end equals first and the page is empty.
    if (own.limit >= 0 && static_cast<std::uint64_t>(own.limit) < end - first) end = first + static_cast<std::size_t>(own.limit);
    if (first < end) {
        const bool tieBefore = first > 0 && SameOrderKey(rows[first - 1].key, rows[first].key);
        const bool tieAfter = end < rows.size() && SameOrderKey(rows[end - 1].key, rows[end].key);
        // Turning runs round cannot help here, because the page may hold the wrong rows. If ids 1
        // to 4 share a key, walking backwards with limit 2 finds 4 and 3, while ascending ties
        // call for 1 and 2.
        if (tieBefore || tieAfter) return SortedPage();
    }
    std::vector<RawDocument> documents;
    documents.reserve(end - first);
    // Each run of equal keys is copied from its end to its start. Keys 9, 5, 5 with ids 7, 4, 2
    // come out as ids 7, 2, 4.
    for (std::size_t run = first; run < end;) {
        std::size_t next = run + 1;
        while (next < end && SameOrderKey(rows[run].key, rows[next].key)) ++next;
        for (std::size_t i = next; i > run; --i) documents.push_back(std::move(rows[i - 1].document));
        run = next;
    }
    return documents;
}

std::vector<Document> Query::ToList() const {
    std::vector<Document> documents;
    for (auto& raw : ToRawList())
        documents.push_back({std::move(raw.key), nlohmann::ordered_json::parse(raw.text)});
    return documents;
}

// Works on a copy, so the caller's query keeps its own limit. A limit of 5 is lowered to 1, but 0
// stays 0 and gives nothing.
std::optional<RawDocument> Query::FirstRaw() const {
    Query first = *this;
    if (!first.limit_ || *first.limit_ > 1) first.limit_ = 1;
    auto documents = first.ToRawList();
    if (documents.empty()) return std::nullopt;
    return std::move(documents.front());
}

std::optional<Document> Query::First() const {
    auto raw = FirstRaw();
    if (!raw) return std::nullopt;
    return Document{std::move(raw->key), nlohmann::ordered_json::parse(raw->text)};
}

// With ten matches, Skip(8) and Limit(5) count 2. Walk::Sort keeps the unary plus out of the
// conditions, so SQLite may use their indexes for counting.
std::int64_t Query::Count() const {
    // With skip or limit: how many the page holds.
    const bool page = limit_ || skip_ > 0;
    auto prepared = Prepare(page ? Shape::CountPage : Shape::Count, Walk::Sort, OwnWindow());
    if (!prepared) return 0;
    return prepared->statement.Step() ? prepared->statement.Int(0) : 0;
}

bool Query::Any() const { return FirstRaw().has_value(); }

// Explains the first statement only: for a sorted query the later lookup of each document is not
// in the plan. Column 3 is the detail text of a plan row.
std::vector<std::string> Query::ExplainPlan() const {
    std::vector<std::string> lines;
    const auto* entry = connection_->Find(collection_);
    if (!entry) return lines;
    auto prepared = Prepare(Shape::Explain, WalkFor(*entry), OwnWindow());
    if (!prepared) return lines;
    while (prepared->statement.Step()) lines.emplace_back(prepared->statement.Text(3));
    return lines;
}

}  // namespace Brivel::DocDb
