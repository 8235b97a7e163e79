/*
 * Builds the record of an avatar's pictures either from pictures of its own or from one shared
 * empty picture, and Dispose lets go of them by the matching rule.
 */
#include "app/avatar/AvatarInfo.h"

#include <utility>

#include "engine/render/Texture2D.h"

namespace Tamsine {

AvatarInfo::AvatarInfo(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> thumbTex,
                       std::shared_ptr<Engine::Texture2D> headThumbTex,
                       Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp)
    : avatarId(avatarId), thumbTex(std::move(thumbTex)), headThumbTex(std::move(headThumbTex)), nameRp(std::move(nameRp)) {}

// The copy into thumbTex runs before the move into headThumbTex, because members are initialised
// in the order the class declares them.
AvatarInfo::AvatarInfo(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> emptyTexture,
                       std::shared_ptr<void> emptyShare, Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp)
    : avatarId(avatarId),
      thumbTex(emptyTexture),
      headThumbTex(std::move(emptyTexture)),
      isEmptySprite(true),
      nameRp(std::move(nameRp)),
      emptyShare(std::move(emptyShare)) {}

AvatarInfo::~AvatarInfo() = default;

void AvatarInfo::Dispose() {
    if (disposed) return;
    disposed = true;
    if (isEmptySprite) {
        // The shared picture goes with its last holder, not with the first record let go.
        thumbTex.reset();
        headThumbTex.reset();
        emptyShare.reset();
        return;
    }
    if (thumbTex) Engine::Object::Destroy(thumbTex.get());
    // One picture may stand in both fields; the comparison keeps it from being destroyed twice, so
    // the resets come after it.
    if (headThumbTex && headThumbTex != thumbTex) Engine::Object::Destroy(headThumbTex.get());
    thumbTex.reset();
    headThumbTex.reset();
}

}  // namespace Tamsine
