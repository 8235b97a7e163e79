#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/coord/model/Model.h"
#include "app/ui/parts/Item.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Tamsine::UI {

class CoordListUsingItemGroup;

// The row of the rental shop's items of the current category; its tiles are few and made anew on
// every set-up.
class CoordListRentalItemGroup : public Engine::MonoBehaviour {
public:
    using RentalItems = std::vector<Coord::Model::RentalSelectedItem>;
    using OnSelect = std::function<void(const std::string& itemId)>;

    // Set by the template.
    Engine::ObjectRef<Engine::RectTransform> rentalItemRoot;
    Engine::Template<Item> rentalItem;

    CoordListRentalItemGroup();
    ~CoordListRentalItemGroup() override;

    void Setup(const RentalItems& list, pb::ItemCategory category, OnSelect onSelect);
    // Marks again: another avatar's icon, else the selection frame, else neither.
    void SetSelectFrame(const RentalItems& list);
    std::vector<Item*> Tiles() const;

protected:
    void OnDestroy() override;

private:
    void FollowIcon(Item* tile, const Coord::Model::RentalSelectedItem& entry);

    std::vector<Engine::ObjectRef<Item>> items;
    Engine::CompositeDisposable disposables;
};

// The area above the item grid holding the rental row and the used-items row; shown only while
// one of them is.
class CoordListHeaderGroup : public Engine::MonoBehaviour {
public:
    enum class ContentType : std::int32_t { Rental = 0, Using = 1 };
    struct ContentData {
        ContentType type = ContentType::Rental;
        Engine::ObjectRef<Engine::GameObject> content;
    };

    // Set by the template.
    std::vector<ContentData> contents;

    CoordListHeaderGroup();
    ~CoordListHeaderGroup() override;

    // Hides every content and the header.
    void Init();
    void ShowContent(ContentType type, bool isShow);
    bool IsAnyContentActive() const;
    CoordListRentalItemGroup* RentalItemGroup();
    CoordListUsingItemGroup* UsingItemGroup();
    Engine::RectTransform* RectTransform() const;
    // Each time the header's rectangle changes size, at most once a frame.
    Engine::Rx::Observable<Engine::Rx::Unit> OnRectChangeObservable() const { return rectChangeSubject; }
    // Each time the header object is switched off.
    Engine::Rx::Observable<Engine::Rx::Unit> OnDisableObservable() const { return disableSubject; }

protected:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::GameObject* FirstContent(ContentType type) const;

    Engine::ObjectRef<CoordListRentalItemGroup> rentalGroup;
    Engine::ObjectRef<CoordListUsingItemGroup> usingGroup;
    bool groupsLooked = false;
    Engine::Rx::Subject<Engine::Rx::Unit> rectChangeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> disableSubject;
    Engine::Vector2 lastSize{-1, -1};
};

}  // namespace Tamsine::UI
