#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Engine {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class CompositeDisposable;

// A shared handle to something disposable, as Subscribe returns it. Copies refer to the same
// resource, and dropping a handle leaves the resource alone: a subscription lives until it is
// disposed or its source ends.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::shared_ptr<IDisposable> resource) : resource_(std::move(resource)) {}

    // Runs `dispose` on the first Dispose of any copy.
    static Disposable Create(std::function<void()> dispose);
    // Disposing it does nothing.
    static Disposable Empty() { return {}; }

    void Dispose() const {
        if (resource_) resource_->Dispose();
    }
    // Hands the resource to `owner`, which disposes it at the latest with itself.
    Disposable AddTo(CompositeDisposable& owner) const;

    bool IsEmpty() const { return !resource_; }
    const std::shared_ptr<IDisposable>& Resource() const { return resource_; }

    friend bool operator==(const Disposable& a, const Disposable& b) { return a.resource_ == b.resource_; }

private:
    std::shared_ptr<IDisposable> resource_;
};

// Owns a group of disposables and disposes them together. Destroying it disposes what it holds.
// Main-thread object; a disposable it disposes may add to or remove from it meanwhile.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(std::initializer_list<Disposable> items);
    ~CompositeDisposable() override;
    CompositeDisposable(CompositeDisposable&& other) noexcept;
    // Disposes what this one held first.
    CompositeDisposable& operator=(CompositeDisposable&& other);
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    // After Dispose the item is disposed at once instead.
    void Add(Disposable item);
    // Takes the first occurrence out and disposes it; false when it was not held.
    bool Remove(const Disposable& item);
    bool Contains(const Disposable& item) const;
    // Disposes everything held; the group stays usable.
    void Clear();
    // Disposes everything held, and everything added later.
    void Dispose() override;

    std::size_t Count() const { return items_.size(); }
    bool IsDisposed() const { return disposed_; }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

// Holds one disposable at a time: setting another disposes the one before. Destroying it disposes
// the current one.
class SerialDisposable final : public IDisposable {
public:
    SerialDisposable() = default;
    ~SerialDisposable() override;
    SerialDisposable(SerialDisposable&& other) noexcept;
    SerialDisposable& operator=(SerialDisposable&& other);
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    Engine::Disposable Disposable() const { return current_; }
    // After Dispose the new one is disposed at once.
    void SetDisposable(Engine::Disposable value);
    void Dispose() override;
    bool IsDisposed() const { return disposed_; }

private:
    Engine::Disposable current_;
    bool disposed_ = false;
};

}  // namespace Engine
