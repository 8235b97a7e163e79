#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/shop_enum.pb.h"

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// One ticket type's count in the owned tickets screen's header: the type's icon and "×N".
class TicketOwnedCountItem final : public Engine::MonoBehaviour {
public:
    static constexpr const char* CountFormat = "×{0}";

    // Set by the template.
    pb::ShopTicketType::Enum ticketType = pb::ShopTicketType::NONE;
    Engine::ObjectRef<ExImage> ticketThumbImage;
    Engine::ObjectRef<ExTmpText> countText;

    pb::ShopTicketType::Enum TicketType() const { return ticketType; }
    void SetCount(std::int32_t count);

protected:
    // The icon loads once the item is made, from the type's icon id (empty for a type without one).
    void Start() override;
};

}  // namespace Tamsine::UI
