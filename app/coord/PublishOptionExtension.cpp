/*
 * Turns a publish option into its Japanese label or its wire value. The local enum has one mutual
 * value where the wire has two, so withFan picks between them and matters for Mutual alone. A
 * local value outside the enum throws, while an unnamed wire value falls back to the label of All.
 */
#include "app/coord/PublishOptionExtension.h"

#include <string>

#include "engine/core/Exceptions.h"

namespace Tamsine::Coord {

namespace {

[[noreturn]] void ThrowInvalidOption(PublishOption option) {
    throw Engine::ArgumentOutOfRangeException(
        "option", "Invalid PublishOption. Actual value was " + std::to_string(static_cast<int>(option)) + ".");
}

}  // namespace

std::string_view PublishOptionExtension::ToName(PublishOption option, bool withFan) {
    // No default case, so a compiler that checks enum switches can report an unhandled option; an
    // out-of-range number such as 7 drops out of the switch to the throw.
    switch (option) {
        case PublishOption::All: return "全員";
        case PublishOption::Follower: return "フォロワー";
        case PublishOption::Mutual: return withFan ? "相互フォロー(ファンクラブメンバーを含める)" : "相互フォロー";
        case PublishOption::FanClub: return "ファンクラブメンバーのみ";
        case PublishOption::Disable: return "なし";
    }
    ThrowInvalidOption(option);
}

std::string_view PublishOptionExtension::ToName(pb::MixMashUpPublishOption::Enum option) {
    switch (option) {
        case pb::MixMashUpPublishOption::FOLLOWER: return "フォロワー";
        case pb::MixMashUpPublishOption::FRIEND: return "相互フォロー";
        case pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB: return "相互フォロー(ファンクラブメンバーを含める)";
        case pb::MixMashUpPublishOption::FANCLUB: return "ファンクラブメンバーのみ";
        case pb::MixMashUpPublishOption::DISABLE: return "なし";
        default: return "全員";
    }
}

pb::MixMashUpPublishOption::Enum PublishOptionExtension::ToProto(PublishOption option, bool withFan) {
    switch (option) {
        case PublishOption::All: return pb::MixMashUpPublishOption::ALL;
        case PublishOption::Follower: return pb::MixMashUpPublishOption::FOLLOWER;
        // Mutual with withFan set becomes FRIEND_WITH_FANCLUB, whose label above is the one ToName
        // gives for the same pair.
        case PublishOption::Mutual:
            return withFan ? pb::MixMashUpPublishOption::FRIEND_WITH_FANCLUB : pb::MixMashUpPublishOption::FRIEND;
        case PublishOption::FanClub: return pb::MixMashUpPublishOption::FANCLUB;
        case PublishOption::Disable: return pb::MixMashUpPublishOption::DISABLE;
    }
    ThrowInvalidOption(option);
}

}  // namespace Tamsine::Coord
