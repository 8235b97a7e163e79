#pragma once

#include "app/coord/DecoHistoryType.h"
#include "app/coord/DecoType.h"
#include "proto/item_enum.pb.h"

namespace Tamsine::Coord {

// The undo-step kind and the item category of a decoration kind; anything unknown counts as text.
struct DecoTypeExtension {
    static constexpr DecoHistoryType ToDecoHistoryType(DecoType decoType) {
        switch (decoType) {
            case DecoType::Giphy: return DecoHistoryType::Sticker;
            case DecoType::HashTag: return DecoHistoryType::HashTag;
            case DecoType::Balloon: return DecoHistoryType::Balloon;
            default: return DecoHistoryType::Text;
        }
    }
    static constexpr pb::ItemCategory ToItemCategory(DecoType decoType) {
        switch (decoType) {
            case DecoType::Giphy: return pb::GIPHY;
            case DecoType::HashTag: return pb::HASH_TAG;
            case DecoType::Balloon: return pb::BALLOON;
            default: return pb::TEXT;
        }
    }
};

}  // namespace Tamsine::Coord
