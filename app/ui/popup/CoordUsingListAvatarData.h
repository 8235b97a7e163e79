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
// its head thumbnail once rendered (owned by the record), and what it wears.
class CoordUsingListAvatarData {
public:
    // A name of its own.
    CoordUsingListAvatarData(std::int64_t avatarId, std::string name, ThumbnailCreator::CreateParameter parameter);
    // A name shared with its source (a post's avatar record), so the view follows it.
    CoordUsingListAvatarData(std::int64_t avatarId, Engine::Rx::ReactiveProperty<std::string> liveName,
                             ThumbnailCreator::CreateParameter parameter);
    ~CoordUsingListAvatarData();
    CoordUsingListAvatarData(const CoordUsingListAvatarData&) = delete;
    CoordUsingListAvatarData& operator=(const CoordUsingListAvatarData&) = delete;

    std::int64_t avatarId = 0;
    // Empty until rendered.
    Engine::Rx::ReactiveProperty<std::shared_ptr<Engine::Texture>> avatarHeadThumbnail{
        std::shared_ptr<Engine::Texture>()};
    Engine::Rx::ReactiveProperty<std::string> avatarName;
    // Its ItemIds are what the avatar wears.
    ThumbnailCreator::CreateParameter thumbnailCreateParameter;

    bool IsDisposed() const { return disposed_; }
    // Once: destroys the head texture and completes the head stream.
    void Dispose();

private:
    bool disposed_ = false;
};

}  // namespace Tamsine::CoordUsingList
