/*
 * Keeps the list of placed decorations, reports edits through a save callback and turns the list
 * into the items a post carries. An edit usually looks its entry up by id through Find, changes
 * decoItems and then calls SaveDecoDraftData, which passes on a snapshot. Position in decoItems
 * matters to Tap and Reorder, while GetUserDecoItemAll takes its order from the scene objects
 * instead. GetDecoAll builds on that result, so a decoration needs a live scene object to reach
 * the post.
 */
#include "app/coord/model/DecoModel.h"

#include <algorithm>
#include <set>

#include "app/coord/DecoTypeExtension.h"
#include "app/coord/model/CoordUtils.h"
#include "app/ui/deco/Dragger.h"
#include "app/ui/widget/UIFlip.h"
#include "app/utility/GiphyUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::Coord {

// An empty function is accepted and turns saving off, as SaveDecoDraftData tests it before the
// call.
DecoModel::DecoModel(SaveDecoDraftDataCallback saveDecoDraftData) : saveDecoDraftData(std::move(saveDecoDraftData)) {}

// Linear search that stops at the first match, so with a repeated id the later entries are out of
// reach. Do not keep the iterator across an insertion or erasure in decoItems.
std::vector<DecoItem>::iterator DecoModel::Find(const std::string& id) {
    return std::find_if(decoItems.begin(), decoItems.end(), [&](const DecoItem& item) { return item.Id == id; });
}

void DecoModel::Clear(bool isInitCheck) {
    std::vector<DecoItem> removed;
    // Walks backwards because an erase shifts just the entries behind it, which have been visited
    // already. The i-- > 0 test stops the unsigned index at zero, and an empty list skips the
    // loop.
    for (std::size_t i = decoItems.size(); i-- > 0;) {
        if (isInitCheck && decoItems[i].IsInit) continue;
        removed.push_back(std::move(decoItems[i]));
        decoItems.erase(decoItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Out of the list before any object goes, so that nothing reached from a destroy sees them.
    for (const auto& item : removed)
        if (Engine::GameObject* object = item.SceneObject.Get()) Engine::Object::Destroy(object);
}

std::int32_t DecoModel::GetCount(DecoType decoType) const {
    return static_cast<std::int32_t>(std::count_if(decoItems.begin(), decoItems.end(), [&](const DecoItem& item) {
        return decoType == DecoType::None || item.DecoType == decoType;
    }));
}

std::int32_t DecoModel::GetCountWithoutInit(DecoType decoType) const {
    return static_cast<std::int32_t>(std::count_if(decoItems.begin(), decoItems.end(), [&](const DecoItem& item) {
        // With three entries, one of them IsInit, DecoType::None gives 2 here and 3 from GetCount.
        return !item.IsInit && (decoType == DecoType::None || item.DecoType == decoType);
    }));
}

void DecoModel::Add(std::vector<DecoItem> decoList) {
    // The batch is saved once, after its last entry; an empty batch still triggers a save.
    for (auto& item : decoList) decoItems.push_back(std::move(item));
    SaveDecoDraftData();
}

void DecoModel::SaveDecoDraftData() {
    if (!saveDecoDraftData) return;
    // A copy: the callback may change the list while it writes.
    const std::vector<DecoItem> snapshot = decoItems;
    saveDecoDraftData(snapshot);
}

void DecoModel::Update(const std::string& id, const Engine::GameObject* object) {
    const auto found = Find(id);
    if (found == decoItems.end() || !object) return;
    const Engine::Transform* transform = object->transform();
    found->Position = transform->localPosition();
    found->Rotate = transform->localRotation().eulerAngleZ();
    // One number stands for the whole scale, so y and z are ignored; GetUserDecoItemAll reads x as
    // well.
    found->Scale = transform->localScale().x;
    SaveDecoDraftData();
}

DecoItem* DecoModel::Get(const std::string& id) {
    const auto found = Find(id);
    return found == decoItems.end() ? nullptr : &*found;
}

void DecoModel::Tap(const Dragger& dragger) {
    // Remove has already saved the list without this entry when it returns; the save below reports
    // it back at the end. An unknown id leaves after that first save with the list unchanged.
    std::optional<DecoItem> item = Remove(dragger.Id());
    if (!item) return;
    // Set before the entry goes back in, so the second save carries the dragger's object.
    item->SceneObject = dragger.gameObject();
    decoItems.push_back(std::move(*item));
    SaveDecoDraftData();
}

std::optional<DecoItem> DecoModel::Remove(const std::string& id) {
    std::optional<DecoItem> removed;
    if (const auto found = Find(id); found != decoItems.end()) {
        removed = std::move(*found);
        decoItems.erase(found);
    }
    // Outside the branch, so an unknown id saves too, unlike in Update.
    SaveDecoDraftData();
    return removed;
}

void DecoModel::Replace(const std::string& id, TextStampType textType, const Engine::Color& textColor,
                        const Engine::Color& textBgColor, const std::optional<std::string>& value,
                        Coord::TextSize textSize, Brivel::Input::NativeEditText::HAlign textAlign, bool isFlip) {
    // Only the text fields and the flip change; placement, kind and scene object stay. An unknown
    // id changes nothing but still saves.
    if (const auto found = Find(id); found != decoItems.end()) {
        found->TextStampType = textType;
        found->TextColor = textColor;
        found->TextBgColor = textBgColor;
        found->Value = value;
        found->TextSize = textSize;
        found->TextAlign = textAlign;
        found->IsFlip = isFlip;
    }
    SaveDecoDraftData();
}

void DecoModel::Reorder(std::int32_t before, std::int32_t current) {
    // In 64 bits: the positions come from the finish screen and may be anything.
    const std::int64_t n = std::count_if(decoItems.begin(), decoItems.end(), [](const DecoItem& item) {
        return item.IsInit;
    });
    const std::int64_t size = static_cast<std::int64_t>(decoItems.size());
    const std::int64_t c = static_cast<std::int64_t>(current) + n;
    // Equal positions leave here without a save, as do positions outside the list.
    if (c > size - 1 || before == current) return;
    const std::int64_t b = static_cast<std::int64_t>(before) + n;
    if (c < 0 || b < 0 || b > size - 1) return;
    // With five entries, one of them IsInit, before 0 and current 2 give b = 1 and c = 3, so the
    // entries at indexes 1 and 3 trade places.
    std::swap(decoItems[static_cast<std::size_t>(size - 1 - c)], decoItems[static_cast<std::size_t>(size - 1 - b)]);
    SaveDecoDraftData();
}

std::vector<DecoItem> DecoModel::GetAll(std::span<const DecoType> decoType) const {
    std::vector<DecoItem> items;
    for (const auto& item : decoItems)
        if (decoType.empty() || std::find(decoType.begin(), decoType.end(), item.DecoType) != decoType.end())
            items.push_back(item);
    return items;
}

std::vector<ClientEquippedItem> DecoModel::GetUserDecoItemAll() const {
    // Points into decoItems, which holds because nothing in this method changes the list.
    struct Placed {
        int sibling;
        const DecoItem* item;
        const Engine::GameObject* object;
    };
    std::vector<Placed> placed;
    for (const auto& item : decoItems)
        if (const Engine::GameObject* object = item.SceneObject.Get())
            placed.push_back({object->transform()->GetSiblingIndex(), &item, object});
    // Stable, so entries with equal sibling indexes, possible under different parents, keep their
    // list order.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.sibling < b.sibling; });

    std::vector<ClientEquippedItem> result;
    result.reserve(placed.size());
    for (const auto& [sibling, deco, object] : placed) {
        const Engine::Transform* transform = object->transform();
        ClientEquippedItem item;
        // Kinds the switch does not name keep Value as their item id. The text and balloon cases
        // replace the id and carry Value in Text instead.
        item.Id = deco->Value.value_or("");
        item.Scale = transform->localScale().x;
        item.RotateZ = transform->rotation().eulerAngleZ();
        const auto* flip = object->GetComponent<UI::UIFlip>();
        // A horizontal flip travels as a half turn about y; an object without a UIFlip gives 0.
        item.RotateY = flip && flip->Horizontal() ? 180.0f : 0.0f;
        item.X = CoordUtils::RoundPosition(transform->localPosition().x);
        item.Y = CoordUtils::RoundPosition(transform->localPosition().y);
        item.Category = DecoTypeExtension::ToItemCategory(deco->DecoType);
        switch (deco->DecoType) {
            case DecoType::Text:
            case DecoType::HashTag:
                // The id is the enum's number in decimal, so a stamp type with the value 3 becomes
                // the string 3.
                item.Id = std::to_string(static_cast<std::int32_t>(deco->TextStampType));
                item.Text = deco->Value.value_or("");
                item.TextColor = deco->TextColor;
                item.TextBgColor = deco->TextBgColor;
                break;
            case DecoType::Balloon:
                item.Id = deco->BalloonKey.value_or("");
                item.Text = deco->Value.value_or("");
                item.TextColor = deco->TextColor;
                item.TextBgColor = deco->TextBgColor;
                item.TextSize = deco->TextSize;
                item.TextAlign = deco->TextAlign;
                item.IsFlip = deco->IsFlip;
                break;
            default: break;
        }
        result.push_back(std::move(item));
    }
    return result;
}

std::vector<pb::EquippedItem> DecoModel::GetDecoAll() const {
    std::vector<pb::EquippedItem> items;
    for (const auto& item : GetUserDecoItemAll())
        items.push_back(ClientEquippedItemExtension::ToProto(item, item.Category, true));
    return items;
}

std::vector<std::string> DecoModel::GetDistinctGiphyAllUrls() const {
    std::vector<std::string> urls;
    std::set<std::string> seen;
    for (const auto& item : decoItems) {
        if (item.DecoType != DecoType::Giphy || !item.Value) continue;
        const auto id = GiphyUtility::GetGiphyId(*item.Value);
        // insert reports false for an id already seen, so of two addresses with the same GIF id
        // the first in the list stays. An address that yields no id is dropped.
        if (!id || id->empty() || !seen.insert(*id).second) continue;
        urls.push_back(*item.Value);
    }
    return urls;
}

}  // namespace Tamsine::Coord
