// The stored preference values' record streams (framework/core/Nrbf): any bytes either read as one
// root value or fail with SerializationException, and a value read writes back as bytes that read
// as the same value.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Exceptions.h"
#include "framework/core/Nrbf.h"
#include "fuzz/FuzzSupport.h"

namespace {

using Brivel::Nrbf::PrimitiveType;
using Brivel::Nrbf::Root;

// The fixed-size primitives the writers write.
bool Writable(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
        default:
            return false;
    }
}

// The bytes our writers give for the value, or nothing for a value they cannot write.
std::vector<std::uint8_t> WriteAgain(const Root& root) {
    switch (root.kind) {
        case Root::Kind::Primitive:
            if (Writable(root.primitive)) return Brivel::Nrbf::WriteBoxed(root.primitive, root.bits);
            return {};
        case Root::Kind::Enum:
            if (Writable(root.primitive)) return Brivel::Nrbf::WriteEnum(root.typeName, root.primitive, root.bits);
            return {};
        case Root::Kind::String:
            return Brivel::Nrbf::WriteString(root.text);
        case Root::Kind::DateTime:
            return Brivel::Nrbf::WriteDateTime(root.dateTime);
        case Root::Kind::ByteArray:
            return Brivel::Nrbf::WriteByteArray(root.bytes);
        case Root::Kind::StringMap:
            return Brivel::Nrbf::WriteStringMap(root.map);
        case Root::Kind::Other:
            return {};
    }
    return {};
}

bool SameValue(const Root& a, const Root& b) {
    return a.kind == b.kind && a.primitive == b.primitive && a.bits == b.bits && a.typeName == b.typeName &&
           a.text == b.text && a.dateTime.Ticks() == b.dateTime.Ticks() && a.dateTime.Kind() == b.dateTime.Kind() &&
           a.bytes == b.bytes && a.map == b.map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Root root;
    try {
        root = Brivel::Nrbf::Read(std::span(data, size));
    } catch (const Engine::SerializationException&) {
        return 0;
    }
    const std::vector<std::uint8_t> again = WriteAgain(root);
    if (again.empty()) return 0;
    Fuzz::Check(SameValue(Brivel::Nrbf::Read(again), root), "a value read writes back as the same value");
    return 0;
}
