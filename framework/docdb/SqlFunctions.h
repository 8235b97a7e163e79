#pragma once

#include <string>

#include "framework/docdb/Collator.h"
#include "framework/docdb/JsonField.h"

struct sqlite3;

namespace Brivel::DocDb::Detail {

// What the SQL functions of one connection share: its collator and scratch space.
struct FunctionContext {
    Collator* collator = nullptr;
    FieldValue field;
    std::string folded;
};

// Registers, deterministic so that indexes may use them:
//   docdb_value(doc, path)           the field's value: text, integer, real (true/false as 1/0),
//                                    an object or array as its JSON text, NULL when absent or null
//   docdb_key(doc, path)             the field's comparison key: a number as itself (true/false as
//                                    1/0), a text as its collation key (a blob), NULL otherwise
//   docdb_contains(doc, path, text)  1 when the field is a text whose folded form holds the folded
//                                    text, else 0
// Returns SQLite's result code.
int RegisterFunctions(sqlite3* db, FunctionContext& context);

}  // namespace Brivel::DocDb::Detail
