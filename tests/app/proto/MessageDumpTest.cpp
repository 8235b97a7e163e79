/*
 * Checks that MessageDump::ToLogString() prints a message for the log with its secret fields
 * replaced by a marker. The messages are filled with recognisable texts, and the dump is searched
 * for what must be gone and what must remain. IsSecretField() is checked directly with full field
 * names.
 */
#include <gtest/gtest.h>

#include "app/network/proto/MessageDump.h"
#include "proto/auth.pb.h"
#include "proto/chat.pb.h"
#include "proto/upload.pb.h"

using Tamsine::Proto::MessageDump;

// Both tokens contain the word "secret" and sit one message below the response, so a single search
// proves that nested fields are covered too.
TEST(MessageDumpTest, SecretsAreRedactedAtAnyDepthAndTheRestIsKept) {
    pb::SignInResponse response;
    response.set_result(pb::SignInResponse::SUCCESS);
    response.mutable_access_token()->set_token("access-secret");
    response.mutable_access_token()->set_expire_at(1234);
    response.mutable_refresh_token()->set_token("refresh-secret");
    const std::string dump = MessageDump::ToLogString(response);
    EXPECT_EQ(dump.find("secret"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[redacted]"), std::string::npos);
    EXPECT_NE(dump.find("1234"), std::string::npos);       // non-secret fields stay
    EXPECT_NE(dump.find("SUCCESS"), std::string::npos);
    EXPECT_EQ(response.access_token().token(), "access-secret");  // the message itself is untouched
}

// The two list entries fill different fields: the presigned URL has to vanish, while the display
// URL of the same record type stays readable.
TEST(MessageDumpTest, RepeatedRecordsAndEachSecretKind) {
    pb::GetPresignedURLListResponse list;
    list.add_presigned_url_list()->set_presigned_url("https://bucket/put?signature=abc");
    list.add_presigned_url_list()->set_display_url("https://cdn/shown.jpg");
    const std::string dump = MessageDump::ToLogString(list);
    EXPECT_EQ(dump.find("signature"), std::string::npos) << dump;
    EXPECT_NE(dump.find("https://cdn/shown.jpg"), std::string::npos);

    // Names are written as package, message and field, the form IsSecretField() is asked with. A
    // renamed message or field needs its new name here.
    struct Case {
        const char* field;
    } secrets[] = {{"pb.SignInRequest.idaas_token"}, {"pb.LinkRequest.jwt_token"},
                   {"pb.RefreshAccessTokenRequest.refresh_token"}, {"pb.UpdateFCMTokenRequest.fcm_token"},
                   {"pb.GetChatMessageListResponse.voice_encrypt"}, {"pb.SignInRequest.uid"}};
    for (const auto& c : secrets) EXPECT_TRUE(MessageDump::IsSecretField(c.field)) << c.field;
    EXPECT_FALSE(MessageDump::IsSecretField("pb.SignInRequest.device_id"));

    pb::GetChatMessageListResponse chat;
    chat.set_voice_encrypt("zip-password");
    EXPECT_EQ(MessageDump::ToLogString(chat).find("zip-password"), std::string::npos);
    pb::UpdateFCMTokenRequest fcm;
    EXPECT_EQ(MessageDump::ToLogString(fcm), "{}");  // an empty secret stays left out
}
