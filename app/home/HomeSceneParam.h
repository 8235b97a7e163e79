#pragma once

#include <memory>
#include <string>

#include "proto/post.pb.h"

namespace Tamsine::Home {

// The keys of the arguments the outfit scene returns to the home scene with.
struct HomeSceneParam {
    static constexpr const char* CollabFinishedParamKey = "CollabFinishedParam";
    static constexpr const char* SoloPostFinishedParamKey = "SoloPostFinishedParam";
    static constexpr const char* ReturnFromCoordParamKey = "ReturnFromCoordParam";
};

// A mix or mash-up was posted.
struct CollabFinishedParam {
    std::string targetPostId;
    std::string targetMid;
    bool isMashup = false;
    std::shared_ptr<const pb::PostInfo> newPostInfo;
};

// A solo post was posted; newPostInfo may be missing.
struct SoloPostFinishedParam {
    std::shared_ptr<const pb::PostInfo> newPostInfo;
};

// The outfit scene was left: a post to show again and a rental shop to reopen, either may be empty.
struct ReturnFromCoordParam {
    std::string returnPostId;
    std::string rentalShopId;
};

}  // namespace Tamsine::Home
