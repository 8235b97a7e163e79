#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/avatar/ThumbnailCreator.h"
#include "engine/rx/ReactiveProperty.h"

namespace Engine {
class Texture;
}

namespace Tamsine::CoordUsingList {

// One avatar of a coordinate as the items-used list hands it to the outfit view: its id, its name,
// its head thumbnail once rendered, and what it wears.
class CoordUsingListAvatarData {
public:
    CoordUsingListAvatarData(std::int64_t avatarId, std::string name, ThumbnailCreator::CreateParameter parameter)
        : avatarId(avatarId), avatarName(std::move(name)), thumbnailCreateParameter(std::move(parameter)) {}

    std::int64_t avatarId = 0;
    // Empty until rendered.
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::Texture>> avatarHeadThumbnail{
        std::shared_ptr<Engine::Texture>()};
    Engine::Rx::ReactiveProperty<std::string> avatarName;
    // Its ItemIds are what the avatar wears.
    ThumbnailCreator::CreateParameter thumbnailCreateParameter;

    bool IsDisposed() const { return disposed_; }
    // The record no longer updates the views that show it.
    void Dispose() { disposed_ = true; }

private:
    bool disposed_ = false;
};

}  // namespace Tamsine::CoordUsingList
