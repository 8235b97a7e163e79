/*
 * Compares two protobuf message types with MessageDifferencer::Equals, under which a
 * presence-tracking field explicitly set to its default differs from an unset one.
 */
#include "app/user/WireEquality.h"

#include <google/protobuf/util/message_differencer.h>

namespace pb {

bool operator==(const AvatarPosition& a, const AvatarPosition& b) {
    return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

bool operator==(const EquippedItem& a, const EquippedItem& b) {
    return google::protobuf::util::MessageDifferencer::Equals(a, b);
}

}  // namespace pb
