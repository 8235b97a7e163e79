#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace Tamsine::SaveData {

// One stored field of a record: the name it is stored under and the member that holds it.
template <class Record, class Member>
struct RecordField {
    using RecordType = Record;
    using MemberType = Member;
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr RecordField<Record, Member> Field(std::string_view name, Member Record::*member) {
    return {name, member};
}

// A record the database stores: it lists its fields in declared order,
//
//   struct Data {
//       std::int32_t Id = 0;
//       std::string Word;
//       static constexpr auto Fields() { return std::make_tuple(Field("Id", &Data::Id), Field("Word", &Data::Word)); }
//   };
//
// A stored record's field "Id" is its key (a 32-bit integer, assigned when 0, or a string) and is
// not part of the stored document; an embedded record is stored whole.
template <class T>
concept MappedRecord = requires { T::Fields(); };

template <class T>
concept KeyedRecord = MappedRecord<T> && requires(T record) { record.Id; };

template <class T>
using RecordIdType = std::remove_cvref_t<decltype(std::declval<T&>().Id)>;

inline constexpr std::string_view IdFieldName = "Id";

// The stored name of a member of T; empty when it is no field of T.
template <MappedRecord T, class Member>
std::string_view FieldNameOf(Member T::*member) {
    std::string_view found;
    std::apply(
        [&](const auto&... fields) {
            (
                [&](const auto& field) {
                    using FieldType = std::remove_cvref_t<decltype(field)>;
                    if constexpr (std::is_same_v<typename FieldType::MemberType, Member>) {
                        if (found.empty() && field.member == member) found = field.name;
                    }
                }(fields),
                ...);
        },
        T::Fields());
    return found;
}

}  // namespace Tamsine::SaveData
