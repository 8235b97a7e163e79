/*
 * Fills the link sheet with one entry per link, cloned from a template under a common parent. The
 * sample entry is hidden on opening, and each Setup removes the entries of the one before, so the
 * sheet can be filled repeatedly.
 */
#include "app/ui/profile/ProfileLinkBottomLayer.h"

#include "app/ui/profile/ProfileLinkItem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tamsine::UI::Profile {

ProfileLinkBottomLayer::ProfileLinkBottomLayer() = default;
ProfileLinkBottomLayer::~ProfileLinkBottomLayer() = default;

Engine::Task<void> ProfileLinkBottomLayer::OnOpen() {
    if (ProfileLinkItem* sample = linkItemPrefab.Get()) sample->gameObject()->SetActive(false);
    return AbstractSubLayer::OnOpen();
}

void ProfileLinkBottomLayer::Setup(const std::vector<LinkItem>& linkItems) {
    for (const auto& earlier : items) {
        ProfileLinkItem* item = earlier.Get();
        // An entry may already be gone, in which case its reference yields null.
        if (!item) continue;
        // Out of the sheet now; gone at the end of the frame.
        item->gameObject()->SetActive(false);
        Engine::Object::Destroy(item->gameObject());
    }
    items.clear();
    Engine::Transform* parent = linkItemParent.Get();
    // The old entries are already removed here, so without a parent or template the sheet ends up
    // empty rather than showing outdated links.
    if (!parent || linkItemSource.IsEmpty()) return;
    for (const LinkItem& link : linkItems) {
        ProfileLinkItem* item = linkItemSource.Instantiate(parent);
        if (!item) continue;
        item->gameObject()->SetActive(true);
        item->Setup(link.title, link.url);
        items.emplace_back(item);
    }
}

}  // namespace Tamsine::UI::Profile
