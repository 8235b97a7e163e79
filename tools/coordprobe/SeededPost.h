#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "app/coord/Define.h"
#include "app/master/IBannedGiphyMaster.h"

namespace Tools {

// The probes' picture reader bans no GIF.
class NoBannedGifs final : public Tamsine::Master::IBannedGiphyMaster {
public:
    bool Contains(std::string_view) const override { return false; }
};

// The server holds no post of that id, or one without pictures.
struct UnknownSeededPost : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A seeded post as the post viewer hands it to the outfit scene: its first picture, its id, its
// poster and its mix and mash-up options, fetched from the local server at `grpcTarget`. A failed
// call throws InvalidOperationException.
Tamsine::Coord::Define::CoordSceneParam SeededSourceParam(const std::string& grpcTarget, const std::string& accessToken,
                                                         const std::string& postId,
                                                         const Tamsine::Master::IBannedGiphyMaster& bannedGifs);

}  // namespace Tools
