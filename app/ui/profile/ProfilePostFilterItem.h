#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/post.pb.h"

namespace Tamsine::UI {
class ExToggle;
}

namespace Tamsine::UI::Profile {

// The row of post-filter toggles of the profile's post tab and of the bulk save. Each toggle
// carries one filter; tapping it turns it on alone and sets the filter.
class ProfilePostFilterItem final : public Engine::MonoBehaviour {
public:
    using FilterType = pb::GetPostListRequest_FilterType;

    struct FilterToggle {
        Engine::ObjectRef<ExToggle> toggle;
        FilterType postType = pb::GetPostListRequest_FilterType_ALL;
    };

    // Set by the template, in the order shown.
    std::vector<FilterToggle> toggles;

    ProfilePostFilterItem();
    ~ProfilePostFilterItem() override;

    Engine::Rx::ReadOnlyReactiveProperty<FilterType> PostTypeRp() const { return postType; }
    // Turns on the toggle of that type only and sets the filter; nothing when no toggle has it.
    void SelectToggle(FilterType type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowOnly(FilterType type);

    Engine::Rx::ReactiveProperty<FilterType> postType{pb::GetPostListRequest_FilterType_ALL};
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
