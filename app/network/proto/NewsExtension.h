#pragma once

#include <string>

#include "proto/news.pb.h"

namespace Tamsine {

// Category tags of news items.
class NewsExtension {
public:
    NewsExtension() = delete;

    // The empty text for NONE and for numbers outside 1 to 10.
    static const std::string& ToLabel(pb::NewsInfo::Category category);
};

}  // namespace Tamsine
