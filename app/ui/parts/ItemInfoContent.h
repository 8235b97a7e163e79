#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/item_enum.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The name, rarity and category block of an item, shared by the item pop-up and the trade screens.
class ItemInfoContent : public Engine::MonoBehaviour {
public:
    // The object shown for one rarity.
    struct RarityObject {
        pb::ItemRarity::Enum rarity = pb::ItemRarity::NONE;
        Engine::ObjectRef<Engine::GameObject> object;
    };

    // Set by the template; the name copy button may be absent.
    Engine::ObjectRef<ExTmpText> itemNameText;
    Engine::ObjectRef<ExButton> nameCopyButton;
    Engine::ObjectRef<Engine::GameObject> rarityCategoryRoot;
    std::vector<RarityObject> rarityObjects;
    Engine::ObjectRef<ExTmpText> categoryText;
    Engine::ObjectRef<Engine::GameObject> lineObject;

    void Setup(const Proto::IItemMasterData& masterData, bool canCopyName);
    // The texts the copy button asks to copy.
    Engine::Rx::Observable<std::string> TextCopyObservable() const { return textCopySubject; }

    // Face, avatar and scene items: what the user wears or places.
    static bool IsWearable(pb::ItemType type);

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::string> textCopySubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
