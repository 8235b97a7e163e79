#pragma once

#include <concepts>
#include <memory>
#include <utility>

namespace Brivel::UI {

// Configures the button of a newly built curtain once. T is the engine's button class or one
// derived from it.
template <class T>
class ICurtainButtonDecorator {
public:
    virtual ~ICurtainButtonDecorator() = default;
    virtual void Decorate(T* target) = 0;
};

// Leaves the curtain's button as it is; what the stack uses when it is given no decorator.
template <class T>
class CurtainButtonDecorator final : public ICurtainButtonDecorator<T> {
public:
    CurtainButtonDecorator() = default;
    void Decorate(T* target) override {}
};

// Serves a decorator written for a base class of T where one for T is expected.
template <class T, class Base>
    requires std::derived_from<T, Base>
class CurtainButtonDecoratorAdapter final : public ICurtainButtonDecorator<T> {
public:
    explicit CurtainButtonDecoratorAdapter(std::shared_ptr<ICurtainButtonDecorator<Base>> inner)
        : inner_(std::move(inner)) {}
    void Decorate(T* target) override {
        if (inner_) inner_->Decorate(target);
    }

private:
    std::shared_ptr<ICurtainButtonDecorator<Base>> inner_;
};

}  // namespace Brivel::UI
