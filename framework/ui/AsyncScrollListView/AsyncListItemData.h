#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace Brivel::AsyncScrollListView {

// The base of a list's row records. A row kind is a class derived from it that carries the row's
// payload; the record's concrete class is its kind and picks the cell template.
class AsyncListItemData {
public:
    explicit AsyncListItemData(std::uint64_t id) : id(id) {}
    virtual ~AsyncListItemData() = default;
    AsyncListItemData(const AsyncListItemData&) = delete;
    AsyncListItemData& operator=(const AsyncListItemData&) = delete;

    // Identifies the row within its collection: a recycled cell that still carries it is not
    // bound again.
    const std::uint64_t id;
};

// A row kind: the concrete class of a record, or none.
class RowKind {
public:
    // None.
    RowKind() = default;

    template <class T>
    static RowKind Of() {
        static_assert(std::is_base_of_v<AsyncListItemData, T>, "a row kind derives from AsyncListItemData");
        return RowKind(typeid(T), std::is_same_v<T, AsyncListItemData>);
    }
    static RowKind OfRecord(const AsyncListItemData& record) {
        return RowKind(typeid(record), typeid(record) == typeid(AsyncListItemData));
    }

    bool IsSet() const { return type_ != nullptr; }
    // Set and a class derived from the record base, not the base itself.
    bool IsRowKind() const { return type_ != nullptr && !isBase_; }
    // The class's readable name ("Tamsine::CommentCell::Data"); "" for none.
    std::string Name() const;

    friend bool operator==(const RowKind& a, const RowKind& b) {
        return a.type_ == b.type_ || (a.type_ && b.type_ && *a.type_ == *b.type_);
    }
    std::size_t Hash() const { return type_ ? std::type_index(*type_).hash_code() : 0; }

private:
    RowKind(const std::type_info& type, bool isBase) : type_(&type), isBase_(isBase) {}

    const std::type_info* type_ = nullptr;
    bool isBase_ = false;
};

struct RowKindHash {
    std::size_t operator()(const RowKind& kind) const { return kind.Hash(); }
};

}  // namespace Brivel::AsyncScrollListView
