#pragma once

#include <string>
#include <vector>

namespace Tools {

// `avatar-content dump FILE.tpl [--id ID]`: the template's tree through the checked reader, the
// file's folder as its package. Prints `node PATH ACTIVE X Y Z` and `comp PATH KIND` depth first;
// a refused template prints `error TEXT` on stderr (exit 1), bad arguments one line (exit 2).
int AvatarContentDump(const std::vector<std::string>& args);

}  // namespace Tools
