/*
 * Wraps a received theme row in a shared read-only object, moving the message on from Create into
 * the const member.
 */
#include "app/network/proto/ThemeMasterRow.h"

#include <utility>

namespace Tamsine::Proto {

ThemeMasterRow::ThemeMasterRow(pb::ThemeMaster::Data data) : data_(std::move(data)) {}

std::shared_ptr<const ThemeMasterRow> ThemeMasterRow::Create(pb::ThemeMaster::Data data) {
    return std::make_shared<const ThemeMasterRow>(std::move(data));
}

}  // namespace Tamsine::Proto
