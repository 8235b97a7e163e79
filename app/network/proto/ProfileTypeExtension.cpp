/*
 * Maps a login status to its label through one function-local static map, used both as a whole
 * table and for single lookups.
 */
#include "app/network/proto/ProfileTypeExtension.h"

namespace Tamsine {

const std::map<pb::LoginStatus::Enum, std::string>& ProfileTypeExtension::LoginStatusToLabel() {
    // Iterating gives ascending enum numbers, whatever the order written here.
    static const std::map<pb::LoginStatus::Enum, std::string> labels{
        {pb::LoginStatus::OLINE, "オンライン"},  {pb::LoginStatus::HOUR_24, "24時間以内"},
        {pb::LoginStatus::DAY_3, "3日以内"},     {pb::LoginStatus::WEEK_1, "1週間以内"},
        {pb::LoginStatus::WEEK_2, "2週間以内"},  {pb::LoginStatus::MONTH_1, "1か月以内"},
        {pb::LoginStatus::OTHER, "1か月以上"},
    };
    return labels;
}

const std::string& ProfileTypeExtension::ToLabel(pb::LoginStatus::Enum status) {
    static const std::string none;
    const auto& labels = LoginStatusToLabel();
    const auto found = labels.find(status);
    // An unknown status must not reach the dereference, since end() has no entry behind it.
    return found == labels.end() ? none : found->second;
}

}  // namespace Tamsine
