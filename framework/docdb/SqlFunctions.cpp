/*
 * Defines the SQL functions through which SQLite reads fields out of stored JSON documents, for
 * conditions, ordering and indexes. Each call reads the field into the scratch value of a shared
 * FunctionContext and turns it into a result, which SQLite copies where it is text or a blob.
 * Since all three functions write to the same context, it must outlive their registration and must
 * not be used by two calls at once.
 */
#include "framework/docdb/SqlFunctions.h"

#include <sqlite3.h>

#include <string_view>

namespace Brivel::DocDb::Detail {

namespace {

// The argument's UTF-8 bytes as they are: asked for as text, SQLite would copy each document to
// end it with a zero, and these functions run for every row and index entry a statement touches.
std::string_view TextArgument(sqlite3_value* value) {
    // A value that is not text is converted first, so the integer 5 reads as "5". The length is
    // asked for after the conversion, as it is the converted text's length that counts.
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        if (!text) return {};
        return {text, static_cast<std::size_t>(sqlite3_value_bytes(value))};
    }
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
    // SQLite can return a null pointer for a value of length zero; it becomes an empty view.
    if (!bytes) return {};
    return {bytes, static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

// Reads the field named by the first two arguments into the context's scratch value; false when
// either argument is NULL.
bool ReadFieldArguments(sqlite3_context* sql, sqlite3_value** argv, FunctionContext& context) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) return false;
    // The field replaces the one left by the previous call, so a result must be handed to SQLite
    // before the function returns.
    ReadField(TextArgument(argv[0]), TextArgument(argv[1]), context.field);
    return true;
}

void DocDbValueFunction(sqlite3_context* sql, int, sqlite3_value** argv) {
    auto& context = *static_cast<FunctionContext*>(sqlite3_user_data(sql));
    if (!ReadFieldArguments(sql, argv, context)) return sqlite3_result_null(sql);
    const FieldValue& field = context.field;
    switch (field.kind) {
        case FieldValue::Kind::Boolean: return sqlite3_result_int(sql, field.boolean ? 1 : 0);
        case FieldValue::Kind::Integer: return sqlite3_result_int64(sql, field.integer);
        case FieldValue::Kind::Real: return sqlite3_result_double(sql, field.real);
        case FieldValue::Kind::Text:
        case FieldValue::Kind::Composite:
            // SQLITE_TRANSIENT makes SQLite take its own copy, because the next row overwrites
            // this buffer.
            return sqlite3_result_text(sql, field.text.data(), static_cast<int>(field.text.size()), SQLITE_TRANSIENT);
        default: return sqlite3_result_null(sql);
    }
}

// SQLite orders NULL before numbers and numbers before blobs, and compares blobs byte by byte, so
// the results sort without a collation of their own. Unlike docdb_value, an object or array gives
// NULL here and sorts with the absent fields.
void DocDbKeyFunction(sqlite3_context* sql, int, sqlite3_value** argv) {
    auto& context = *static_cast<FunctionContext*>(sqlite3_user_data(sql));
    if (!ReadFieldArguments(sql, argv, context)) return sqlite3_result_null(sql);
    const FieldValue& field = context.field;
    switch (field.kind) {
        case FieldValue::Kind::Boolean: return sqlite3_result_int(sql, field.boolean ? 1 : 0);
        case FieldValue::Kind::Integer: return sqlite3_result_int64(sql, field.integer);
        case FieldValue::Kind::Real: return sqlite3_result_double(sql, field.real);
        case FieldValue::Kind::Text: {
            const std::string& key = context.collator->SortKey(field.text);
            return sqlite3_result_blob(sql, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        }
        default: return sqlite3_result_null(sql);
    }
}

void DeleteFoldedNeedle(void* needle) { delete static_cast<std::string*>(needle); }

void DocDbContainsFunction(sqlite3_context* sql, int, sqlite3_value** argv) {
    auto& context = *static_cast<FunctionContext*>(sqlite3_user_data(sql));
    // The order of the tests matters: the field's kind belongs to this row only after
    // ReadFieldArguments has succeeded. A failed test gives 0, not NULL.
    if (!ReadFieldArguments(sql, argv, context) || context.field.kind != FieldValue::Kind::Text ||
        sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_int(sql, 0);

    // The searched text is the same for every row of a query: fold it once and keep it.
    auto* needle = static_cast<const std::string*>(sqlite3_get_auxdata(sql, 2));
    // SQLite may drop the stored copy at any time, even while it is being set, so this call
    // searches with its own string and leaves the heap copy to SQLite, which frees it through
    // DeleteFoldedNeedle.
    std::string foldedHere;
    if (!needle) {
        context.collator->Fold(TextArgument(argv[2]), foldedHere);
        sqlite3_set_auxdata(sql, 2, new std::string(foldedHere), DeleteFoldedNeedle);
        needle = &foldedHere;
    }
    context.collator->Fold(context.field.text, context.folded);
    // A needle that folds to nothing is found at position 0, so every text field matches it.
    sqlite3_result_int(sql, context.folded.find(*needle) != std::string::npos ? 1 : 0);
}

}  // namespace

int RegisterFunctions(sqlite3* db, FunctionContext& context) {
    // Being deterministic binds the functions to give the same result for the same arguments. If
    // the collator began to make other keys, entries already stored in an index would no longer
    // match.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "docdb_value", 2, flags, &context, DocDbValueFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "docdb_key", 2, flags, &context, DocDbKeyFunction, nullptr, nullptr,
                                        nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "docdb_contains", 3, flags, &context, DocDbContainsFunction, nullptr,
                                        nullptr, nullptr);
    return rc;
}

}  // namespace Brivel::DocDb::Detail
