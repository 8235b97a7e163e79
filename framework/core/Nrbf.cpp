/*
 * Writes and reads single values in the record stream of .NET's binary serialization. The Write
 * functions each drive a Writer, which emits the header, the records and the end mark, and give
 * the root object id 1, as the header announces. Read works in two passes: Reader first takes in
 * all records and stores the objects by id, then Interpret follows the ids from the root and sorts
 * it into one of a few known shapes. References stay plain ids until that second pass, so an
 * object may be named before it is defined. Malformed input ends in
 * Engine::SerializationException.
 */
#include "framework/core/Nrbf.h"

#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "engine/core/Exceptions.h"

namespace Brivel::Nrbf {

namespace {

// The numbers are the bytes that start each record in the stream, so they must not be changed or
// reordered.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Tells how a member or array element is stored, one byte in the stream. Primitive values follow
// bare, without a record byte; for the other kinds a full record follows.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

constexpr std::string_view CoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

std::string QualifiedString() { return "[System.String, " + std::string(CoreLibrary) + "]"; }
// The result starts with "System.Collections.Generic.Dictionary`2[[System.String," and has
// "],[System.String," in the middle, the two pieces by which Interpret recognizes a text
// dictionary. A change here must keep both.
std::string DictionaryName() {
    return "System.Collections.Generic.Dictionary`2[" + QualifiedString() + "," + QualifiedString() + "]";
}
std::string ComparerName() { return "System.Collections.Generic.GenericEqualityComparer`1[" + QualifiedString() + "]"; }
std::string PairName() {
    return "System.Collections.Generic.KeyValuePair`2[" + QualifiedString() + "," + QualifiedString() + "]";
}

// Fixed byte size of a primitive; 0 for the variable-length ones (Char, Decimal, String) and Null.
int FixedSize(PrimitiveType type) {
    // The 0 also steers callers: Reader::Primitive takes it as the sign to read a length from the
    // data, and ReadRecord refuses packed arrays of such elements.
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

class Writer {
public:
    // The header is 17 bytes: the record byte and four 32-bit numbers. Because it names 1 as the
    // root id, the Write functions must give that id to their outermost object.
    Writer() {
        Record(RecordType::SerializedStreamHeader);
        Int32(1);   // root id
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
    }

    void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Byte(std::uint8_t value) { out_.push_back(value); }
    void Int32(std::int32_t value) { Bits(static_cast<std::uint32_t>(value), 4); }
    // Writes the low `size` bytes, lowest first, by shifting, so the result does not depend on the
    // machine's byte order: 0x0102 with size 4 becomes 02 01 00 00. A size of 0 writes nothing.
    void Bits(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void Bytes(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }
    // Length-prefixed UTF-8: the byte count in 7-bit groups, low group first.
    void Text(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw Engine::SerializationException("The text is too long.");
        auto length = static_cast<std::uint32_t>(text.size());
        // The high bit says that another length byte follows. A length of 300 is written as AC 02:
        // the low seven bits 2C with the mark, then 300 >> 7 = 2.
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        out_.insert(out_.end(), text.begin(), text.end());
    }
    void Type(BinaryType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Primitive(PrimitiveType type) { Byte(static_cast<std::uint8_t>(type)); }

    // Moves the bytes out, so it must be the last call on a writer.
    std::vector<std::uint8_t> Finish() {
        Record(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    std::vector<std::uint8_t> out_;
};

// Bucket count of a fresh dictionary after `count` additions, as the platform's hash table grows
// (3, then the next prime of at least twice the size each time it is full).
std::int32_t BucketCount(std::size_t count) {
    static constexpr std::int32_t Primes[] = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
        131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
        1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
        108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
        968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    // Trial division by odd numbers up to the square root; the 64-bit type keeps d * d from
    // overflowing for 32-bit candidates.
    auto isPrime = [](std::int64_t n) {
        if (n % 2 == 0) return n == 2;
        for (std::int64_t d = 3; d * d <= n; d += 2)
            if (n % d == 0) return false;
        return true;
    };
    // Gives the first table entry not below `min`. Past the end of the table it tests odd numbers
    // upward, also leaving out those where n - 1 is a multiple of 101.
    auto getPrime = [&](std::int64_t min) -> std::int64_t {
        for (auto p : Primes)
            if (p >= min) return p;
        for (std::int64_t n = min | 1; n < std::numeric_limits<std::int32_t>::max(); n += 2)
            if (isPrime(n) && (n - 1) % 101 != 0) return n;
        return min;
    };
    if (count == 0) return 0;
    // Eight entries take the size from 3 to 7 (first prime from 6) and then to 17 (first from 14).
    // Three entries still fit the first size, and the loop stops as soon as the count fits.
    std::int64_t size = getPrime(0);
    while (static_cast<std::int64_t>(count) > size) size = getPrime(2 * size);
    return static_cast<std::int32_t>(size);
}

// ---------------------------------------------------------------------------------------------
// Reading

[[noreturn]] void Fail(const std::string& message) { throw Engine::SerializationException(message); }

// What one record stands for. Texts, arrays and class objects are never held here: they appear as
// a Reference whose id is looked up later. `type` and `bits` matter only for Primitive, `id` only
// for Reference.
struct Value {
    enum class Kind { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;
    std::uint64_t bits = 0;
    std::int32_t id = 0;
};

struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Null;  // Primitive and PrimitiveArray members
};

// The layout of a class, shared by the objects that use it: a later record can name it by id
// instead of repeating it.
struct ClassInfo {
    std::string name;
    std::vector<MemberInfo> members;
};

// `kind` decides which fields are filled. For Class, values[i] belongs to classInfo->members[i],
// so both lists must keep the same length and order. PrimitiveArray uses `elementType` and `raw`,
// while Array uses `values`.
struct Object {
    enum class Kind { Class, String, PrimitiveArray, Array };
    Kind kind = Kind::Class;
    std::shared_ptr<const ClassInfo> classInfo;
    std::vector<Value> values;  // class members, or array elements
    std::string text;
    PrimitiveType elementType = PrimitiveType::Null;
    std::vector<std::uint8_t> raw;  // primitive array elements, packed
};

// Bounds the recursion of ReadRecord, which calls itself for members, elements and the record
// after a library. Depth starts at 0, so the stream can nest 64 levels below the top before it is
// refused.
constexpr int MaxDepth = 64;

// Takes one stream from front to back. It only borrows the bytes, so they must stay valid while
// the reader is used, and ReadRoot is meant to run once because the position and the tables are
// not reset.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    Root ReadRoot() {
        if (Remaining() == 0) Fail("Attempting to deserialize an empty stream.");
        if (static_cast<RecordType>(Byte()) != RecordType::SerializedStreamHeader)
            Fail("The input stream is not a valid binary format.");
        const std::int32_t rootId = Int32();
        Int32();  // header id
        const std::int32_t major = Int32();
        const std::int32_t minor = Int32();
        if (major != 1 || minor != 0) Fail("The input stream is not a valid binary format.");

        for (;;) {
            const auto type = static_cast<RecordType>(Byte());
            if (type == RecordType::MessageEnd) break;
            // Handled here and not left to ReadRecord, which goes straight on to the next record
            // after a library and would refuse a MessageEnd in that place.
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            const Value value = ReadRecord(type, 0);
            // A top-level record must yield an object that is already defined. Loose primitives,
            // nulls and references to ids not seen so far are refused.
            if (value.kind != Value::Kind::Reference || !defined_.contains(value.id))
                Fail("Unexpected record outside an object.");
        }
        if (Remaining() != 0) Fail("Data after the end of the record stream.");
        // The root is looked up only after MessageEnd, so its record may stand anywhere among the
        // top-level records; an id that never turned up makes Get fail.
        return Interpret(Get(rootId));
    }

private:
    // -- primitives of the byte stream

    std::size_t Remaining() const { return bytes_.size() - position_; }

    void Need(std::size_t count) const {
        // Comparing with what remains, rather than adding to position_, keeps a huge count from
        // overflowing. Reads depend on this test before they touch bytes_.
        if (count > Remaining()) Fail("End of Stream encountered before parsing was completed.");
    }

    std::uint8_t Byte() {
        Need(1);
        return bytes_[position_++];
    }

    // The counterpart of Writer::Bits, lowest byte first: 02 01 00 00 gives 0x0102.
    std::uint64_t Bits(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(bytes_[position_++]) << (8 * i);
        return value;
    }

    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4))); }

    // A count that must be covered by at least `minBytesEach` bytes per item still to come.
    std::int32_t Count(std::size_t minBytesEach) {
        // The test keeps a short stream from causing a huge allocation, such as the resize of a
        // class's member list. Dividing the remaining bytes avoids an overflow in the product.
        // With 0 there is no such test, and the caller has to bound the count itself.
        const std::int32_t count = Int32();
        if (count < 0) Fail("Invalid negative count.");
        if (minBytesEach > 0 && static_cast<std::size_t>(count) > Remaining() / minBytesEach)
            Fail("End of Stream encountered before parsing was completed.");
        return count;
    }

    std::string Text() {
        std::uint32_t length = 0;
        // Seven bits per byte, low group first: AC 02 gives 44 + (2 << 7) = 300. The shift limit
        // allows at most five length bytes, so a run of marked bytes cannot go on forever.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail("Invalid string length.");
            const std::uint8_t b = Byte();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) Fail("Invalid string length.");
        Need(length);
        std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), length);
        position_ += length;
        return text;
    }

    // Any byte can be cast to the enumeration, so only the listed values pass. Later code can
    // therefore rely on a size of 0 from FixedSize meaning Char, Decimal or String.
    PrimitiveType ReadPrimitiveType() {
        const auto type = static_cast<PrimitiveType>(Byte());
        switch (type) {
            case PrimitiveType::Boolean: case PrimitiveType::Byte: case PrimitiveType::Char:
            case PrimitiveType::Decimal: case PrimitiveType::Double: case PrimitiveType::Int16:
            case PrimitiveType::Int32: case PrimitiveType::Int64: case PrimitiveType::SByte:
            case PrimitiveType::Single: case PrimitiveType::TimeSpan: case PrimitiveType::DateTime:
            case PrimitiveType::UInt16: case PrimitiveType::UInt32: case PrimitiveType::UInt64:
            case PrimitiveType::String:
                return type;
            default:
                Fail("Invalid primitive type " + std::to_string(static_cast<int>(type)) + ".");
        }
    }

    Value Primitive(PrimitiveType type) {
        Value value;
        value.kind = Value::Kind::Primitive;
        value.type = type;
        if (const int size = FixedSize(type)) {
            value.bits = Bits(size);
        } else if (type == PrimitiveType::Char) {
            // One UTF-8 encoded character; its lead byte gives the length.
            const std::uint8_t lead = Byte();
            // The bytes of the character are packed in reading order, not decoded: C3 A9 has a
            // lead below E0, takes one more byte and gives bits = 0xC3A9.
            const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            value.bits = lead;
            for (int i = 0; i < extra; ++i) value.bits = (value.bits << 8) | Byte();
        } else {
            Text();  // Decimal and String as text; nothing of this program reads them
        }
        return value;
    }

    // -- records

    void ReadLibrary() {
        // Only the id is kept, for the test in class records that name a library. The name must
        // still be read to reach the next record.
        const std::int32_t id = Int32();
        Text();
        libraries_.insert(id);
    }

    // Registers an object under its id. Id 0 and repeated ids are refused; negative ones are
    // accepted, since dictionary pairs use them. Callers define an object after reading its
    // content, so nested objects are registered before the one that holds them.
    std::int32_t Define(std::int32_t id, Object object) {
        if (id == 0 || !defined_.insert(id).second) Fail("Object id " + std::to_string(id) + " is used twice.");
        objects_.emplace(id, std::move(object));
        return id;
    }

    static Value Reference(std::int32_t id) {
        Value value;
        value.kind = Value::Kind::Reference;
        value.id = id;
        return value;
    }

    // The value one record stands for; objects it defines are registered on the way.
    // nullRun receives the count of an ObjectNullMultiple record, which only arrays accept.
    Value ReadRecord(RecordType type, int depth, std::int32_t* nullRun = nullptr) {
        if (depth > MaxDepth) Fail("The object graph is nested too deeply.");
        switch (type) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                // A library may come right before the record a member or element needs. Passing
                // nullRun on keeps runs of nulls possible there, and the added depth limits long
                // chains of libraries.
                return ReadRecord(static_cast<RecordType>(Byte()), depth + 1, nullRun);
            case RecordType::ClassWithId: {
                const std::int32_t id = Int32();
                const std::int32_t metadataId = Int32();
                // The id must belong to an object whose record carried the class description.
                // Objects that themselves came as ClassWithId are not entered in classes_.
                auto it = classes_.find(metadataId);
                if (it == classes_.end()) Fail("No class information for id " + std::to_string(metadataId) + ".");
                return ReadMembers(id, it->second, depth);
            }
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: {
                const std::int32_t id = Int32();
                auto info = std::make_shared<ClassInfo>();
                info->name = Text();
                // A member takes at least two bytes: the length byte of its name and its type
                // byte.
                const std::int32_t count = Count(2);
                info->members.resize(static_cast<std::size_t>(count));
                // The stream groups this by kind: all names, then all type bytes, then all
                // additional information. The three loops cannot be merged into one.
                for (auto& member : info->members) member.name = Text();
                for (auto& member : info->members) member.type = static_cast<BinaryType>(Byte());
                for (auto& member : info->members) ReadAdditionalInfo(member);
                // The library id is present only in ClassWithMembersAndTypes; the short-circuit
                // keeps the reader from consuming four bytes of the first value in the system
                // variant.
                if (type == RecordType::ClassWithMembersAndTypes && !libraries_.contains(Int32()))
                    Fail("A class names an unknown library.");
                // Entered before the members are read, so that an object nested in this one can
                // already refer to the class by id.
                classes_[id] = info;
                return ReadMembers(id, info, depth);
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
                // Without member types there is no telling whether a bare value or a record
                // follows.
                Fail("Classes without member type information are not supported.");
            case RecordType::BinaryObjectString: {
                const std::int32_t id = Int32();
                Object object;
                object.kind = Object::Kind::String;
                object.text = Text();
                return Reference(Define(id, std::move(object)));
            }
            case RecordType::ArraySinglePrimitive: {
                const std::int32_t id = Int32();
                // The element width is not known yet, so the count is only tested for being
                // negative; Need(total) checks the data before anything is copied.
                const std::int32_t length = Count(0);
                Object object;
                object.kind = Object::Kind::PrimitiveArray;
                object.elementType = ReadPrimitiveType();
                const int size = FixedSize(object.elementType);
                if (size == 0) Fail("Arrays of variable-size primitives are not supported.");
                const std::size_t total = static_cast<std::size_t>(length) * static_cast<std::size_t>(size);
                Need(total);
                object.raw.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + total));
                position_ += total;
                return Reference(Define(id, std::move(object)));
            }
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const std::int32_t id = Int32();
                // At most one element per byte left, also for runs of nulls.
                const std::int32_t length = Count(1);
                return Reference(Define(id, ReadElements(length, depth)));
            }
            case RecordType::BinaryArray: {
                const std::int32_t id = Int32();
                const std::uint8_t arrayType = Byte();
                const std::int32_t rank = Int32();
                if (arrayType != 0 || rank != 1) Fail("Only single-dimension arrays are supported.");
                const std::int32_t length = Count(1);
                MemberInfo element;
                element.type = static_cast<BinaryType>(Byte());
                ReadAdditionalInfo(element);
                // Elements of this kind stand bare in the stream, one after another. They go into
                // `values` as an Array, so even bytes stored this way are not reported by
                // Interpret as a byte array.
                if (element.type == BinaryType::Primitive) {
                    Object object;
                    object.kind = Object::Kind::Array;
                    for (std::int32_t i = 0; i < length; ++i) object.values.push_back(Primitive(element.primitive));
                    return Reference(Define(id, std::move(object)));
                }
                return Reference(Define(id, ReadElements(length, depth)));
            }
            case RecordType::MemberPrimitiveTyped:
                return Primitive(ReadPrimitiveType());
            case RecordType::MemberReference:
                // The id may belong to an object further on in the stream, so it is not checked
                // here; Get does that when the reference is followed.
                return Reference(Int32());
            case RecordType::ObjectNull:
                return Value{};
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // Callers that need exactly one value, namely class members and the top level,
                // pass no nullRun and so refuse a run.
                if (!nullRun) Fail("Unexpected run of nulls.");
                *nullRun = type == RecordType::ObjectNullMultiple256 ? Byte() : Count(0);
                return Value{};
            }
            default:
                Fail("Unsupported record type " + std::to_string(static_cast<int>(type)) + ".");
        }
    }

    // Reads what follows the type byte of a member or element. Class names and the library id are
    // consumed but not kept. An unknown type must fail, because the length of its information
    // cannot be known.
    void ReadAdditionalInfo(MemberInfo& member) {
        switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                member.primitive = ReadPrimitiveType();
                if (member.type == BinaryType::Primitive && member.primitive == PrimitiveType::String)
                    Fail("Invalid primitive member type.");
                break;
            case BinaryType::SystemClass: Text(); break;
            case BinaryType::Class:
                Text();
                Int32();
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail("Invalid member type " + std::to_string(static_cast<int>(member.type)) + ".");
        }
    }

    // Fills one value per member in declaration order, which is what lets Member find a value by
    // the index of its name. Primitive members are read bare by their declared type; the others
    // start with a record byte.
    Value ReadMembers(std::int32_t id, const std::shared_ptr<const ClassInfo>& info, int depth) {
        Object object;
        object.kind = Object::Kind::Class;
        object.classInfo = info;
        for (const auto& member : info->members) {
            if (member.type == BinaryType::Primitive) object.values.push_back(Primitive(member.primitive));
            else object.values.push_back(ReadRecord(static_cast<RecordType>(Byte()), depth + 1));
        }
        return Reference(Define(id, std::move(object)));
    }

    Object ReadElements(std::int32_t length, int depth) {
        Object object;
        object.kind = Object::Kind::Array;
        // Counts filled slots rather than records, because one run record fills several: with
        // length 5, one text and a run of 4 complete the array.
        while (static_cast<std::int32_t>(object.values.size()) < length) {
            std::int32_t nullRun = 0;
            Value value = ReadRecord(static_cast<RecordType>(Byte()), depth + 1, &nullRun);
            if (nullRun > 0) {
                // Tested before the insert, so a run cannot grow the array past its declared
                // length.
                if (nullRun > length - static_cast<std::int32_t>(object.values.size())) Fail("Too many nulls in an array.");
                object.values.insert(object.values.end(), static_cast<std::size_t>(nullRun), Value{});
            } else {
                object.values.push_back(value);
            }
        }
        return object;
    }

    // -- what the root is

    const Object& Get(std::int32_t id) const {
        auto it = objects_.find(id);
        if (it == objects_.end()) Fail("Object id " + std::to_string(id) + " is referenced but never defined.");
        return it->second;
    }

    // Null gives nullptr, so callers must test for it. A primitive where an object is needed
    // fails, and so does an id that was never defined.
    const Object* Deref(const Value& value) const {
        if (value.kind == Value::Kind::Null) return nullptr;
        if (value.kind != Value::Kind::Reference) Fail("An object was expected.");
        return &Get(value.id);
    }

    std::string StringOf(const Value& value, const char* what) const {
        const Object* object = Deref(value);
        // A null is refused like any other object that is not a text, so a dictionary with a null
        // value cannot be read.
        if (!object || object->kind != Object::Kind::String) Fail(std::string("A text was expected for ") + what + ".");
        return object->text;
    }

    // The object must be of kind Class, since classInfo is dereferenced. nullptr means that the
    // class has no member of that name.
    static const Value* Member(const Object& object, std::string_view name) {
        for (std::size_t i = 0; i < object.classInfo->members.size(); ++i)
            if (object.classInfo->members[i].name == name) return &object.values[i];
        return nullptr;
    }

    // Shapes that are not recognized do not fail: they come back with only typeName set and `kind`
    // at its default, so the caller can say what it found.
    Root Interpret(const Object& object) const {
        Root root;
        switch (object.kind) {
            case Object::Kind::String:
                root.kind = Root::Kind::String;
                root.text = object.text;
                return root;
            case Object::Kind::PrimitiveArray:
                if (object.elementType == PrimitiveType::Byte) {
                    root.kind = Root::Kind::ByteArray;
                    root.bytes = object.raw;
                } else {
                    root.typeName = std::string(SystemTypeName(object.elementType)) + "[]";
                }
                return root;
            case Object::Kind::Array:
                root.typeName = "System.Object[]";
                return root;
            case Object::Kind::Class:
                break;
        }

        const ClassInfo& info = *object.classInfo;
        root.typeName = info.name;
        // Boxed primitives and enumeration members look alike, one bare value; the member's name
        // tells them apart. For "m_value" the class name must also match the type, so
        // "System.Int32" needs an Int32 inside.
        if (info.members.size() == 1 && info.members[0].type == BinaryType::Primitive) {
            const auto& member = info.members[0];
            if (member.name == "value__") {
                root.kind = Root::Kind::Enum;
            } else if (member.name == "m_value" && info.name == SystemTypeName(member.primitive)) {
                root.kind = Root::Kind::Primitive;
            } else {
                return root;
            }
            root.primitive = object.values[0].type;
            root.bits = object.values[0].bits;
            return root;
        }
        if (info.name == "System.DateTime") return InterpretDateTime(object);
        // Only the pieces around the assembly names are compared, so the version written inside
        // them does not matter.
        if (info.name.starts_with("System.Collections.Generic.Dictionary`2[[System.String,") &&
            info.name.find("],[System.String,") != std::string::npos)
            return InterpretStringMap(object);
        return root;
    }

    Root InterpretDateTime(const Object& object) const {
        Root root;
        root.kind = Root::Kind::DateTime;
        const Value* dateData = Member(object, "dateData");
        const Value* ticks = Member(object, "ticks");
        std::uint64_t ticksValue = 0;
        Engine::DateTimeKind kind = Engine::DateTimeKind::Unspecified;
        if (dateData && dateData->kind == Value::Kind::Primitive && FixedSize(dateData->type) == 8) {
            // The low 62 bits are the ticks and the top two the kind: 1 is Utc, 2 and 3 are read
            // as Local. The test above looks at the size and not the type, so signed and unsigned
            // 64-bit members are both taken.
            ticksValue = dateData->bits & 0x3FFFFFFFFFFFFFFFull;
            const std::uint64_t flags = dateData->bits >> 62;
            kind = flags == 0 ? Engine::DateTimeKind::Unspecified
                 : flags == 1 ? Engine::DateTimeKind::Utc
                              : Engine::DateTimeKind::Local;
        } else if (ticks && ticks->kind == Value::Kind::Primitive && FixedSize(ticks->type) == 8) {
            // With this member alone the kind stays Unspecified, as it carries no kind bits.
            ticksValue = ticks->bits;
        } else {
            Fail("A date and time without its ticks.");
        }
        // Negative ticks would appear as very large unsigned numbers, so this one comparison
        // refuses them too.
        if (ticksValue > static_cast<std::uint64_t>(Engine::DateTime::MaxTicks)) Fail("Invalid ticks of a date and time.");
        root.dateTime = Engine::DateTime(static_cast<std::int64_t>(ticksValue), kind);
        return root;
    }

    Root InterpretStringMap(const Object& object) const {
        Root root;
        root.kind = Root::Kind::StringMap;
        const Value* pairs = Member(object, "KeyValuePairs");
        // WriteStringMap leaves this member out when there are no entries, so its absence means an
        // empty map and not an error.
        if (!pairs) return root;
        const Object* array = Deref(*pairs);
        if (!array) return root;
        if (array->kind != Object::Kind::Array) Fail("The entries of a dictionary are not an array.");
        for (const Value& element : array->values) {
            const Object* pair = Deref(element);
            if (!pair || pair->kind != Object::Kind::Class) Fail("A dictionary entry is not a key-value pair.");
            const Value* key = Member(*pair, "key");
            const Value* value = Member(*pair, "value");
            if (!key || !value) Fail("A dictionary entry is not a key-value pair.");
            if (!root.map.emplace(StringOf(*key, "a dictionary key"), StringOf(*value, "a dictionary value")).second)
                Fail("A dictionary holds the same key twice.");
        }
        return root;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    std::map<std::int32_t, Object> objects_;
    // The key is the id of the object whose record described the class.
    std::map<std::int32_t, std::shared_ptr<const ClassInfo>> classes_;
    std::set<std::int32_t> libraries_;
    // The ids in objects_, kept as a set so that Define can detect a repeated id in the same step
    // that records it.
    std::set<std::int32_t> defined_;
};

}  // namespace

// Serves both directions: WriteBoxed stores this name and Interpret compares against it, so a
// changed text would keep stored values from being recognized.
std::string_view SystemTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "System.Boolean";
        case PrimitiveType::Byte: return "System.Byte";
        case PrimitiveType::Char: return "System.Char";
        case PrimitiveType::Decimal: return "System.Decimal";
        case PrimitiveType::Double: return "System.Double";
        case PrimitiveType::Int16: return "System.Int16";
        case PrimitiveType::Int32: return "System.Int32";
        case PrimitiveType::Int64: return "System.Int64";
        case PrimitiveType::SByte: return "System.SByte";
        case PrimitiveType::Single: return "System.Single";
        case PrimitiveType::TimeSpan: return "System.TimeSpan";
        case PrimitiveType::DateTime: return "System.DateTime";
        case PrimitiveType::UInt16: return "System.UInt16";
        case PrimitiveType::UInt32: return "System.UInt32";
        case PrimitiveType::UInt64: return "System.UInt64";
        case PrimitiveType::String: return "System.String";
        default: return "System.Object";
    }
}

// The type must have a fixed size; for Char, Decimal and String no value bytes would follow.
// `bits` holds the value in its low bytes. A boxed Int32 takes 54 bytes: 17 of header, 32 up to
// the value, 4 for the value and 1 end mark.
std::vector<std::uint8_t> WriteBoxed(PrimitiveType type, std::uint64_t bits) {
    Writer w;
    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.Int32(1);
    w.Text(SystemTypeName(type));
    w.Int32(1);
    w.Text("m_value");
    w.Type(BinaryType::Primitive);
    w.Primitive(type);
    w.Bits(bits, FixedSize(type));
    return w.Finish();
}

std::vector<std::uint8_t> WriteEnum(std::string_view typeName, PrimitiveType underlying, std::uint64_t bits) {
    constexpr std::int32_t libraryId = 2;  // ids count on from the root's 1
    Writer w;
    // The library record has to come before the class record that names its id, because the reader
    // refuses a class with a library it has not seen.
    w.Record(RecordType::BinaryLibrary);
    w.Int32(libraryId);
    w.Text(ProgramLibraryName);
    w.Record(RecordType::ClassWithMembersAndTypes);
    w.Int32(1);
    w.Text(typeName);
    w.Int32(1);
    w.Text("value__");
    w.Type(BinaryType::Primitive);
    w.Primitive(underlying);
    // The library id stands between the member information and the value, where the reader expects
    // it.
    w.Int32(libraryId);
    w.Bits(bits, FixedSize(underlying));
    return w.Finish();
}

std::vector<std::uint8_t> WriteString(std::string_view text) {
    Writer w;
    w.Record(RecordType::BinaryObjectString);
    w.Int32(1);
    w.Text(text);
    return w.Finish();
}

std::vector<std::uint8_t> WriteDateTime(const Engine::DateTime& value) {
    const auto ticks = static_cast<std::uint64_t>(value.Ticks());
    const std::uint64_t kind = value.Kind() == Engine::DateTimeKind::Utc     ? 1
                             : value.Kind() == Engine::DateTimeKind::Local ? 2
                                                                           : 0;
    Writer w;
    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.Int32(1);
    w.Text("System.DateTime");
    w.Int32(2);
    // The time is stored twice: plain in "ticks", and with its kind in "dateData", which the
    // reader prefers.
    w.Text("ticks");
    w.Text("dateData");
    w.Type(BinaryType::Primitive);
    w.Type(BinaryType::Primitive);
    w.Primitive(PrimitiveType::Int64);
    w.Primitive(PrimitiveType::UInt64);
    w.Bits(ticks, 8);
    // Ticks of a valid date stay below 2^62, so the kind fits into the top two bits without
    // disturbing them: Local sets bit 63, Utc bit 62.
    w.Bits(ticks | (kind << 62), 8);
    return w.Finish();
}

std::vector<std::uint8_t> WriteByteArray(std::span<const std::uint8_t> bytes) {
    // The length is stored as a signed 32-bit number.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw Engine::SerializationException("The array is too long.");
    Writer w;
    w.Record(RecordType::ArraySinglePrimitive);
    w.Int32(1);
    w.Int32(static_cast<std::int32_t>(bytes.size()));
    w.Primitive(PrimitiveType::Byte);
    w.Bytes(bytes);
    return w.Finish();
}

std::vector<std::uint8_t> WriteStringMap(const std::map<std::string, std::string>& map) {
    // Ids start at 4 and each entry uses three, so this limit keeps the last one within 32 bits.
    // The bucket count fits as well.
    if (map.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 3 - 3))
        throw Engine::SerializationException("The dictionary is too large.");
    // An empty map has no fourth member. Its name, type, type name and value are written under
    // this same condition, and all of them must agree with the member count or the stream cannot
    // be read back.
    const bool hasEntries = !map.empty();
    const std::int32_t comparerId = 2;
    const std::int32_t pairsId = 3;

    Writer w;
    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.Int32(1);
    w.Text(DictionaryName());
    w.Int32(hasEntries ? 4 : 3);
    w.Text("Version");
    w.Text("Comparer");
    w.Text("HashSize");
    if (hasEntries) w.Text("KeyValuePairs");
    w.Type(BinaryType::Primitive);
    w.Type(BinaryType::SystemClass);
    w.Type(BinaryType::Primitive);
    if (hasEntries) w.Type(BinaryType::SystemClass);
    w.Primitive(PrimitiveType::Int32);
    w.Text(ComparerName());
    w.Primitive(PrimitiveType::Int32);
    if (hasEntries) w.Text(PairName() + "[]");
    w.Int32(static_cast<std::int32_t>(map.size()));  // version: one change per entry added
    // The comparer and the pairs are only referenced here; their records follow after the
    // dictionary's own, in that order.
    w.Record(RecordType::MemberReference);
    w.Int32(comparerId);
    w.Int32(BucketCount(map.size()));
    if (hasEntries) {
        w.Record(RecordType::MemberReference);
        w.Int32(pairsId);
    }

    w.Record(RecordType::SystemClassWithMembersAndTypes);
    w.Int32(comparerId);
    w.Text(ComparerName());
    // The comparer has no members, so its record ends here, with no names, types or values after
    // it.
    w.Int32(0);

    if (hasEntries) {
        w.Record(RecordType::BinaryArray);
        w.Int32(pairsId);
        w.Byte(0);  // single-dimension
        w.Int32(1);
        w.Int32(static_cast<std::int32_t>(map.size()));
        w.Type(BinaryType::SystemClass);
        w.Text(PairName());

        // Pairs are value types and get negative ids; each pair's texts take the next two ids.
        std::int32_t nextId = 4;
        std::int32_t pairClassId = 0;
        for (const auto& [key, value] : map) {
            // The first pair gets -4 and its texts 5 and 6; the second gets -7 and its texts 8 and
            // 9.
            const std::int32_t pairId = -nextId++;
            // Only the first pair describes the class; later ones name the first pair's id. 0 can
            // mark "none yet" because pair ids are at most -4.
            if (pairClassId == 0) {
                pairClassId = pairId;
                w.Record(RecordType::SystemClassWithMembersAndTypes);
                w.Int32(pairId);
                w.Text(PairName());
                w.Int32(2);
                w.Text("key");
                w.Text("value");
                w.Type(BinaryType::String);
                w.Type(BinaryType::String);
            } else {
                w.Record(RecordType::ClassWithId);
                w.Int32(pairId);
                w.Int32(pairClassId);
            }
            // Although the members are declared as String, each text is still a whole record with
            // its own id.
            w.Record(RecordType::BinaryObjectString);
            w.Int32(nextId++);
            w.Text(key);
            w.Record(RecordType::BinaryObjectString);
            w.Int32(nextId++);
            w.Text(value);
        }
    }
    return w.Finish();
}

// The reader and its tables live only for this call; a failure in it reaches the caller as an
// exception, with no partial result.
Root Read(std::span<const std::uint8_t> bytes) { return Reader(bytes).ReadRoot(); }

}  // namespace Brivel::Nrbf
