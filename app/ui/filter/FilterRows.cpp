/*
 * Turns a rarity map into switch rows and back again. The rows don't store the rarity itself, only
 * its short name as key, so ShortName and Convert have to stay inverse to each other for each
 * rarity listed.
 */
#include "app/ui/filter/FilterRows.h"

#include "app/filter/RarityExtension.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI::Filter {

void FilterRows::Rebuild(Rows& rows, const Engine::Template<SelectFilterItem>& rowTemplate, Engine::RectTransform* parent,
                         const RarityMap& list) {
    for (const Engine::ObjectRef<SelectFilterItem>& row : rows)
        if (SelectFilterItem* item = row.Get()) Engine::Object::Destroy(item->gameObject());
    // Cleared before the template check, so with an empty template the old rows are gone and Read
    // returns an empty map.
    rows.clear();
    if (rowTemplate.IsEmpty()) return;
    for (const auto& [rarity, shown] : list) {
        SelectFilterItem* item = rowTemplate.Instantiate(parent);
        // An entry whose row can't be built is left out and is then also absent from what Read
        // returns.
        if (!item) continue;
        item->Setup(Tamsine::Filter::RarityExtension::ShortName(rarity), shown);
        item->gameObject()->SetActive(true);
        rows.emplace_back(item);
    }
}

RarityMap FilterRows::Read(const Rows& rows) {
    RarityMap result;
    for (const Engine::ObjectRef<SelectFilterItem>& row : rows)
        if (const SelectFilterItem* item = row.Get())
            result.emplace_back(Tamsine::Filter::RarityExtension::Convert(item->Key()), item->Value());
    return result;
}

}  // namespace Tamsine::UI::Filter
