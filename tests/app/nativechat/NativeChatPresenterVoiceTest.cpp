// Voice sends: the clip packed under the room's password, uploaded to the local server's object
// store, cached for the sender and sent into the room it was recorded in, or dropped with its
// reason.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/audio/AudioClipWavEncoder.h"
#include "app/config/ServerConfiguration.h"
#include "app/network/AwsFileUploader.h"
#include "app/network/NetworkHandler.h"
#include "app/utility/ZipUtility.h"
#include "engine/audio/AudioClip.h"
#include "localserver/HttpServer.h"
#include "localserver/Server.h"
#include "localserver/ServerClock.h"
#include "tests/app/SocialFixture.h"
#include "tests/app/nativechat/NativeChatPresenterFixture.h"
#include "tools/RecordingFadeHandler.h"

namespace NativeChatPresenterTesting {
namespace {

using SocialTesting::StreamLog;
using VoiceSendResult = Presenter::VoiceSendResult;

// An object store and upload service on loopback, and an uploader with a signed-in session there.
struct UploadLoopback {
    // Start() runs before the record is built, because the record is filled from the running
    // server's grpcTarget() and httpBaseUrl(). The session comes next, since the token is put on
    // the entity that belongs to it.
    UploadLoopback() {
        LocalServer::ServerOptions options;
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
        nlohmann::json record{{"name", "voice"},
                              {"api", "http://" + server->grpcTarget()},
                              {"reviewApi", ""},
                              {"secure", false},
                              {"asset", "http://127.0.0.1:1/asset/"},
                              {"localizeCsv", "http://127.0.0.1:1/sheet.csv"},
                              {"maintenanceAndroidUrl", server->httpBaseUrl() + "/maintenance"},
                              {"maintenanceIosUrl", server->httpBaseUrl() + "/ios-maintenance"}};
        // nlohmann reads the inner braces as a one-element array, so "servers" is a list and
        // Servers().at(0) below is this record.
        nlohmann::json root{{"servers", {record}}};
        network = std::make_unique<Tamsine::NetworkHandler>(
            std::make_shared<const Tamsine::ServerConfiguration>(Tamsine::ServerConfiguration::FromJson(root.dump())), fade,
            Tamsine::NetworkSessionSettings{});
        network->CreateSession(network->Servers().at(0));
        const auto issued = server->tokens().IssueToken("voice-user");
        // The token is one the server itself issued, and its expiry lies 3,600,000 ms, one hour,
        // past the manual clock's default time.
        network->GetClientEntity()->UpdateToken(issued.token,
                                                LocalServer::ManualServerClock::DefaultUnixMilliseconds + 3600000,
                                                [] { return Engine::Tasks::FromResult(true); });
        uploader = std::make_unique<Tamsine::AwsFileUploader>(*network, Tamsine::AwsFileUploader::LoadingScopeFactory{});
    }
    // Clients go before what they use: the uploader was built over *network, and the network talks
    // to the server, so Shutdown() comes last.
    ~UploadLoopback() {
        uploader.reset();
        network.reset();
        server->Shutdown();
    }
    LocalServer::HttpServer& http() { return server->http(); }
    // The object store's copy of what was PUT for that display address.
    std::optional<std::string> Stored(const std::string& url) {
        // Turns a display address into its upload path: ".../file/3" is cut six characters after
        // the match, the length of "/file/", which leaves "3" and looks up "/put/3". An address
        // without "/file/", or a slot nothing was PUT to, gives nullopt.
        const auto at = url.rfind("/file/");
        if (at == std::string::npos) return std::nullopt;
        auto upload = http().Upload("/put/" + url.substr(at + 6));
        if (!upload) return std::nullopt;
        return upload->body;
    }
    // Counts over the server's whole request log, so a caller compares it with a count taken
    // earlier instead of expecting zero.
    std::size_t Puts() {
        std::size_t count = 0;
        for (const auto& request : http().Requests()) count += request.method == "PUT";
        return count;
    }
    // Every PUT waits that many real seconds first.
    void DelayPuts(double seconds) {
        // Delays are scripted per path, for slots 0 to 7, since a test does not know beforehand
        // which slot its upload will get. A test that uses up more than eight slots on one server
        // has to widen the range.
        for (int k = 0; k < 8; ++k) http().ScriptDelay("/put/" + std::to_string(k), seconds);
    }

    // Declared first and so destroyed last: the network is constructed with it.
    Tools::RecordingFadeHandler fade;
    std::unique_ptr<LocalServer::Server> server;
    std::unique_ptr<Tamsine::NetworkHandler> network;
    std::unique_ptr<Tamsine::AwsFileUploader> uploader;
};

// Half a second of a 440 Hz tone, then silence the WAV leaves out.
std::shared_ptr<Engine::AudioClip> ToneClip() {
    // The vector holds 8000 zeros, one second at this rate. The loop fills samples 0 to 3999 at
    // half amplitude and leaves the other 4000 as the silent tail.
    constexpr int rate = 8000;
    std::vector<float> samples(rate);
    for (int i = 0; i < rate / 2; ++i) samples[i] = 0.5f * static_cast<float>(std::sin(2 * 3.14159265 * 440 * i / rate));
    return Engine::AudioClip::Create("clip", 1, rate, samples);
}

class NativeChatPresenterVoiceTest : public NativeChatPresenterFixture {
protected:
    // The presenter is made with the loopback's uploader, which already exists because members are
    // built before this body runs. sends comes last, as it listens to this very presenter's
    // VoiceSendObs().
    NativeChatPresenterVoiceTest() {
        closedSub.Dispose();
        presenter = MakePresenter(loopback.uploader.get());
        sends = std::make_unique<StreamLog<VoiceSendResult>>(presenter->VoiceSendObs());
    }
    // presenter belongs to the base class and would otherwise outlive loopback, whose uploader it
    // holds by raw pointer. Resetting it here, after its listener, ends it while that uploader
    // still exists.
    ~NativeChatPresenterVoiceTest() override {
        sends.reset();
        presenter.reset();
    }

    // EXPECT and not ASSERT, because a fatal gtest assertion needs a function returning void. A
    // task that never ends is recorded as a failure before Result() is read.
    template <class T>
    T Finish(Engine::Task<T>& task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    // Picks the voice messages out of everything the chat stream was given. The action is tested
    // first, because protobuf's new_message() answers with a default message when another action
    // is set.
    std::vector<pb::ChatStreamRequest> VoicesSent() const {
        std::vector<pb::ChatStreamRequest> found;
        for (const auto& request : chat->sent)
            if (request.action_case() == pb::ChatStreamRequest::kNewMessage &&
                request.new_message().type() == pb::ChatMessageType_Enum_MSG_VOICE)
                found.push_back(request);
        return found;
    }
    // Waits for at least count results, so a surplus one does not show here; a test that cares
    // checks the exact size itself.
    bool Settled(std::size_t count = 1) {
        return RunUntil([&] { return sends->values.size() >= count; });
    }

    UploadLoopback loopback;
    std::unique_ptr<StreamLog<VoiceSendResult>> sends;
};

TEST_F(NativeChatPresenterVoiceTest, AVoiceIsSentAsAnArchiveOnlyTheRoomsPasswordOpensAndTheSenderPlaysItFromTheCache) {
    OpenShared();
    const auto clip = ToneClip();
    presenter->SendVoice(clip);
    ASSERT_TRUE(Settled());
    const VoiceSendResult result = sends->values.at(0);
    ASSERT_TRUE(result.sent) << result.reason;
    const auto sent = VoicesSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].new_message().content(), result.url);
    EXPECT_EQ(sent[0].send_mid(), Partner);

    const auto stored = loopback.Stored(result.url);
    ASSERT_TRUE(stored.has_value());
    const Tamsine::ZipUtility::Bytes archive(stored->begin(), stored->end());
    // The expected bytes come from encoding the same clip again, so the comparison relies on ToWav
    // giving equal output for equal input.
    auto wavTask = Tamsine::Audio::AudioClipWavEncoder::ToWav(clip, true);
    const std::vector<std::uint8_t> wav = Finish(wavTask);
    auto opening = Tamsine::ZipUtility::ZipBytesFirstOrDefault(archive, "voice-pass");
    EXPECT_EQ(Finish(opening), wav) << "the trimmed WAV under the room's password";
    // "voice-pas" is the right password less its last letter, so a matching beginning must not
    // open the archive. A wrong password ends the task in a fault, which is why IsFaulted() is
    // read here and not Result().
    for (const std::string wrong : {"", "voice-pas", "other"}) {
        SCOPED_TRACE(wrong);
        auto refused = Tamsine::ZipUtility::ZipBytesFirstOrDefault(archive, wrong);
        EXPECT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
        EXPECT_TRUE(refused.IsFaulted());
    }

    // The sender's own message plays from the archive kept at the send, not from the store.
    const std::size_t getsBefore = loopback.http().RequestCount(result.url.substr(result.url.rfind("/file/")));
    auto loading = voices.LoadVoice(result.url, "voice-pass");
    const auto played = Finish(loading);
    ASSERT_NE(played, nullptr);
    // A plain PCM WAV has a 44-byte header and two bytes per 16-bit mono sample: 8044 bytes would
    // be 4000 samples. size() is unsigned, so the test against 44 keeps a shorter file from
    // wrapping round to a huge number.
    EXPECT_EQ(played->samples(), wav.size() > 44 ? static_cast<int>((wav.size() - 44) / 2) : 0);
    EXPECT_EQ(loopback.http().RequestCount(result.url.substr(result.url.rfind("/file/"))), getsBefore);
}

TEST_F(NativeChatPresenterVoiceTest, AClipThatCannotGoOutIsDroppedWithItsReasonAndNothingIsSent) {
    struct Case {
        const char* name;
        std::string password;
        bool clip;
        bool failPut;
        const char* reason;
    };
    const Case cases[] = {
        {"no clip", "voice-pass", false, false, "empty"},
        {"no password", "", true, false, "nopassword"},
        {"refused upload", "voice-pass", true, true, "upload"},
    };
    // One presenter goes through the cases in turn, so results and scripted failures are cleared
    // at the top of a round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sends->values.clear();
        // This is the base fixture's server, not loopback.server. The password is set before
        // OpenShared() so that the room is opened with it.
        server.voiceEncrypt = c.password;
        loopback.http().ClearFailures();
        // No times are given, so the refusal also meets the uploader's second attempt and the
        // upload fails for good.
        if (c.failPut)
            for (int k = 0; k < 8; ++k) loopback.http().ScriptFailure("/put/" + std::to_string(k), {.status = 500});
        OpenShared();
        const std::size_t puts = loopback.Puts();
        presenter->SendVoice(c.clip ? ToneClip() : nullptr);
        ASSERT_TRUE(Settled());
        EXPECT_FALSE(sends->values[0].sent);
        EXPECT_EQ(sends->values[0].reason, c.reason);
        EXPECT_TRUE(VoicesSent().empty());
        // A refused upload does reach the store, so the unchanged count is asked of the other two
        // cases, which must stop before any PUT.
        if (!c.failPut) {
            EXPECT_EQ(loopback.Puts(), puts) << "nothing left the device";
        }
        presenter->CloseView();
        Seconds(1);
    }
}

TEST_F(NativeChatPresenterVoiceTest, AnUploadThatEndsAfterTheChatClosedOrMovedOnSendsNothing) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        const char* reason;
    };
    // The order matters: "disposed" stands last because the presenter cannot be opened again
    // afterwards, and the loop breaks after it.
    const Case cases[] = {
        {"closed", [this] { presenter->CloseView(); }, "closed"},
        {"another room",
         [this] {
             // The chat is open again when the upload ends, with the same partner but in room
             // "r9". An open view is therefore not enough for a send: the room has to be the one
             // recorded in.
             presenter->CloseView();
             presenter->Open(Partner, "r9", {}, chat);
             ASSERT_TRUE(RunUntil([&] { return presenter->View() && model->IsInitialized(); }));
         },
         "room"},
        {"disposed", [this] { presenter->Dispose(); }, "disposed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sends->values.clear();
        OpenShared();
        // Scripted before the send, so that the PUT is held for a second and meanwhile() runs
        // during the upload.
        loopback.DelayPuts(1.0);
        presenter->SendVoice(ToneClip());
        Frames(3);
        ASSERT_TRUE(sends->values.empty()) << "still uploading";
        c.meanwhile();
        ASSERT_TRUE(Settled());
        EXPECT_FALSE(sends->values[0].sent);
        EXPECT_EQ(sends->values[0].reason, c.reason);
        // Let a PUT still on its way end: it must touch nothing.
        Seconds(2);
        // The predicate is never true, so RunUntil spends its full 1.5, longer than the 1.0 the
        // PUT was held, and its false result is ignored.
        RunUntil([] { return false; }, 1.5);
        EXPECT_TRUE(VoicesSent().empty());
        // The late end of the PUT must not report a second result after the one that gave the
        // reason.
        EXPECT_EQ(sends->values.size(), 1u);
        loopback.http().ClearFailures();
        if (std::string(c.name) == "disposed") break;
        presenter->CloseView();
        Seconds(1);
    }
}

}  // namespace
}  // namespace NativeChatPresenterTesting
