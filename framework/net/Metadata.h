#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Brivel::Net {

// Call metadata: key and value entries in the order they were given or arrived. Keys travel in
// lower case.
using Metadata = std::vector<std::pair<std::string, std::string>>;

// What a finished unary call leaves besides its response.
struct ResponseMetadata {
    Metadata Header;
    Metadata Trailer;
};

}  // namespace Brivel::Net
