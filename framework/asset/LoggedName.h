#pragma once

#include <string>
#include <string_view>

namespace Brivel::Asset {

// A name from outside (an item id, a package or entry name) as a log line may show it: control
// characters escaped ("\n", "\r", "\t", "\\" for a backslash, "\xNN" for other C0 bytes, DEL and
// bytes that are not UTF-8, "\uNNNN" for C1 controls and the line and paragraph separators), and
// cut after 64 characters with "…". So a name can never start a line of its own in the log.
std::string LoggedName(std::string_view name);

}  // namespace Brivel::Asset
