#pragma once

#include <functional>
#include <utility>

namespace Brivel::AsyncScrollListView {

// A suppression scope of the list and its scroller: disposing it (or letting it go) undoes the
// state it set; disposing twice does nothing.
class [[nodiscard]] ListScope {
public:
    ListScope() = default;
    explicit ListScope(std::function<void()> undo) : undo_(std::move(undo)) {}
    ListScope(ListScope&& other) noexcept : undo_(std::exchange(other.undo_, nullptr)) {}
    ListScope& operator=(ListScope&& other) noexcept {
        if (this != &other) {
            Dispose();
            undo_ = std::exchange(other.undo_, nullptr);
        }
        return *this;
    }
    ListScope(const ListScope&) = delete;
    ListScope& operator=(const ListScope&) = delete;
    ~ListScope() { Dispose(); }

    void Dispose() {
        if (auto undo = std::exchange(undo_, nullptr)) undo();
    }

private:
    std::function<void()> undo_;
};

}  // namespace Brivel::AsyncScrollListView
