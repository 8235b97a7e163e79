#pragma once

#include <string>

namespace google::protobuf {
class Descriptor;
class Message;
}  // namespace google::protobuf

namespace Brivel::Net::ProtoMessage {

// Value equality of messages: the same type and every field equal, floating-point fields bit for
// bit (a NaN equals the same NaN, -0 differs from 0), unknown fields included.
bool ValueEquals(const google::protobuf::Message& a, const google::protobuf::Message& b);

// The full name of a message type as the app names it: the schema's C# namespace and the type's
// name ("Tamsine.Proto.NewPostRequest", "Google.Protobuf.WellKnownTypes.Empty").
std::string FullTypeName(const google::protobuf::Descriptor& descriptor);

}  // namespace Brivel::Net::ProtoMessage
