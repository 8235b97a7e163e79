#include "engine/rx/Disposable.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Debug.h"

namespace Engine {
namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        // Taken out first: the action may dispose this very handle again.
        auto action = std::exchange(action_, nullptr);
        if (action) action();
    }

private:
    std::function<void()> action_;
};

// Disposes every item even when some throw; the first failure is rethrown afterwards.
void DisposeAll(std::vector<Disposable>& items) {
    std::exception_ptr first;
    for (auto& item : items) {
        try {
            item.Dispose();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

// Destructors must not throw: a failing dispose there is logged.
template <class F>
void DisposeQuietly(F&& dispose) noexcept {
    try {
        dispose();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

}  // namespace

Disposable Disposable::Create(std::function<void()> dispose) {
    return Disposable(std::make_shared<ActionDisposable>(std::move(dispose)));
}

Disposable Disposable::AddTo(CompositeDisposable& owner) const {
    owner.Add(*this);
    return *this;
}

// --- CompositeDisposable

CompositeDisposable::CompositeDisposable(std::initializer_list<Disposable> items) : items_(items) {}

CompositeDisposable::~CompositeDisposable() {
    DisposeQuietly([this] { Dispose(); });
}

CompositeDisposable::CompositeDisposable(CompositeDisposable&& other) noexcept
    : items_(std::move(other.items_)), disposed_(other.disposed_) {
    other.items_.clear();
}

CompositeDisposable& CompositeDisposable::operator=(CompositeDisposable&& other) {
    if (this != &other) {
        auto old = std::exchange(items_, std::move(other.items_));
        other.items_.clear();
        disposed_ = other.disposed_;
        DisposeAll(old);
    }
    return *this;
}

void CompositeDisposable::Add(Disposable item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const Disposable& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    Disposable removed = std::move(*it);
    items_.erase(it);
    removed.Dispose();
    return true;
}

bool CompositeDisposable::Contains(const Disposable& item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
}

void CompositeDisposable::Clear() {
    // Rows clear and refill theirs on every bind: the emptied buffer comes back unless a dispose
    // added items meanwhile.
    std::vector<Disposable> old = std::exchange(items_, {});
    DisposeAll(old);
    old.clear();
    if (items_.empty() && !disposed_) items_.swap(old);
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    auto old = std::exchange(items_, {});
    DisposeAll(old);
}

// --- SerialDisposable

SerialDisposable::~SerialDisposable() {
    DisposeQuietly([this] { Dispose(); });
}

SerialDisposable::SerialDisposable(SerialDisposable&& other) noexcept
    : current_(std::exchange(other.current_, {})), disposed_(other.disposed_) {}

SerialDisposable& SerialDisposable::operator=(SerialDisposable&& other) {
    if (this != &other) {
        auto old = std::exchange(current_, std::exchange(other.current_, {}));
        disposed_ = other.disposed_;
        old.Dispose();
    }
    return *this;
}

void SerialDisposable::SetDisposable(Engine::Disposable value) {
    if (disposed_) {
        value.Dispose();
        return;
    }
    // The old one goes after the new one is in place, so disposing it may look at the current one.
    if (value == current_) return;
    auto old = std::exchange(current_, std::move(value));
    old.Dispose();
}

void SerialDisposable::Dispose() {
    disposed_ = true;
    std::exchange(current_, {}).Dispose();
}

}  // namespace Engine
