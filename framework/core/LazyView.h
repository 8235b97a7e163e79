#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Brivel {

// A lazy view over values it owns: it yields read(value) for each value that keep(value) accepts,
// both run as the view is read. Copies share the values. (libstdc++ 12's owning and iota views do
// not build with clang 14, so the enumerations cannot use them.)
template <class Value, class Keep, class Read>
class LazyView {
    struct State {
        std::vector<Value> values;
        Keep keep;
        Read read;
    };

public:
    LazyView(std::vector<Value> values, Keep keep, Read read)
        : state_(std::make_shared<State>(State{std::move(values), std::move(keep), std::move(read)})) {}

    class Iterator {
    public:
        // Many passes read the same values; a read hands out a value, not a reference.
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::decay_t<std::invoke_result_t<Read&, const Value&>>;
        using pointer = void;
        using reference = value_type;

        Iterator() = default;

        value_type operator*() const { return state_->read(state_->values[index_]); }
        Iterator& operator++() {
            ++index_;
            SkipRefused();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        friend class LazyView;
        Iterator(State* state, std::size_t index) : state_(state), index_(index) { SkipRefused(); }
        void SkipRefused() {
            while (index_ < state_->values.size() && !state_->keep(state_->values[index_])) ++index_;
        }

        State* state_ = nullptr;
        std::size_t index_ = 0;
    };

    Iterator begin() const { return Iterator(state_.get(), 0); }
    Iterator end() const { return Iterator(state_.get(), state_->values.size()); }

private:
    std::shared_ptr<State> state_;
};

// Every value kept, read as itself.
struct KeepAll {
    template <class Value>
    bool operator()(const Value&) const {
        return true;
    }
};
struct ReadAsIs {
    template <class Value>
    Value operator()(const Value& value) const {
        return value;
    }
};

}  // namespace Brivel
