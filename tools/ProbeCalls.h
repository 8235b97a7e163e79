#pragma once

// What the app-level probes share about the game server: signing the app's own user model in, and
// the `send Service.Method {request}` lines for the calls the loopback server received.

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <memory>
#include <string>

#include "app/user/UserModel.h"
#include "engine/core/Exceptions.h"
#include "framework/net/RequestArgs.h"
#include "localserver/RpcScript.h"

namespace Tools {

// Prints each call received since `printed` and moves `printed` past them.
inline void PrintSentCalls(const LocalServer::RpcScript& script, std::size_t& printed) {
    const auto calls = script.Calls();
    for (; printed < calls.size(); ++printed) {
        const auto& call = calls[printed];
        auto method = call.method.substr(call.method.find('.') + 1);  // "/pb.PostService/GetPost"
        std::replace(method.begin(), method.end(), '/', '.');
        const auto text = call.request ? call.request->ShortDebugString() : std::string();
        std::cout << "send " << method << ' ' << (text.empty() ? "{}" : text) << '\n';
    }
}

// Signs the app's user model in as the seeded account `uid`; `until` pumps frames until its
// predicate holds.
template <class Until>
void SignInUserModel(Tamsine::User::UserModel& user, const std::string& uid, Until&& until) {
    if (user.Auth().Uid().empty()) user.Auth().UpdateUid(uid);
    Engine::Task<Tamsine::User::UserModel::SignInResult> signing =
        user.SignInAsync(std::make_shared<const Brivel::Net::RequestArgs>());
    until([&] { return signing.IsCompleted(); });
    const auto [result, code] = signing.Result();
    if (result != pb::SignInResponse::SUCCESS)
        throw Engine::InvalidOperationException("sign-in failed: " + pb::SignInResponse::ResultType_Name(result));
}

}  // namespace Tools
