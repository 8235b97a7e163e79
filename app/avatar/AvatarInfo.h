#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "proto/useritem.pb.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine {

// The rendered pictures of one avatar with its name. The record owns its pictures, except the
// shared empty picture, of which it holds one share. Main thread.
class AvatarInfo {
public:
    AvatarInfo(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> thumbTex,
               std::shared_ptr<Engine::Texture2D> headThumbTex, Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp);
    // A record of an avatar that wears nothing: both pictures are the shared empty one, kept alive
    // by `emptyShare`.
    AvatarInfo(std::int64_t avatarId, std::shared_ptr<Engine::Texture2D> emptyTexture, std::shared_ptr<void> emptyShare,
               Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp);
    ~AvatarInfo();
    AvatarInfo(const AvatarInfo&) = delete;
    AvatarInfo& operator=(const AvatarInfo&) = delete;

    std::int64_t avatarId = 0;
    // 1024 x 1024, transparent background.
    std::shared_ptr<Engine::Texture2D> thumbTex;
    // 256 x 256; null when the rendering was cancelled after the first picture.
    std::shared_ptr<Engine::Texture2D> headThumbTex;
    bool isEmptySprite = false;
    // The avatar's own name property, so a rename shows at once.
    Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp;

    // Destroys the record's own pictures, or gives back its share of the empty one; both pointers
    // are null afterwards. A second call does nothing.
    void Dispose();
    bool IsDisposed() const { return disposed; }

private:
    std::shared_ptr<void> emptyShare;
    bool disposed = false;
};

// An avatar given by value: its id, its name (none: an empty name) and the items it wears.
struct AvatarInfoLoadParam {
    std::int64_t avatarId = 0;
    std::optional<Engine::Rx::ReadOnlyReactiveProperty<std::string>> nameRp;
    std::vector<pb::EquippedItem> equippedItems;
};

}  // namespace Tamsine
