#pragma once

#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/profile/ProfileLinkItem.h"
#include "engine/core/Object.h"
#include "engine/scene/Template.h"

namespace Engine {
class Transform;
}

namespace Tamsine::UI::Profile {

// The sheet listing every link of a profile ("UI/Profile/ProfileLinkDialog", 105); a tap on one
// opens it.
class ProfileLinkBottomLayer : public AbstractSubLayer {
public:
    struct LinkItem {
        std::string title;
        std::string url;
    };

    // Set by the template: the hidden sample entry, the template the entries are made from, and
    // where they go.
    Engine::ObjectRef<ProfileLinkItem> linkItemPrefab;
    Engine::Template<ProfileLinkItem> linkItemSource;
    Engine::ObjectRef<Engine::Transform> linkItemParent;

    ProfileLinkBottomLayer();
    ~ProfileLinkBottomLayer() override;

    // One entry per link, in order, replacing those of an earlier set-up.
    void Setup(const std::vector<LinkItem>& linkItems);
    const std::vector<Engine::ObjectRef<ProfileLinkItem>>& Items() const { return items; }

protected:
    Engine::Task<void> OnOpen() override;

private:
    std::vector<Engine::ObjectRef<ProfileLinkItem>> items;
};

}  // namespace Tamsine::UI::Profile
