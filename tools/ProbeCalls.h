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

// The server records a call when its headers arrive and adds its request a moment later, on its
// own thread. A call polled in between is held back for a while, so its line shows the request;
// one whose request never comes prints "{}" after RequestWaitPolls polls.
inline constexpr int RequestWaitPolls = 120;

struct SentCallCursor {
    std::size_t printed = 0;
    int waits = 0;
};

// True while the call at the cursor should wait for its request.
inline bool HoldBackForRequest(const LocalServer::ReceivedCall& call, SentCallCursor& cursor) {
    if (call.request || cursor.waits >= RequestWaitPolls) {
        cursor.waits = 0;
        return false;
    }
    ++cursor.waits;
    return true;
}

// Prints each call received since the cursor and moves it past them.
inline void PrintSentCalls(const LocalServer::RpcScript& script, SentCallCursor& cursor) {
    const auto calls = script.Calls();
    for (; cursor.printed < calls.size(); ++cursor.printed) {
        const auto& call = calls[cursor.printed];
        if (HoldBackForRequest(call, cursor)) return;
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
