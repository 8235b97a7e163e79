/*
 * Turns protobuf messages into one-line text or JSON, and translates between method names and
 * request paths. Both work through descriptors and reflection, so no message type is named here.
 * The text form is built by FieldsOf and ScalarOf calling each other down through nested messages,
 * with secrets replaced on the way. The JSON form is made by protobuf itself, so secrets are
 * masked beforehand in a copy. The name lookups see only the schema files linked into the program,
 * through the generated descriptor pool.
 */
#include "tools/RpcCallLines.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/json_util.h>

#include <memory>

#include <cstdio>
#include <vector>

#include "tools/JsonText.h"

namespace Tools {

namespace {

const char* BoolWord(bool value) { return value ? "true" : "false"; }

// Fields whose values never reach the output.
bool IsSecret(const std::string& name) {
    // Matches anywhere in the name, so "access_token" and "token_count" both count as secret. The
    // comparison is case-sensitive and relies on lower-case field names.
    for (const char* word : {"token", "password", "secret", "encrypt", "pass"})
        if (name.find(word) != std::string::npos) return true;
    return false;
}

// Formats one value; index picks the element of a repeated field and is ignored for a singular
// one. Reflection has separate getters for the two kinds and calling the wrong one is a fatal
// error, hence the choice in each case.
std::string ScalarOf(const google::protobuf::Message& message, const google::protobuf::FieldDescriptor& field, int index) {
    using Field = google::protobuf::FieldDescriptor;
    const auto& reflection = *message.GetReflection();
    const bool repeated = field.is_repeated();
    switch (field.cpp_type()) {
        case Field::CPPTYPE_INT32:
            return std::to_string(repeated ? reflection.GetRepeatedInt32(message, &field, index) : reflection.GetInt32(message, &field));
        case Field::CPPTYPE_INT64:
            return std::to_string(repeated ? reflection.GetRepeatedInt64(message, &field, index) : reflection.GetInt64(message, &field));
        case Field::CPPTYPE_UINT32:
            return std::to_string(repeated ? reflection.GetRepeatedUInt32(message, &field, index) : reflection.GetUInt32(message, &field));
        case Field::CPPTYPE_UINT64:
            return std::to_string(repeated ? reflection.GetRepeatedUInt64(message, &field, index) : reflection.GetUInt64(message, &field));
        case Field::CPPTYPE_BOOL:
            return BoolWord(repeated ? reflection.GetRepeatedBool(message, &field, index) : reflection.GetBool(message, &field));
        case Field::CPPTYPE_FLOAT:
        case Field::CPPTYPE_DOUBLE: {
            const double value = field.cpp_type() == Field::CPPTYPE_FLOAT
                                     ? (repeated ? reflection.GetRepeatedFloat(message, &field, index) : reflection.GetFloat(message, &field))
                                     : (repeated ? reflection.GetRepeatedDouble(message, &field, index) : reflection.GetDouble(message, &field));
            // 17 significant digits let a double be read back exactly. A float is widened first,
            // so 0.1f prints as 0.10000000149011612. The longest result, about 24 characters, fits
            // the buffer.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.17g", value);
            return buffer;
        }
        case Field::CPPTYPE_ENUM:
            return (repeated ? reflection.GetRepeatedEnum(message, &field, index) : reflection.GetEnum(message, &field))->name();
        case Field::CPPTYPE_STRING:
            return Tools::JsonString(repeated ? reflection.GetRepeatedString(message, &field, index)
                                              : reflection.GetString(message, &field));
        // A map field also arrives here, as a repeated field of entry messages.
        case Field::CPPTYPE_MESSAGE:
            return "{" +
                   FieldsOf(repeated ? reflection.GetRepeatedMessage(message, &field, index) : reflection.GetMessage(message, &field)) +
                   "}";
    }
    return "?";
}

// Writes "***" over the secret texts of the message and of the messages it holds.
void MaskSecrets(google::protobuf::Message& message) {
    using Field = google::protobuf::FieldDescriptor;
    const auto& reflection = *message.GetReflection();
    std::vector<const Field*> fields;
    // Lists only fields that are set, so MutableMessage below never creates a nested message that
    // was absent.
    reflection.ListFields(message, &fields);
    for (const Field* field : fields) {
        if (field->cpp_type() == Field::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                for (int i = 0; i < reflection.FieldSize(message, field); ++i)
                    MaskSecrets(*reflection.MutableRepeatedMessage(&message, field, i));
            } else {
                MaskSecrets(*reflection.MutableMessage(&message, field));
            }
        } else if (field->cpp_type() == Field::CPPTYPE_STRING && IsSecret(field->name())) {
            if (field->is_repeated()) {
                for (int i = 0; i < reflection.FieldSize(message, field); ++i)
                    reflection.SetRepeatedString(&message, field, i, "***");
            } else {
                reflection.SetString(&message, field, "***");
            }
        }
    }
}

}  // namespace

// "ChatService.JoinRoom" is looked up as "pb.ChatService.JoinRoom" and gives
// "/pb.ChatService/JoinRoom". A name without a dot, or with nothing before or after the first one,
// is refused before the lookup.
std::optional<std::string> UnaryMethodPathOf(std::string_view serviceDotMethod) {
    const auto dot = serviceDotMethod.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == serviceDotMethod.size()) return std::nullopt;
    const auto* method =
        google::protobuf::DescriptorPool::generated_pool()->FindMethodByName("pb." + std::string(serviceDotMethod));
    if (!method || method->client_streaming() || method->server_streaming()) return std::nullopt;
    return "/pb." + std::string(serviceDotMethod.substr(0, dot)) + "/" + std::string(serviceDotMethod.substr(dot + 1));
}

// The reverse of UnaryMethodPathOf: "/pb.ChatService/JoinRoom" loses its first four characters,
// then its first slash becomes a dot. The result is passed back through UnaryMethodPathOf, so both
// directions accept the same methods.
std::optional<std::string> UnaryMethodNameOf(const std::string& path) {
    if (!path.starts_with("/pb.")) return std::nullopt;
    std::string name = path.substr(4);
    const auto slash = name.find('/');
    if (slash == std::string::npos) return std::nullopt;
    name[slash] = '.';
    if (!UnaryMethodPathOf(name)) return std::nullopt;
    return name;
}

std::string RequestJson(const google::protobuf::Message& message) {
    // New() gives an empty message of the same concrete type, so the masking leaves the caller's
    // message untouched.
    std::unique_ptr<google::protobuf::Message> masked(message.New());
    masked->CopyFrom(message);
    MaskSecrets(*masked);
    google::protobuf::util::JsonPrintOptions options;
    options.preserve_proto_field_names = true;
    options.always_print_primitive_fields = true;
    options.always_print_enums_as_ints = false;
    std::string json;
    // A failed conversion still yields valid JSON, the literal null.
    if (!google::protobuf::util::MessageToJsonString(*masked, &json, options).ok()) return "null";
    return json;
}

std::string FieldsOf(const google::protobuf::Message& message) {
    std::vector<const google::protobuf::FieldDescriptor*> fields;
    // ListFields returns set fields in field number order; a plain proto3 number left at 0 is
    // therefore missing from the line.
    message.GetReflection()->ListFields(message, &fields);
    std::string out;
    for (const auto* field : fields) {
        if (!out.empty()) out += ' ';
        out += field->name() + "=";
        // Tested before the field's shape or type, so a secret list or nested message becomes a
        // single "<redacted>" and does not even show its length.
        if (IsSecret(field->name())) {
            out += "<redacted>";
            continue;
        }
        if (!field->is_repeated()) {
            out += ScalarOf(message, *field, 0);
            continue;
        }
        const int count = message.GetReflection()->FieldSize(message, field);
        out += "[";
        // Elements are joined by commas without spaces: 1, 2 and 3 print as [1,2,3].
        for (int i = 0; i < count; ++i) out += (i ? "," : "") + ScalarOf(message, *field, i);
        out += "]";
    }
    return out;
}

// A method without a slash is kept whole, because rfind's npos plus one wraps to 0.
std::string UnaryCallLine(const LocalServer::ReceivedCall& call) {
    // "/pb.ChatService/JoinRoom" -> "JoinRoom"
    const std::string method = call.method.substr(call.method.rfind('/') + 1);
    // A missing request and one with no set fields both give just "rpc JoinRoom", without a
    // trailing space.
    const std::string fields = call.request ? FieldsOf(*call.request) : std::string();
    return "rpc " + method + (fields.empty() ? "" : " " + fields);
}

// Unlike UnaryMethodPathOf, this accepts streaming methods too.
std::optional<std::string> MethodPathOf(const std::string& method) {
    // Every service of the schema, where a bare method name is looked up.
    static constexpr const char* ServiceNames[] = {
        "AchievementService", "ActivityNotifyService", "AuthService", "AvatarService", "ChallengeService",
        "ChatService", "CommentService", "DevelopService", "FanclubService", "GiftBoxService", "HashTagService",
        "MasterService", "MeetUpService", "NewsService", "PostService", "PresentService", "ProfileService",
        "ReportService", "SandboxService", "ShopService", "SocialService", "SystemService", "TopService",
        "TradeService", "UploadService", "UserService", "UserItemService"};
    std::optional<std::string> found;
    for (const char* service : ServiceNames) {
        if (!google::protobuf::DescriptorPool::generated_pool()->FindMethodByName(std::string("pb.") + service + "." + method))
            continue;
        // The loop goes on after the first match so that a second service with the same method
        // name is noticed; an ambiguous name gives nothing rather than the first path.
        if (found) return std::nullopt;
        found = std::string("/pb.") + service + "/" + method;
    }
    return found;
}

}  // namespace Tools
