// The shop detail screen of the shop scene: `detail [KEY]` opens it over the fixture's "detail" (or
// "details"[KEY]) as the item shop presenter would, closing one already open, and makes it the
// target of `print`; `thumb I` taps the I-th model-post thumbnail and answers the chosen index.
// The detail's printer writes the title block, the footer's state and one line per rarity row.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/itemshop/DetailData.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/coord/ListItemGroup.h"
#include "app/ui/layer/LayerHandler.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/ShopBadgeItem.h"
#include "app/ui/shop/GachaDetailView.h"
#include "app/ui/shop/ShopItemListContent.h"
#include "app/ui/shop/ShopItemListItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserWishModel.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "tools/uikit-probe/ScriptWords.h"
#include "tools/uikit-probe/ShopScene.h"

namespace UikitProbe {

namespace {

// Serves twice: as the key of this area's state in context.states and as the name its commands
// register under.
constexpr const char* AreaNameOfDetail = "detail";
// Frames an opening or closing transition may take before the probe gives up on it.
constexpr int TransitionFramesOfDetail = 600;

using Tamsine::UI::GachaDetailView;
using Tamsine::UI::ShopBadgeItem;
using Tamsine::UI::ShopItemListItem;

// What the detail commands keep between script lines. One instance serves each opening in turn, so
// wishFailed, which Setup receives, is still there after OpenOfDetail returns.
class DetailArea final : public ShopAreaState {
public:
    ~DetailArea() override { subscriptions.Dispose(); }

    Engine::CompositeDisposable subscriptions;
    // The presenter's stream of failed wish changes; nothing fails here.
    Engine::Rx::Subject<std::string> wishFailed;
};

// Makes the state on first use. The cast is unchecked, so no other kind of ShopAreaState may be
// stored under this name.
DetailArea& AreaOfDetail(ShopSceneContext& context) {
    auto& state = context.states[AreaNameOfDetail];
    if (!state) state = std::make_unique<DetailArea>();
    return static_cast<DetailArea&>(*state);
}

// Texts from the server print on one line.
std::string LineOfDetail(std::string text) {
    // Swaps character for character, so the length stays the same and "A\r\nB" becomes "A", two
    // spaces, "B".
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Goes by activeInHierarchy, so a part under a hidden parent counts as hidden, as does an empty
// reference. The constexpr branch is needed because a GameObject is tested itself, while a
// component is tested through its gameObject().
template <class T>
bool ShownOfDetail(const Engine::ObjectRef<T>& part) {
    if constexpr (std::is_same_v<T, Engine::GameObject>) {
        const Engine::GameObject* go = part.Get();
        return go && go->activeInHierarchy();
    } else {
        const T* component = part.Get();
        return component && component->gameObject()->activeInHierarchy();
    }
}

// Gives the text whether or not the part is visible; callers to whom that matters ask
// ShownOfDetail first.
std::string TextOfDetail(const Engine::ObjectRef<Tamsine::UI::ExTmpText>& part) {
    const Tamsine::UI::ExTmpText* text = part.Get();
    return text ? LineOfDetail(text->text()) : std::string();
}

// There is no default case, so a compiler can warn when a new badge type has no name here. None
// falls out of the switch to the last return.
const char* BadgeNameOfDetail(ShopBadgeItem::BadgeType type) {
    switch (type) {
    case ShopBadgeItem::BadgeType::Sale: return "Sale";
    case ShopBadgeItem::BadgeType::LastDay: return "LastDay";
    case ShopBadgeItem::BadgeType::Wish: return "Wish";
    case ShopBadgeItem::BadgeType::RFixed: return "RFixed";
    case ShopBadgeItem::BadgeType::SaleFree: return "SaleFree";
    case ShopBadgeItem::BadgeType::None: break;
    }
    return "None";
}

bool OwnedOfDetail(const Tamsine::Item* tile) { return tile && tile->HasOption(Tamsine::ItemShow::GetBadge); }

// One slot of a row: ITEM or ITEM+ITEM, owned while every shown tile of it has the mark.
std::string SlotOfDetail(const std::vector<const Tamsine::Item*>& tiles) {
    std::string ids;
    // Starts true for a non-empty slot and drops to false at the first tile without the mark: a
    // marked "a" with an unmarked "b" gives "a+b:notowned".
    bool owned = !tiles.empty();
    for (const Tamsine::Item* tile : tiles) {
        if (!ids.empty()) ids += "+";
        ids += tile->ItemId();
        owned = owned && OwnedOfDetail(tile);
    }
    return ids + (owned ? ":owned" : ":notowned");
}

// Prints "row TITLE RATE SLOTS", with "-" for a hidden title or rate and for a row without slots.
// For example, "row Rare 5% a:owned,b+c:notowned" has two slots, the second a pair.
void PrintRowOfDetail(ShopSceneContext& context, const ShopItemListItem& row) {
    std::vector<std::string> slots;
    // Looks at the tile's own flag only; PrintOfDetail has already left out rows that are not
    // visible in the hierarchy.
    const auto shownTile = [](Tamsine::Item* tile) { return tile && tile->gameObject()->activeSelf(); };
    // A visible itemWParent marks a row of pairs, where each child group makes one slot of up to
    // two tiles. Otherwise each shown tile is a slot of its own.
    if (ShownOfDetail(row.itemWParent)) {
        Engine::Transform* pairs = row.itemWParent.Get();
        for (std::size_t i = 0; i < pairs->childCount(); ++i) {
            const auto* group = pairs->GetChild(i)->gameObject()->GetComponent<Tamsine::UI::ListItemGroup>();
            if (!group) continue;
            std::vector<const Tamsine::Item*> tiles;
            for (std::size_t cell = 0; cell < 2; ++cell)
                if (Tamsine::Item* tile = group->GetItem(cell); shownTile(tile)) tiles.push_back(tile);
            // A group with no shown tile adds nothing; without this test it would print as a bare
            // ":notowned".
            if (!tiles.empty()) slots.push_back(SlotOfDetail(tiles));
        }
    } else {
        for (const Engine::ObjectRef<Tamsine::Item>& handle : row.Tiles())
            if (Tamsine::Item* tile = handle.Get(); shownTile(tile)) slots.push_back(SlotOfDetail({tile}));
    }
    std::string line = "row ";
    // A title that is shown but empty also ends up as "-", so the column never vanishes.
    const std::string title = ShownOfDetail(row.headerRoot) ? TextOfDetail(row.titleText) : std::string();
    line += title.empty() ? "-" : title;
    line += " ";
    line += ShownOfDetail(row.rateRoot) ? TextOfDetail(row.rateText) : std::string("-");
    line += " ";
    std::string joined;
    for (const std::string& slot : slots) joined += (joined.empty() ? "" : ",") + slot;
    line += joined.empty() ? "-" : joined;
    context.Print(line);
}

// Runs later, as the printer OpenOfDetail sets, so the screen may have closed since; it is looked
// up and checked anew on each call. Malformed does not return, which is why view can be used
// without a further test.
void PrintOfDetail(ShopSceneContext& context) {
    GachaDetailView* view = context.OpenDetailView();
    if (!view || view->Closed()) Malformed("print: the shop detail is not open (detail opens it)");
    context.Print("term " + TextOfDetail(view->gachaTermText));
    context.Print(std::string("closed ") + Bool(ShownOfDetail(view->closedLabel)));
    const auto state = [](bool shown) { return shown ? "shown" : "hidden"; };
    context.Print(std::string("footer ") + state(ShownOfDetail(view->footerRoot)));
    context.Print(std::string("rental ") + state(ShownOfDetail(view->rentalButton)));
    context.Print(std::string("allrented ") + state(ShownOfDetail(view->allRentedButton)));
    context.Print("spintext " + TextOfDetail(view->spinButtonText));
    context.Print(std::string("gachawtext ") + state(ShownOfDetail(view->gachaWText)));
    context.Print(std::string("ticketnote ") + state(ShownOfDetail(view->ticketText)));
    context.Print(std::string("gauge ") + state(ShownOfDetail(view->bonusGaugeRoot)));
    ShopBadgeItem* badge = view->shopBadgeItem.Get();
    // Both the badge item and its inner root must be visible for the badge to print; the null test
    // has to stay first.
    if (badge && badge->gameObject()->activeInHierarchy() && ShownOfDetail(badge->commonBadgeRoot))
        context.Print("badge " + TextOfDetail(badge->text) + " " + BadgeNameOfDetail(badge->ShownType()));
    else
        context.Print("badge hidden");
    if (Tamsine::UI::ShopItemListContent* content = view->itemListContent.Get())
        for (const Engine::ObjectRef<ShopItemListItem>& handle : content->Rows())
            if (const ShopItemListItem* row = handle.Get(); row && row->gameObject()->activeInHierarchy())
                PrintRowOfDetail(context, *row);
}

// Does nothing when no detail is open. The removal finishes over several frames, so frames are run
// here until it completes; when the limit runs out this returns without an error, unlike the
// opening, which throws.
void CloseOfDetail(ShopSceneContext& context) {
    GachaDetailView* open = context.OpenDetailView();
    if (!open || open->Closed()) return;
    auto closing = context.layers.RemoveAsync(true, Tamsine::LayerType::Middle, {Tamsine::SubLayerType::GachaDetailView});
    for (int i = 0; i < TransitionFramesOfDetail && !closing.IsCompleted(); ++i) context.RunFrames(1);
}

void OpenOfDetail(ShopSceneContext& context, const Words& words) {
    Arity(words, 0, 1);
    const std::string key = words.size() > 1 ? words[1] : std::string();
    // Built first: a missing key leaves the open detail as it is.
    std::shared_ptr<Tamsine::ItemShop::DetailData> detail = context.MakeDetail(key);
    DetailArea& area = AreaOfDetail(context);
    area.subscriptions.Clear();
    CloseOfDetail(context);
    // Forgets the old detail before the new one opens, so a failed opening does not leave the
    // context naming a screen that was just removed.
    context.SetOpenDetail(nullptr, nullptr);

    GachaDetailView::RegisterTemplate();
    Engine::Task<GachaDetailView*> opening =
        context.layers.AddAsync<GachaDetailView>(Tamsine::LayerType::Middle, Tamsine::SubLayerType::GachaDetailView);
    for (int i = 0; i < TransitionFramesOfDetail && !opening.IsCompleted(); ++i) context.RunFrames(1);
    // The result is read only from a completed task, so running out of frames and a null result
    // both end in the error below.
    GachaDetailView* view = opening.IsCompleted() ? opening.Result() : nullptr;
    if (!view) throw ScriptError{"detail: the shop detail did not open"};

    // As the presenter: the wish toggles go to the wish list, the owned count follows the detail.
    Tamsine::UserWishModel* wishes = &context.wishes;
    // The wish callback holds a plain pointer into the context, so the context must outlive the
    // view.
    view->Setup(
        detail, ShopSceneContext::ThumbsOf(*detail), detail->allOwnedItemCountRp(),
        [wishes](const std::string& itemId, bool isOn) { wishes->AddWishInfoReturnReactiveProperty(itemId, isOn); },
        area.wishFailed);
    // Comes after Setup, so the context names only a view that has its data. The detail stored
    // here is also the one that "confirm" and "ticketconfirm" work from.
    context.SetOpenDetail(detail, view);
    ShopSceneContext* scene = &context;
    // Captures the scene rather than the view, so a later print finds whichever detail is open
    // then.
    context.SetPrinter([scene] { PrintOfDetail(*scene); });
}

void ThumbOfDetail(ShopSceneContext& context, const Words& words) {
    Arity(words, 1, 1);
    GachaDetailView* view = context.OpenDetailView();
    if (!view || view->Closed()) Malformed("thumb: the shop detail is not open (detail opens it)");
    const auto& thumbs = view->Thumbs();
    // Must come before the index is parsed, or the upper bound would be -1. With three thumbnails
    // the range is 0 to 2.
    if (thumbs.empty()) Malformed("thumb: the shop has no model-post thumbnail");
    const int index = ParseInt(words[1], "I", 0, static_cast<long long>(thumbs.size()) - 1);
    Engine::GameObject* copy = thumbs[static_cast<std::size_t>(index)].Get();
    Engine::Button* button = copy ? copy->GetComponentInChildren<Engine::Button>() : nullptr;
    if (button) {
        // As the event system delivers a tap; the app's button lock drops one within 0.3 s.
        Engine::PointerEventData data;
        data.SetButton(Engine::PointerEventData::InputButton::Left);
        button->OnPointerClick(data);
    }
    // Printed even when no button was found or the tap was dropped; the line then shows the index
    // that was chosen before.
    context.Print("thumbindex " + std::to_string(view->ThumbIndex().Value()));
}

}  // namespace

// False means the line is not one of this area's commands. A known command with bad arguments
// throws ScriptError instead of answering false.
bool DetailCommand(ShopSceneContext& context, const Words& words) {
    if (words.empty()) return false;
    if (words[0] == "detail") {
        OpenOfDetail(context, words);
        return true;
    }
    if (words[0] == "thumb") {
        ThumbOfDetail(context, words);
        return true;
    }
    return false;
}

namespace {
// Built during static initialization, which hands DetailCommand over before main plays a script; a
// new command word only needs a branch in that function.
const ShopCommandRegistration registrationOfDetail{AreaNameOfDetail, DetailCommand};
}  // namespace

}  // namespace UikitProbe
