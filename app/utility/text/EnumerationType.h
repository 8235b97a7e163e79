#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/core/LazyView.h"

namespace Tamsine {

// Base of class-based enumerations: objects with an identity number and a name.
//
// A subclass lists its declared values for GetAll with a static function, in declaration order:
//
//   class Rank : public EnumerationType {
//   public:
//       static const Rank Gold, Silver;
//       static std::vector<const EnumerationType*> DeclaredValues() { return {&Gold, &Silver}; }
//   private:
//       Rank(int id, std::string name) : EnumerationType(id, std::move(name)) {}
//   };
class EnumerationType {
public:
    virtual ~EnumerationType() = default;

    std::int32_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    std::string ToString() const { return name_; }

    // True for an object of exactly the same class with the same Id; false for nothing.
    bool Equals(const EnumerationType* other) const {
        return other && typeid(*other) == typeid(*this) && other->id_ == id_;
    }
    // The identity of this instance, not derived from Id.
    std::size_t GetHashCode() const { return std::hash<const void*>()(this); }
    // Negative, zero or positive as this Id compares with the other's, whatever their classes.
    int CompareTo(const EnumerationType& other) const { return id_ < other.id_ ? -1 : id_ > other.id_ ? 1 : 0; }

    // A lazy view of the values T declares (T::DeclaredValues()), each taken as a T; reading one that
    // is not a T throws InvalidCastException.
    template <class T>
    static auto GetAll() {
        auto typed = [](const EnumerationType* value) {
            const T* cast = dynamic_cast<const T*>(value);
            if (!cast) throw Engine::InvalidCastException();
            return cast;
        };
        return Brivel::LazyView<const EnumerationType*, Brivel::KeepAll, decltype(typed)>(T::DeclaredValues(),
                                                                                        Brivel::KeepAll{}, typed);
    }

protected:
    EnumerationType(std::int32_t id, std::string name) : id_(id), name_(std::move(name)) {}

private:
    std::int32_t id_;
    std::string name_;
};

}  // namespace Tamsine
