#pragma once

#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace Tamsine::Proto {

// Messages as they go into logs: the JSON text form with every secret field (access and refresh
// tokens, identity-provider tokens, push tokens, guest uids, voice archive passwords, presigned
// upload addresses) replaced by "[redacted]", at any depth.
class MessageDump {
public:
    static constexpr std::string_view Redacted = "[redacted]";

    static std::string ToLogString(const google::protobuf::Message& message);
    // Whether the field (by its full name, "pb.AccessToken.token") holds a secret.
    static bool IsSecretField(std::string_view fullName);
};

}  // namespace Tamsine::Proto
