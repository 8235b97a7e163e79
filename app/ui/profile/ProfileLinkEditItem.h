#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// One row of the own link list: the link's title over its address, with an edit button.
class ProfileLinkEditItem : public Engine::MonoBehaviour {
public:
    struct LinkItem {
        // The link's index in the profile.
        std::int32_t id = 0;
        Engine::Rx::ReadOnlyReactiveProperty<std::string> title;
        Engine::Rx::ReadOnlyReactiveProperty<std::string> url;
    };

    // Set by the template.
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<ExTmpText> urlText;
    Engine::ObjectRef<ExButton> editButton;

    ProfileLinkEditItem();
    ~ProfileLinkEditItem() override;

    std::int32_t Id() const { return id; }
    // Follows the item's title and address; a later call replaces the earlier item.
    void Setup(const LinkItem& item);
    // The edit button's clicks.
    Engine::Rx::Observable<Engine::Rx::Unit> OnEditObs() const;

protected:
    void OnDestroy() override;

private:
    std::int32_t id = 0;
    Engine::CompositeDisposable itemSubscriptions;
};

}  // namespace Tamsine::UI::Profile
