#pragma once

#include <string>
#include <string_view>

#include "proto/post.pb.h"

namespace Tamsine {

// The id texts by which the finish screen names its blur choices.
class PostBlurTypeExtension {
public:
    PostBlurTypeExtension() = delete;

    // "None", "BackBlur", "FrontBlur"; a number no member names gives its decimal text.
    static std::string ToId(pb::BlurOption::BlurTypeEnum type);
    // The member whose id this is, case exactly; anything else gives NONE.
    static pb::BlurOption::BlurTypeEnum ToEnum(std::string_view id);
};

}  // namespace Tamsine
