#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ticket/TicketOwnedData.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/IListItem.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine {
class Item;
}

namespace Tamsine::UI {

class ExImage;
class ExTmpText;

// One owned ticket: its item tile, its name and its expiry, in the soon colour when the ticket
// ends on today's local calendar date. A tap on the tile only publishes the item id.
class TicketOwnedListItem final : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    // The ticket at a row index; none past either end.
    using GetTicketInfo = std::function<std::optional<Ticket::TicketOwnedData>(std::int32_t)>;

    // Set by the template.
    Engine::ObjectRef<Item> item;
    Engine::ObjectRef<ExTmpText> nameText;
    Engine::ObjectRef<ExImage> expireIcon;
    Engine::ObjectRef<ExTmpText> expireText;
    PaletteColorProperty expireAtColor;
    PaletteColorProperty expireAtSoonColor;

    TicketOwnedListItem();
    ~TicketOwnedListItem() override;

    void Initialize(GetTicketInfo getTicketInfo);
    // The bound ticket's id; empty while unbound.
    const std::string& CurrentId() const { return currentId; }
    // Whether the bound ticket ends on today's local calendar date.
    bool ExpireSoon() const { return expireSoon; }
    Engine::Rx::Observable<std::string> OnSelectObservable() const { return selectSubject; }

    // IListItem
    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override;

protected:
    void OnDestroy() override;

private:
    void ShowExpiry(std::int64_t expireTime);

    GetTicketInfo getTicketInfo;
    std::string currentId;
    bool expireSoon = false;
    Engine::ObjectRef<Engine::RectTransform> cache;
    Engine::Rx::Subject<std::string> selectSubject;
};

}  // namespace Tamsine::UI
