#pragma once

#include <string_view>

namespace Brivel::DocDb {

// A field path is one or more member names joined by '.', each [A-Za-z_][A-Za-z0-9_]*. Only such
// paths enter SQL text (as literals, so that a query's expression matches its index's).
bool IsValidFieldPath(std::string_view path);

// Engine::ArgumentException (parameter "field") for any other path.
void CheckFieldPath(std::string_view path);

}  // namespace Brivel::DocDb
