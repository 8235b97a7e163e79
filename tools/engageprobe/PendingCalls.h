#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace EngageProbe {

// The calls a command group has under way, each with the line it prints when it has ended.
class PendingCalls {
public:
    void Add(std::function<bool()> done, std::function<void()> finish) {
        calls.push_back({std::move(done), std::move(finish)});
    }

    // Finishes the calls that ended, in the order started: one that ends before an earlier one
    // waits for it. A finish may add a call.
    void Poll() {
        while (!calls.empty() && calls.front().done()) {
            Call ended = std::move(calls.front());
            calls.erase(calls.begin());
            ended.finish();
        }
    }

    void Clear() { calls.clear(); }
    bool Empty() const { return calls.empty(); }

private:
    struct Call {
        std::function<bool()> done;
        std::function<void()> finish;
    };
    std::vector<Call> calls;
};

}  // namespace EngageProbe
