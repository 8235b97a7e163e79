#pragma once

#include <cstdint>
#include <memory>

namespace Brivel {

// Counts the scopes of one kind that are open at the moment, so other code can ask whether it runs
// inside one (the layer stack ignores the back key while it is busy). Main thread only.
//
//   auto busy = counter.Add();   // Count() + 1 until `busy` goes out of scope
//
// Scopes may nest and overlap. A scope may outlive its counter (a coroutine frame torn down after
// its owner): closing it then changes nothing.
class IndexCounter {
public:
    class [[nodiscard]] Scope {
    public:
        Scope() = default;
        Scope(Scope&& other) noexcept;
        Scope& operator=(Scope&& other) noexcept;
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

        // Closes the scope now; later calls do nothing.
        void Dispose();

    private:
        friend class IndexCounter;
        explicit Scope(std::weak_ptr<std::int32_t> count) : count_(std::move(count)) {}
        std::weak_ptr<std::int32_t> count_;
    };

    IndexCounter();
    IndexCounter(const IndexCounter&) = delete;
    IndexCounter& operator=(const IndexCounter&) = delete;

    // The number of open scopes.
    std::int32_t Count() const { return *count_; }
    // Opens a scope: Count() goes up by one until the scope is closed.
    Scope Add();

private:
    std::shared_ptr<std::int32_t> count_;
};

}  // namespace Brivel
