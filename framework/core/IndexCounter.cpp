/*
 * Opens, moves and closes counted scopes through a weak pointer to the counter's number: Dispose
 * swaps the pointer for an empty one, so an opening is taken back once, and only while the counter
 * lives.
 */
#include "framework/core/IndexCounter.h"

#include <utility>

namespace Brivel {

IndexCounter::Scope::Scope(Scope&& other) noexcept : count_(std::exchange(other.count_, {})) {}

IndexCounter::Scope& IndexCounter::Scope::operator=(Scope&& other) noexcept {
    if (this != &other) {
        Dispose();
        count_ = std::exchange(other.count_, {});
    }
    return *this;
}

IndexCounter::Scope::~Scope() { Dispose(); }

void IndexCounter::Scope::Dispose() {
    if (auto count = std::exchange(count_, {}).lock()) --*count;
}

IndexCounter::IndexCounter() : count_(std::make_shared<std::int32_t>(0)) {}

IndexCounter::Scope IndexCounter::Add() {
    ++*count_;
    return Scope(count_);
}

}  // namespace Brivel
