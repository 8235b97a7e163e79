#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/coord/Define.h"
#include "app/master/IBannedGiphyMaster.h"
#include "engine/core/Paths.h"
#include "proto/auth.pb.h"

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

// The probe's data in `dir`, made when missing; with no directory, in a scratch one that `scratch`
// holds until the probe ends.
void UseDataDirectory(const std::string& dir, std::optional<Engine::ScopedPaths>& scratch);

// Signs the seeded account `uid` in as a guest of device `device`; a refusal throws
// InvalidOperationException.
pb::SignInResponse SignInSeededAccount(const std::string& grpcTarget, const std::string& uid, const std::string& device);

}  // namespace Tools
