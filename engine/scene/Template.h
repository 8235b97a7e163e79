#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"

namespace Engine {

// A typed handle to a template: instantiating it runs its builder and returns the T on the new
// root (T is GameObject or a component type). A handle may be empty (Load of a path with no
// builder); whether that is an error is the caller's call. Live objects are never cloned: a view
// that repeats an element holds a Template for it.
template <class T>
class Template {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "Template<T> needs GameObject or a Component type");

public:
    // Empty.
    Template() = default;
    // A template from a builder: `builder(Transform* parent)` returns the new root GameObject or a
    // component on it.
    template <class F>
        requires std::invocable<F&, Transform*> && (!std::same_as<std::remove_cvref_t<F>, Template>)
    explicit Template(F builder, std::string path = {})
        : source_(std::make_shared<Detail::TemplateSource>(
              Detail::TemplateSource{std::move(path), Wrap(std::move(builder))})) {}

    // The template registered under `path`, or an empty handle.
    static Template Load(const std::string& path) { return Template(Templates::Find(path)); }
    // The same, completing on the next frame.
    static Task<Template> LoadAsync(std::string path, CancellationToken token = {}) {
        co_await Tasks::NextFrame(token);
        co_return Load(path);
    }

    bool IsEmpty() const { return source_ == nullptr; }
    explicit operator bool() const { return source_ != nullptr; }
    // The registered path ("" for a builder template or an empty handle).
    const std::string& path() const {
        static const std::string none;
        return source_ ? source_->path : none;
    }

    // Builds a fresh instance under `parent` (null: a root of the active scene). An empty handle
    // throws ArgumentException; a root without a T throws InvalidCastException (the instance is
    // destroyed). A builder that throws or returns null has everything it made destroyed, before
    // any of it woke, and its error (InvalidOperationException for null) reaches the caller.
    T* Instantiate(Transform* parent = nullptr) const {
        if (!source_) throw ArgumentException("The template you want to instantiate is empty.", "template");
        GameObject* root = Detail::BuildTemplate(*source_, parent);
        if constexpr (std::is_same_v<T, GameObject>) {
            return root;
        } else {
            if (T* found = root->GetComponent<T>()) return found;
            std::string what = source_->path.empty() ? "The template" : "Template '" + source_->path + "'";
            Object::DestroyImmediate(root);
            throw InvalidCastException(what + " has no " + Detail::TypeName(typeid(T)) + " on its root.");
        }
    }

    // The same template seen as another type.
    template <class U>
    Template<U> As() const {
        return Template<U>(source_);
    }

    friend bool operator==(const Template& a, const Template& b) { return a.source_ == b.source_; }

private:
    template <class U>
    friend class Template;
    explicit Template(std::shared_ptr<const Detail::TemplateSource> source) : source_(std::move(source)) {}

    template <class F>
    static TemplateBuilder Wrap(F builder) {
        using Result = std::invoke_result_t<F&, Transform*>;
        if constexpr (std::is_convertible_v<Result, GameObject*>) {
            return TemplateBuilder(std::move(builder));
        } else {
            static_assert(std::is_convertible_v<Result, const Component*>,
                          "a template builder returns a GameObject* or a component pointer");
            return [builder = std::move(builder)](Transform* parent) mutable -> GameObject* {
                auto* component = builder(parent);
                return component ? component->gameObject() : nullptr;
            };
        }
    }

    std::shared_ptr<const Detail::TemplateSource> source_;
};

}  // namespace Engine
