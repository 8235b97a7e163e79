/*
 * Stores one avatar for the outfit view and ends it once; the destructor runs the same disposal an
 * owner may have run earlier.
 */
#include "app/ui/popup/CoordUsingListAvatarData.h"

#include <utility>

#include "engine/render/Texture.h"

namespace Tamsine::CoordUsingList {

CoordUsingListAvatarData::CoordUsingListAvatarData(std::int64_t avatarId, std::string name,
                                                   ThumbnailCreator::CreateParameter parameter)
    : avatarId(avatarId), avatarName(std::move(name)), thumbnailCreateParameter(std::move(parameter)) {}

CoordUsingListAvatarData::CoordUsingListAvatarData(std::int64_t avatarId, Engine::Rx::ReactiveProperty<std::string> liveName,
                                                   ThumbnailCreator::CreateParameter parameter)
    : avatarId(avatarId), avatarName(std::move(liveName)), thumbnailCreateParameter(std::move(parameter)) {}

CoordUsingListAvatarData::~CoordUsingListAvatarData() { Dispose(); }

void CoordUsingListAvatarData::Dispose() {
    if (disposed_) return;
    // Set before the teardown, so a subscriber that asks IsDisposed while it runs already gets
    // true.
    disposed_ = true;
    // Read out before the property is disposed; a head that was never rendered is null and is
    // skipped.
    if (std::shared_ptr<Engine::Texture> head = avatarHeadThumbnail.Value()) Engine::Object::Destroy(head.get());
    avatarHeadThumbnail.Dispose();
}

}  // namespace Tamsine::CoordUsingList
