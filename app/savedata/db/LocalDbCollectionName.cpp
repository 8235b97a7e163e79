/*
 * Joins an enum member's name and an optional sub-key into a collection name: ChatMessage with
 * "42" gives "ChatMessage_42".
 */
#include "app/savedata/db/LocalDbCollectionName.h"

namespace Tamsine::SaveData {

std::string LocalDbCollectionNameExtension::ToKey(LocalDbCollectionName name, std::string_view subKey) {
    std::string key = Engine::Enums::ToString(name);
    if (!subKey.empty()) {
        key += '_';
        key += subKey;
    }
    return key;
}

}  // namespace Tamsine::SaveData
