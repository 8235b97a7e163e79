/*
 * Translates blur types to id texts and back by scanning one small table, so both directions agree
 * on the three members it holds.
 */
#include "app/network/proto/PostBlurTypeExtension.h"

#include <array>
#include <utility>

namespace Tamsine {

namespace {

const std::array<std::pair<pb::BlurOption::BlurTypeEnum, std::string_view>, 3> kIds{{
    {pb::BlurOption::NONE, "None"},
    {pb::BlurOption::BACK_BLUR, "BackBlur"},
    {pb::BlurOption::FRONT_BLUR, "FrontBlur"},
}};

}  // namespace

std::string PostBlurTypeExtension::ToId(pb::BlurOption::BlurTypeEnum type) {
    for (const auto& [member, id] : kIds) {
        if (member == type) {
            return std::string(id);
        }
    }
    // Such numbers are not read back: a type 7 gives "7", which ToEnum answers with NONE.
    return std::to_string(static_cast<int>(type));
}

pb::BlurOption::BlurTypeEnum PostBlurTypeExtension::ToEnum(std::string_view id) {
    for (const auto& [member, memberId] : kIds) {
        if (memberId == id) {
            return member;
        }
    }
    return pb::BlurOption::NONE;
}

}  // namespace Tamsine
