#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "proto/post.pb.h"

namespace Tamsine::Home {

// The keys of the arguments the outfit scene returns to the home scene with.
struct HomeSceneParam {
    // The scene switcher's arguments (Brivel::SceneManagement::SceneArgs): ordered (key, value) pairs.
    using SceneArgs = std::vector<std::pair<std::string, std::any>>;

    static constexpr const char* CollabFinishedParamKey = "CollabFinishedParam";
    static constexpr const char* SoloPostFinishedParamKey = "SoloPostFinishedParam";
    static constexpr const char* ReturnFromCoordParamKey = "ReturnFromCoordParam";

    // The value of the first pair whose key is `key` exactly, when it holds a T; null when there
    // is no such pair or it holds another type. A later pair with the same key is never read.
    template <class T>
    static const T* Find(const SceneArgs& args, std::string_view key) {
        for (const auto& [name, value] : args)
            if (name == key) return std::any_cast<T>(&value);
        return nullptr;
    }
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
