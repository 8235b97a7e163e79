#pragma once

#include "proto/useritem.pb.h"

// Wire records held in observable values compare field by field.
namespace pb {

bool operator==(const AvatarPosition& a, const AvatarPosition& b);
bool operator==(const EquippedItem& a, const EquippedItem& b);

}  // namespace pb
