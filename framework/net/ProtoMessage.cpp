#include "framework/net/ProtoMessage.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>

namespace Brivel::Net::ProtoMessage {
namespace {

// Deterministic bytes: fields in number order, map entries by key, every value as its bits,
// unknown fields as they were kept.
std::string CanonicalBytes(const google::protobuf::Message& message) {
    std::string bytes;
    {
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream coded(&stream);
        coded.SetSerializationDeterministic(true);
        message.SerializeToCodedStream(&coded);
    }
    return bytes;
}

}  // namespace

bool ValueEquals(const google::protobuf::Message& a, const google::protobuf::Message& b) {
    if (&a == &b) return true;
    if (a.GetDescriptor() != b.GetDescriptor()) return false;
    return CanonicalBytes(a) == CanonicalBytes(b);
}

std::string FullTypeName(const google::protobuf::Descriptor& descriptor) {
    // Nested types read "Outer+Types+Inner", as the generated C# classes are nested.
    std::string name = descriptor.name();
    for (auto* outer = descriptor.containing_type(); outer; outer = outer->containing_type())
        name = outer->name() + "+Types+" + name;
    const auto& options = descriptor.file()->options();
    std::string space = options.has_csharp_namespace() ? options.csharp_namespace() : descriptor.file()->package();
    return space.empty() ? name : space + "." + name;
}

}  // namespace Brivel::Net::ProtoMessage
