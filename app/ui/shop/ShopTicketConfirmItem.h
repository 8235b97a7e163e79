#pragma once

#include <cstdint>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/shop_enum.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;

// One ticket type of the ticket choice: its icon, how many the user holds, how many one draw
// uses, the mark for tickets that end within a day, and the button that draws with them.
class ShopTicketConfirmItem final : public Engine::MonoBehaviour {
public:
    static constexpr const char* CountFormat = "所持数：{0}";

    // Set by the template.
    pb::ShopTicketType::Enum ticketType = pb::ShopTicketType::NONE;
    Engine::ObjectRef<ExImage> ticketImage;
    Engine::ObjectRef<ExTmpText> ticketCountText;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExTmpText> buttonLabelText;
    Engine::ObjectRef<Engine::GameObject> expireTodayObject;
    Engine::ObjectRef<ExTmpText> useTicketCountText;
    PaletteColorProperty enableTextColor;
    PaletteColorProperty disableTextColor;

    // Counts below 0 show as 0. The button takes taps when the type is supported and the user
    // holds one; the label greys with no ticket whatever the support.
    void Setup(std::int32_t ticketCount, std::int32_t useTicketCount, bool isExistExpireToday, bool isSupported);

    pb::ShopTicketType::Enum TicketType() const { return ticketType; }
    // The item's ticket type on each tap of its button.
    Engine::Rx::Observable<pb::ShopTicketType::Enum> OnClickObservable() const;

protected:
    // The icon loads once the item is made, from the type's icon id; a type without one shows the
    // none icon.
    void Start() override;
};

}  // namespace Tamsine::UI
