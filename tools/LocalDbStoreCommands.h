#pragma once

// The accessor stores of the localdb tool: STORE OPERATION [ARG...] through a LocalDbAccessor.

#include <string>
#include <string_view>
#include <vector>

namespace Tools::LocalDbStores {

// Whether the words name one of the stores below (sticker, gif, chat, tutorial, ...). "count" is
// the event counters only before get or inc; otherwise it is the tool's count of documents.
bool IsStore(std::string_view store, const std::vector<std::string>& args);

// Runs one operation on the user's file. Bad arguments: one line on stderr and 2; a database
// failure: one line and 1. Nothing touches the file before the arguments are checked.
int Run(const std::string& userKey, const std::string& store, const std::vector<std::string>& args);

// The stores' part of the tool's usage text.
extern const std::string_view UsageText;

}  // namespace Tools::LocalDbStores
