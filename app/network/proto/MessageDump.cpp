/*
 * Turns a message into JSON for the log after blanking its secrets. ToLogString makes a private
 * copy, Redact walks it by reflection and descends into submessages, and IsSecretField decides
 * field by field from a table of full names. A field is matched by that name alone, so the table
 * has to follow when the schema adds or renames a secret.
 */
#include "app/network/proto/MessageDump.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <array>
#include <memory>

namespace Tamsine::Proto {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Every string field of the schemas that grants access or decrypts something.
constexpr std::array<std::string_view, 10> secretFields = {
    "pb.AccessToken.token",                      // access and refresh tokens
    "pb.SignInRequest.idaas_token",              // identity-provider ID token
    "pb.SignInRequest.uid",                      // a guest signs in with uid and device id alone
    "pb.SignUpResponse.uid",
    "pb.LinkRequest.jwt_token",
    "pb.RefreshAccessTokenRequest.refresh_token",
    "pb.UpdateFCMTokenRequest.fcm_token",
    "pb.GetChatMessageListResponse.voice_encrypt",  // password of a room's voice archives
    "pb.GetPresignedURLResponse.presigned_url",     // lets the holder upload
    "pb.PresignedURL.presigned_url",
};

void Redact(Message& message) {
    const auto* descriptor = message.GetDescriptor();
    const auto* reflection = message.GetReflection();
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const FieldDescriptor* field = descriptor->field(i);
        // CPPTYPE_STRING covers both string and bytes fields.
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_STRING && MessageDump::IsSecretField(field->full_name())) {
            if (field->is_repeated()) {
                for (int k = 0; k < reflection->FieldSize(message, field); ++k)
                    reflection->SetRepeatedString(&message, field, k, std::string(MessageDump::Redacted));
            } else if (!reflection->GetString(message, field).empty()) {
                // An empty secret is left alone, so the log doesn't suggest a token that was not
                // there.
                reflection->SetString(&message, field, std::string(MessageDump::Redacted));
            }
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int k = 0; k < reflection->FieldSize(message, field); ++k)
                    Redact(*reflection->MutableRepeatedMessage(&message, field, k));
            } else if (reflection->HasField(message, field)) {
                // Guarded by HasField because MutableMessage creates an absent submessage, which
                // would add fields to the output and never end for a type that contains itself.
                Redact(*reflection->MutableMessage(&message, field));
            }
        }
    }
}

}  // namespace

bool MessageDump::IsSecretField(std::string_view fullName) {
    for (auto secret : secretFields)
        if (secret == fullName) return true;
    return false;
}

std::string MessageDump::ToLogString(const Message& message) {
    // New gives an empty message of the same concrete type, which the base reference alone can't
    // name; the caller's message keeps its real values.
    std::unique_ptr<Message> copy(message.New());
    copy->CopyFrom(message);
    Redact(*copy);
    std::string json;
    // On failure just the type name is logged, without any field value.
    if (!google::protobuf::util::MessageToJsonString(*copy, &json).ok())
        return "{\"" + message.GetTypeName() + "\":\"unprintable\"}";
    return json;
}

}  // namespace Tamsine::Proto
