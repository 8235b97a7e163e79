#pragma once

#include <map>
#include <string>

#include "proto/profile_enum.pb.h"

namespace Tamsine {

// Labels of how recently a user was online.
class ProfileTypeExtension {
public:
    ProfileTypeExtension() = delete;

    static const std::map<pb::LoginStatus::Enum, std::string>& LoginStatusToLabel();
    // The empty text for numbers the table does not hold.
    static const std::string& ToLabel(pb::LoginStatus::Enum status);
};

}  // namespace Tamsine
