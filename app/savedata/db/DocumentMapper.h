#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/generated_enum_reflection.h>
#include <nlohmann/json.hpp>

#include "app/savedata/record/RecordFields.h"
#include "engine/core/DateTime.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"

namespace Tamsine::SaveData {

namespace Detail {
template <class T>
inline constexpr bool IsOptional = false;
template <class T>
inline constexpr bool IsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool IsVector = false;
template <class T, class A>
inline constexpr bool IsVector<std::vector<T, A>> = true;
template <class T>
inline constexpr bool IsTextKeyedMap = false;
template <class V, class C, class A>
inline constexpr bool IsTextKeyedMap<std::map<std::string, V, C, A>> = true;
}  // namespace Detail

// Maps records to stored documents and back (fields by name in declared order, see RecordFields.h):
//
//   bool                    true / false
//   whole numbers           numbers (in range of the member's type when read)
//   float, double           64-bit floats (a float read back as the nearest float)
//   std::string             as given, unless the mapper trims blanks (on by default); "" is
//                           stored as null, which is left out of the document
//   bytes (vector<uint8_t>) padded Base64 text; empty bytes are left out
//   Engine::DateTime        whole milliseconds of its instant since 1970 UTC (Unspecified counts
//                           as local time; finer ticks are dropped), read back in local time;
//                           MinValue and MaxValue as the milliseconds of 0001-01-01T00:00:00Z and
//                           9999-12-31T23:59:59.999Z, read back as themselves
//   enumerations            the member's name (a wire enumeration's as its schema spells it; a
//                           value without a name as its decimal text), unless registered as
//                           integers
//   std::optional<T>        nothing: left out; else as T
//   std::vector<T>          an array
//   std::map<std::string,T> an embedded document keyed by the map's keys
//   records (Fields())      an embedded document
//   anything else           only by a converter registered for the type
//
// Reading keeps the construction value of every field the document lacks (or holds as null); a
// value of the wrong kind throws Engine::SerializationException naming the field.
//
// Registrations happen before use; afterwards the mapper is only read.
class DocumentMapper {
public:
    template <class T>
    using ToJson = std::function<nlohmann::ordered_json(const T&)>;
    template <class T>
    using FromJson = std::function<T(const nlohmann::ordered_json&)>;

    // Values of T are stored with these functions instead of the rules above.
    template <class T>
    void RegisterType(ToJson<T> serialize, FromJson<T> deserialize) {
        converters_[TypeKeyOf<T>()] =
            std::make_shared<Converter<T>>(std::move(serialize), std::move(deserialize), false);
    }

    // An enumeration stored as its 32-bit integer value.
    template <class E>
        requires std::is_enum_v<E>
    void RegisterEnumAsInteger() {
        converters_[TypeKeyOf<E>()] = std::make_shared<Converter<E>>(
            [](const E& value) { return nlohmann::ordered_json(static_cast<std::int32_t>(value)); },
            [](const nlohmann::ordered_json& json) { return static_cast<E>(ReadInteger<std::int32_t>(json)); }, true);
    }

    bool TrimWhitespace() const { return trimWhitespace_; }
    void SetTrimWhitespace(bool value) { trimWhitespace_ = value; }

    // The record's document; a stored record's Id is left out (it is the key).
    template <MappedRecord T>
    nlohmann::ordered_json ToDocument(const T& record, bool withId = false) const {
        nlohmann::ordered_json document = nlohmann::ordered_json::object();
        std::apply([&](const auto&... fields) { (WriteField(document, record, fields, withId), ...); }, T::Fields());
        return document;
    }

    // The same document as compact JSON text (what ToDocument(record).dump() gives), written
    // straight from the record. A text that is not UTF-8 throws SerializationException.
    template <MappedRecord T>
    std::string ToDocumentText(const T& record, bool withId = false) const {
        std::string text;
        text.reserve(256);
        WriteDocument(record, text, withId);
        return text;
    }

    // Reads the document's fields into the record; fields it lacks keep their value. The Id is
    // the key's to set.
    template <MappedRecord T>
    void FromDocument(const nlohmann::ordered_json& document, T& record, bool withId = false) const {
        if (!document.is_object()) throw Engine::SerializationException("A stored record is a JSON object.");
        std::apply([&](const auto&... fields) { (ReadField(document, record, fields, withId), ...); }, T::Fields());
    }

    // One value as stored; null means it is left out.
    template <class V>
    nlohmann::ordered_json Serialize(const V& value) const {
        if (const auto* converter = Find<V>()) return converter->serialize(value);
        if constexpr (Detail::IsOptional<V>) {
            if (!value) return nullptr;
            return Serialize(*value);
        } else if constexpr (std::is_same_v<V, bool>) {
            return value;
        } else if constexpr (std::is_integral_v<V>) {
            return value;
        } else if constexpr (std::is_floating_point_v<V>) {
            return static_cast<double>(value);
        } else if constexpr (std::is_same_v<V, std::string>) {
            return SerializeString(value);
        } else if constexpr (std::is_same_v<V, Engine::DateTime>) {
            return DateTimeToMilliseconds(value);
        } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
            if (value.empty()) return nullptr;
            return BytesToBase64(value);
        } else if constexpr (std::is_enum_v<V>) {
            return EnumToText(value);
        } else if constexpr (Detail::IsVector<V>) {
            nlohmann::ordered_json array = nlohmann::ordered_json::array();
            for (const auto& item : value) array.push_back(Serialize(item));
            return array;
        } else if constexpr (Detail::IsTextKeyedMap<V>) {
            nlohmann::ordered_json document = nlohmann::ordered_json::object();
            for (const auto& [key, item] : value) document[key] = Serialize(item);
            return document;
        } else if constexpr (MappedRecord<V>) {
            return ToDocument(value, true);
        } else {
            throw Engine::NotSupportedException(std::string("No converter is registered for ") + typeid(V).name() +
                                                ".");
        }
    }

    // One stored value back; json is never null here.
    template <class V>
    V Deserialize(const nlohmann::ordered_json& json) const {
        if (const auto* converter = Find<V>()) return converter->deserialize(json);
        if constexpr (Detail::IsOptional<V>) {
            if (json.is_null()) return std::nullopt;
            return Deserialize<typename V::value_type>(json);
        } else if constexpr (std::is_same_v<V, bool>) {
            if (!json.is_boolean()) throw Engine::SerializationException("expected true or false");
            return json.get<bool>();
        } else if constexpr (std::is_integral_v<V>) {
            return ReadInteger<V>(json);
        } else if constexpr (std::is_floating_point_v<V>) {
            if (!json.is_number()) throw Engine::SerializationException("expected a number");
            return static_cast<V>(json.get<double>());
        } else if constexpr (std::is_same_v<V, std::string>) {
            if (!json.is_string()) throw Engine::SerializationException("expected a text");
            return json.get<std::string>();
        } else if constexpr (std::is_same_v<V, Engine::DateTime>) {
            return MillisecondsToDateTime(json);
        } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
            return Base64ToBytes(json);
        } else if constexpr (std::is_enum_v<V>) {
            return EnumFromJson<V>(json);
        } else if constexpr (Detail::IsVector<V>) {
            if (!json.is_array()) throw Engine::SerializationException("expected an array");
            V items;
            items.reserve(json.size());
            for (const auto& item : json) items.push_back(item.is_null() ? typename V::value_type{}
                                                                         : Deserialize<typename V::value_type>(item));
            return items;
        } else if constexpr (Detail::IsTextKeyedMap<V>) {
            if (!json.is_object()) throw Engine::SerializationException("expected an object");
            V items;
            for (const auto& [key, item] : json.items())
                items[key] = item.is_null() ? typename V::mapped_type{} : Deserialize<typename V::mapped_type>(item);
            return items;
        } else if constexpr (MappedRecord<V>) {
            V record{};
            FromDocument(json, record, true);
            return record;
        } else {
            throw Engine::NotSupportedException(std::string("No converter is registered for ") + typeid(V).name() +
                                                ".");
        }
    }

    // The stored milliseconds of a date-time, and back.
    static std::int64_t DateTimeToMilliseconds(Engine::DateTime value);
    static Engine::DateTime MillisecondsToDateTime(const nlohmann::ordered_json& json);

private:
    // Every member of every record asks for its type's converter: an address per type hashes far
    // cheaper than a type_index, which hashes the type's mangled name.
    using TypeKey = const void*;
    template <class T>
    struct TypeTag {
        static constexpr char id = 0;
    };
    template <class T>
    static TypeKey TypeKeyOf() {
        return &TypeTag<std::remove_cv_t<T>>::id;
    }

    struct ConverterBase {
        virtual ~ConverterBase() = default;
    };
    template <class T>
    struct Converter : ConverterBase {
        Converter(ToJson<T> s, FromJson<T> d, bool i) : serialize(std::move(s)), deserialize(std::move(d)), integer(i) {}
        ToJson<T> serialize;
        FromJson<T> deserialize;
        // An enumeration stored as its integer: written without a JSON value in between.
        bool integer;
    };

    template <MappedRecord T>
    void WriteDocument(const T& record, std::string& out, bool withId) const {
        out += '{';
        bool first = true;
        std::apply([&](const auto&... fields) { (WriteMember(out, record, fields, withId, first), ...); }, T::Fields());
        out += '}';
    }

    template <class T, class Field>
    void WriteMember(std::string& out, const T& record, const Field& field, bool withId, bool& first) const {
        if (!withId && field.name == IdFieldName) return;
        const std::size_t mark = out.size();
        if (!first) out += ',';
        out += '"';
        out += field.name;
        out += "\":";
        bool written = false;
        try {
            written = WriteValue(record.*(field.member), out);
        } catch (const Engine::SerializationException& e) {
            throw Engine::SerializationException("Field \"" + std::string(field.name) + "\": " + e.Message());
        }
        if (written) first = false;
        else out.resize(mark);
    }

    // Appends the value's JSON; false (and nothing appended) when it is left out.
    template <class V>
    bool WriteValue(const V& value, std::string& out) const {
        if (const auto* converter = Find<V>()) {
            if constexpr (std::is_enum_v<V>) {
                if (converter->integer) {
                    AppendInteger(out, static_cast<std::int64_t>(static_cast<std::int32_t>(value)));
                    return true;
                }
            }
            const nlohmann::ordered_json json = converter->serialize(value);
            if (json.is_null()) return false;
            AppendJson(out, json);
            return true;
        }
        if constexpr (Detail::IsOptional<V>) {
            if (!value) return false;
            return WriteValue(*value, out);
        } else if constexpr (std::is_same_v<V, bool>) {
            out += value ? "true" : "false";
            return true;
        } else if constexpr (std::is_integral_v<V>) {
            if constexpr (std::is_signed_v<V>) AppendInteger(out, static_cast<std::int64_t>(value));
            else AppendUnsigned(out, static_cast<std::uint64_t>(value));
            return true;
        } else if constexpr (std::is_floating_point_v<V>) {
            AppendDouble(out, static_cast<double>(value));
            return true;
        } else if constexpr (std::is_same_v<V, std::string>) {
            const std::string_view stored = StoredText(value);
            if (stored.empty()) return false;
            AppendString(out, stored);
            return true;
        } else if constexpr (std::is_same_v<V, Engine::DateTime>) {
            AppendInteger(out, DateTimeToMilliseconds(value));
            return true;
        } else if constexpr (std::is_same_v<V, std::vector<std::uint8_t>>) {
            if (value.empty()) return false;
            AppendString(out, BytesToBase64(value));
            return true;
        } else if constexpr (std::is_enum_v<V>) {
            AppendString(out, EnumToText(value));
            return true;
        } else if constexpr (Detail::IsVector<V>) {
            out += '[';
            bool firstItem = true;
            for (const auto& item : value) {
                if (!firstItem) out += ',';
                firstItem = false;
                if (!WriteValue(item, out)) out += "null";
            }
            out += ']';
            return true;
        } else if constexpr (Detail::IsTextKeyedMap<V>) {
            out += '{';
            bool firstItem = true;
            for (const auto& [key, item] : value) {
                if (!firstItem) out += ',';
                firstItem = false;
                AppendString(out, key);
                out += ':';
                if (!WriteValue(item, out)) out += "null";
            }
            out += '}';
            return true;
        } else if constexpr (MappedRecord<V>) {
            WriteDocument(value, out, true);
            return true;
        } else {
            throw Engine::NotSupportedException(std::string("No converter is registered for ") + typeid(V).name() +
                                                ".");
        }
    }

    std::string_view StoredText(const std::string& value) const;
    static void AppendInteger(std::string& out, std::int64_t value);
    static void AppendUnsigned(std::string& out, std::uint64_t value);
    static void AppendDouble(std::string& out, double value);
    // The text as a JSON string; SerializationException when it is not UTF-8.
    static void AppendString(std::string& out, std::string_view text);
    static void AppendJson(std::string& out, const nlohmann::ordered_json& json);

    template <class V>
    const Converter<V>* Find() const {
        if (converters_.empty()) return nullptr;
        const auto found = converters_.find(TypeKeyOf<V>());
        if (found == converters_.end()) return nullptr;
        return static_cast<const Converter<V>*>(found->second.get());
    }

    template <class T, class Field>
    void WriteField(nlohmann::ordered_json& document, const T& record, const Field& field, bool withId) const {
        if (!withId && field.name == IdFieldName) return;
        nlohmann::ordered_json value = Serialize(record.*(field.member));
        if (!value.is_null()) document.emplace(std::string(field.name), std::move(value));
    }

    template <class T, class Field>
    void ReadField(const nlohmann::ordered_json& document, T& record, const Field& field, bool withId) const {
        if (!withId && field.name == IdFieldName) return;
        const auto found = document.find(std::string(field.name));
        if (found == document.end() || found->is_null()) return;
        try {
            record.*(field.member) = Deserialize<typename Field::MemberType>(*found);
        } catch (const Engine::SerializationException& e) {
            throw Engine::SerializationException("Field \"" + std::string(field.name) + "\": " + e.Message());
        } catch (const Engine::FormatException& e) {
            throw Engine::SerializationException("Field \"" + std::string(field.name) + "\": " + e.Message());
        }
    }

    template <class V>
    static V ReadInteger(const nlohmann::ordered_json& json) {
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value <= static_cast<std::uint64_t>(std::numeric_limits<V>::max())) return static_cast<V>(value);
        } else if (json.is_number_integer()) {
            const auto value = json.get<std::int64_t>();
            if constexpr (std::is_signed_v<V>) {
                if (value >= std::numeric_limits<V>::min() && value <= std::numeric_limits<V>::max())
                    return static_cast<V>(value);
            } else {
                if (value >= 0 && static_cast<std::uint64_t>(value) <= std::numeric_limits<V>::max())
                    return static_cast<V>(value);
            }
        } else if (json.is_number_float()) {
            // A whole float within the type's range: [-2^digits, 2^digits) for signed types.
            const double value = json.get<double>();
            const double upper = std::ldexp(1.0, std::numeric_limits<V>::digits);
            const double lower = std::is_signed_v<V> ? -upper : 0.0;
            if (value == std::trunc(value) && value >= lower && value < upper) return static_cast<V>(value);
        } else {
            throw Engine::SerializationException("expected a whole number");
        }
        throw Engine::SerializationException("the number is out of range");
    }

    nlohmann::ordered_json SerializeString(const std::string& value) const;
    static std::string BytesToBase64(const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> Base64ToBytes(const nlohmann::ordered_json& json);

    template <class E>
    static std::string EnumToText(E value) {
        if constexpr (google::protobuf::is_proto_enum<E>::value) {
            const auto* descriptor = google::protobuf::GetEnumDescriptor<E>();
            if (const auto* member = descriptor->FindValueByNumber(static_cast<int>(value))) return member->name();
            return std::to_string(static_cast<long long>(value));
        } else {
            static_assert(Engine::ReflectedEnum<E>, "an enumeration is stored by name: declare it with ENGINE_ENUM");
            return Engine::Enums::ToString(value);
        }
    }

    template <class E>
    static E EnumFromJson(const nlohmann::ordered_json& json) {
        using Underlying = std::underlying_type_t<E>;
        if (json.is_number()) return static_cast<E>(ReadInteger<Underlying>(json));
        if (!json.is_string()) throw Engine::SerializationException("expected a member name");
        const auto& name = json.get_ref<const std::string&>();
        if constexpr (google::protobuf::is_proto_enum<E>::value) {
            if (const auto* member = google::protobuf::GetEnumDescriptor<E>()->FindValueByName(name))
                return static_cast<E>(member->number());
        } else {
            if (auto member = Engine::Enums::Parse<E>(name)) return *member;
        }
        // A value without a member was written as its number.
        return static_cast<E>(ReadInteger<Underlying>(ParseDecimal(name)));
    }

    static nlohmann::ordered_json ParseDecimal(const std::string& text);

    std::unordered_map<TypeKey, std::shared_ptr<ConverterBase>> converters_;
    bool trimWhitespace_ = true;
};

}  // namespace Tamsine::SaveData
