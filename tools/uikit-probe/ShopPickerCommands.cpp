// The item pickers of the shop scene, over the detail last opened by `detail`: `picker bonus` opens
// the spin-bonus reward picker and `picker choice [TYPE]` the choice-ticket picker (with a ticket
// of that ShopTicketType: the fixture's first ticket of the type, else one named after the type;
// without TYPE, no ticket). Either closes a picker already open, then prints what the picker shows:
//   header TEXT
//   block avatar|room owned|notowned ID:COUNT,...   (one line per part shown, avatar first)
// COUNT is the count the tile shows.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/Item.h"
#include "app/ui/shop/ShopBonusItemSelectView.h"
#include "app/ui/shop/ShopChoiceTicketItemSelectView.h"
#include "app/ui/shop/ShopItemSelectViewBase.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Text.h"
#include "proto/shop.pb.h"
#include "proto/shop_enum.pb.h"
#include "tools/uikit-probe/ScriptWords.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

// Opens one of two item pickers over the open detail and prints its header and the tiles of each
// part shown. PickerCommand checks the picker's name and the detail, closes the picker remembered
// in PickerArea, opens the new one by running frames, sets it up, stores it and prints it. Both
// pickers share one base view, so closing and printing are written once for the two. Setup has to
// come before printing, since the printed lines are read back from the view's own objects.
constexpr const char* AreaNameOfPicker = "picker";
// Frames the opening transition may take before the probe gives up on it.
constexpr int OpeningFramesOfPicker = 120;

using Tamsine::UI::ShopBonusItemSelectView;
using Tamsine::UI::ShopChoiceTicketItemSelectView;
using Tamsine::UI::ShopItemSelectViewBase;

class PickerArea final : public ShopAreaState {
public:
    // Typed as the base view, so it can refer to either picker. It is null before the first
    // opening and after CloseOfPicker.
    Engine::ObjectRef<ShopItemSelectViewBase> view;
};

PickerArea& AreaOfPicker(ShopSceneContext& context) {
    auto& state = context.states[AreaNameOfPicker];
    if (!state) state = std::make_unique<PickerArea>();
    return static_cast<PickerArea&>(*state);
}

// The reference is cleared before Dispose, so the area never points to a view being taken down. A
// view that closed by itself is only forgotten, without a second Dispose and without a frame being
// run.
void CloseOfPicker(ShopSceneContext& context, PickerArea& area) {
    ShopItemSelectViewBase* open = area.view.Get();
    area.view = nullptr;
    if (!open || open->Closed()) return;
    open->Dispose();
    context.RunFrames(1);
}

// Works for both pickers. The template is registered before the layer handler is asked to open the
// view, and the opening moves on only while frames run.
template <class View>
View* OpenOfPicker(ShopSceneContext& context, Tamsine::SubLayerType kind) {
    View::RegisterTemplate();
    Engine::Task<View*> opening = context.layers.AddFirstAsync<View>(Tamsine::LayerType::Middle, kind);
    // Stops as soon as the task is done: an opening that takes 5 frames costs 5 frames, and one
    // that is already complete costs none.
    for (int i = 0; i < OpeningFramesOfPicker && !opening.IsCompleted(); ++i) context.RunFrames(1);
    View* view = opening.IsCompleted() ? opening.Result() : nullptr;
    // Covers both an opening that ran out of frames and one that completed with a null view.
    // Callers may therefore use the result without a check.
    if (!view) throw ScriptError{"picker: the picker did not open"};
    return view;
}

// Accepts the enum name first and then its number.
pb::ShopTicketType::Enum TicketTypeOfPicker(const std::string& word) {
    pb::ShopTicketType::Enum type = pb::ShopTicketType::NONE;
    if (pb::ShopTicketType::Enum_Parse(word, &type)) return type;
    try {
        std::size_t used = 0;
        const int number = std::stoi(word, &used);
        // used must cover the whole word: for "3x" stoi reads 3 and sets used to 1, which is not
        // 2, so the word is refused. The validity test keeps undefined numbers from being cast to
        // the enum.
        if (used == word.size() && pb::ShopTicketType::Enum_IsValid(number)) return static_cast<pb::ShopTicketType::Enum>(number);
    } catch (const std::exception&) {
    }
    // Reached by a bad name, a partly read number, an undefined value and by what stoi throws for
    // text or for a number out of range.
    Malformed("picker choice: unknown ticket type " + word);
}

// Returns a copy, so the caller's ticket does not depend on the fixture. The first match wins when
// several tickets share a type.
pb::ShopTicket TicketOfPicker(const ShopSceneContext& context, pb::ShopTicketType::Enum type) {
    for (const pb::ShopTicket& ticket : context.fixture.tickets)
        if (ticket.ticket_type() == type) return ticket;
    pb::ShopTicket made;
    made.set_ticket_id("picker-" + pb::ShopTicketType::Enum_Name(type));
    made.set_ticket_type(type);
    made.set_ticket_name(pb::ShopTicketType::Enum_Name(type));
    return made;
}

// The number a tile's count text shows ("x3" reads 3).
std::string ShownCountOfPicker(const Tamsine::Item& tile) {
    const Tamsine::UI::ExTmpText* count = tile.count.Get();
    std::string text = count ? count->text() : std::string();
    // The empty test comes first because front on an empty string is undefined. One x is removed
    // at most, and a text without it passes unchanged.
    if (!text.empty() && text.front() == 'x') text.erase(0, 1);
    return text;
}

void PrintPartOfPicker(ShopSceneContext& context, const ShopItemSelectViewBase& view, ShopItemSelectViewBase::Block block,
                       bool owned) {
    const bool avatar = block == ShopItemSelectViewBase::Block::Avatar;
    const Engine::GameObject* root = (avatar ? view.avatarRoot : view.sceneRoot).Get();
    const Engine::GameObject* part = avatar ? (owned ? view.ownedAvatarItemRoot : view.unownedAvatarItemRoot).Get()
                                            : (owned ? view.ownedSceneItemRoot : view.unownedSceneItemRoot).Get();
    // Both the block's root and the part inside it must be active, since each is read by its own
    // flag and a part can stay active under a hidden root.
    if (!root || !root->activeSelf() || !part || !part->activeSelf()) return;
    std::string line = std::string("block ") + (avatar ? "avatar" : "room") + (owned ? " owned " : " notowned ");
    bool first = true;
    for (const ShopItemSelectViewBase::Tile& tile : view.Tiles(block, owned)) {
        const Tamsine::Item* item = tile.item.Get();
        if (!item) continue;
        line += (first ? "" : ",") + item->ItemId() + ":" + ShownCountOfPicker(*item);
        // Set only after a tile was written, so skipped tiles leave no stray comma. A shown part
        // without tiles still prints its line, with nothing after the label.
        first = false;
    }
    context.Print(line);
}

void PrintOfPicker(ShopSceneContext& context, const ShopItemSelectViewBase& view) {
    const Tamsine::UI::CommonHeader* header = view.header.Get();
    const Engine::Text* title = header ? header->mainText.Get() : nullptr;
    context.Print("header " + (title ? title->text() : std::string()));
    // Fixes the order of the lines: avatar owned, avatar notowned, room owned, room notowned.
    for (auto block : {ShopItemSelectViewBase::Block::Avatar, ShopItemSelectViewBase::Block::Scene})
        for (bool owned : {true, false}) PrintPartOfPicker(context, view, block, owned);
}

bool PickerCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty() || words[0] != "picker") return false;
    Arity(words, 1, 2);
    const bool bonus = words[1] == "bonus";
    if (!bonus && words[1] != "choice") Malformed("picker: bonus or choice, not " + words[1]);
    if (bonus && words.size() > 2) Malformed("picker bonus takes no ticket type");
    // The copied shared pointer keeps the detail alive while frames run for closing and opening.
    // These checks come before CloseOfPicker, so a failure here leaves the open picker in place.
    const std::shared_ptr<Tamsine::ItemShop::DetailData> detail = context.openDetail;
    if (!detail) Malformed("picker: no detail is open (open one with detail)");

    PickerArea& area = AreaOfPicker(context);
    CloseOfPicker(context, area);
    ShopItemSelectViewBase* shown = nullptr;
    if (bonus) {
        auto* view = OpenOfPicker<ShopBonusItemSelectView>(context, Tamsine::SubLayerType::ShopBonusItemSelectView);
        view->Setup(*detail);
        shown = view;
    } else {
        auto* view =
            OpenOfPicker<ShopChoiceTicketItemSelectView>(context, Tamsine::SubLayerType::ShopChoiceTicketItemSelectView);
        if (words.size() > 2) {
            const pb::ShopTicket ticket = TicketOfPicker(context, TicketTypeOfPicker(words[2]));
            view->Setup(*detail, &ticket);
        } else {
            view->Setup(*detail, nullptr);
        }
        shown = view;
    }
    // Remembered for the next picker command, which closes it.
    area.view = Engine::ObjectRef<ShopItemSelectViewBase>(shown);
    PrintOfPicker(context, *shown);
    return true;
}

const ShopCommandRegistration registrationOfPicker{AreaNameOfPicker, PickerCommand};

}  // namespace

}  // namespace UikitProbe
