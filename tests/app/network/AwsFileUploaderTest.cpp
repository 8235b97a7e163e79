/*
 * Runs the uploader against a local server that hands out upload slots by RPC and takes the files
 * by HTTP. An upload first asks for its slots, then PUTs the bytes to /put/N and answers with the
 * display address /file/N; where either stage fails for good, the answer is an empty optional. The
 * tests script the slot answer or the PUT, then read the server's request log, the uploader's
 * count of running PUTs and the recorded fade calls. Timeouts follow a clock the tests move by
 * hand, with frames pumped in between so that replies can arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "app/network/AwsFileUploader.h"
#include "engine/tasks/CancellationToken.h"
#include "localserver/HttpServer.h"
#include "localserver/UploadServiceHandler.h"

namespace AwsFileUploaderTesting {

using namespace NetworkTesting;
using Tamsine::AwsFileUploader;
using FileData = AwsFileUploader::FileData;
using ContentType = AwsFileUploader::ContentType;

// Owns the uploader under test, which refers to the handler's network and so must never outlive
// it.
class AwsFileUploaderTest : public NetworkSessionTest {
protected:
    // A session on the local server whose core holds a valid access token, and an uploader over it.
    AwsFileUploader& MakeUploader(bool withLoadingScope = true) {
        auto& network = MakeHandler();
        // The session has to exist first, as the token is put on the client entity that comes with
        // it.
        network.CreateSession(Record(0));
        const auto issued = server->tokens().IssueToken("uploader-user");
        network.GetClientEntity()->UpdateToken(issued.token,
                                               LocalServer::ManualServerClock::DefaultUnixMilliseconds + 3600000,
                                               [] { return Engine::Tasks::FromResult(true); });
        // Left empty, the factory gives the uploader no loading scope of its own, and the core's
        // indicator is the one that remains.
        AwsFileUploader::LoadingScopeFactory scope;
        if (withLoadingScope) scope = [this] { return fade.LoadingScope(); };
        uploader = std::make_unique<AwsFileUploader>(network, scope);
        return *uploader;
    }

    // Runs frames until the task completes (each frame also drains network replies).
    template <class T>
    T Finish(const Engine::Task<T>& task) {
        // The limit on rounds makes a stuck upload fail its test instead of hanging the run. The
        // task is taken by const reference, so a call's result can be passed in directly.
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            clock.Advance();
            clock.PumpUntil([&] { return task.IsCompleted(); }, 0.01);
        }
        EXPECT_TRUE(task.IsCompleted()) << "the upload did not end";
        return task.Result();
    }

    // The same loop for a condition on the server or the uploader. done is asked again after the
    // loop, so it must be free of side effects.
    void AdvanceRealUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            clock.Advance();
            clock.PumpUntil(done, 0.01);
        }
        EXPECT_TRUE(done());
    }

    LocalServer::HttpServer& http() { return server->http(); }
    std::string Base() const { return server->httpBaseUrl(); }

    // The uploader goes first, because the base TearDown works on the network and server beneath
    // it.
    void TearDown() override {
        uploader.reset();
        NetworkSessionTest::TearDown();
    }

    std::unique_ptr<AwsFileUploader> uploader;
};

// type picks the upload method to call, useCache goes to it unchanged, and contentType is the
// header the PUT must then carry.
struct SingleCase {
    std::string name;
    ContentType type;
    bool useCache;
    std::string contentType;
};

class AwsFileUploaderSingleTest : public AwsFileUploaderTest, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(AwsFileUploaderSingleTest, PutsExactlyTheBytesWithTheHeadersOfItsKind) {
    const auto& c = GetParam();
    auto& up = MakeUploader();
    // The explicit length keeps the embedded zero byte: 8 bytes up to \xff and 8 for " payload"
    // make 16. Built from the bare literal, the string would stop after "PNG".
    const std::string bytes("\x89PNG\0\r\n\xff payload", 16);
    Engine::Task<std::optional<std::string>> task;
    if (c.type == ContentType::Png) task = up.UploadPngAsync(bytes, pb::USER_THUMB, c.useCache);
    if (c.type == ContentType::Jpeg) task = up.UploadJpegAsync(bytes, pb::USER_THUMB, c.useCache);
    if (c.type == ContentType::Wav) task = up.UploadWavAsync(bytes, pb::VOICE_CHAT, c.useCache);
    const auto address = Finish(task);
    ASSERT_TRUE(address);
    // A fresh server numbers its slots from 0, and the PUT path and the display path share that
    // number.
    EXPECT_EQ(*address, Base() + "/file/0");

    const auto stored = http().Upload("/put/0");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->method, "PUT");
    EXPECT_EQ(stored->body, bytes);
    const auto requests = http().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& put = requests[0];
    EXPECT_EQ(put.Header("Content-Type"), c.contentType);
    // With an Expect header a client may hold the body back until the server says to continue;
    // here it goes out at once.
    EXPECT_FALSE(put.Header("Expect"));
    if (c.useCache) {
        EXPECT_EQ(put.Header("Metadata-Directive"), "REPLACE");
        // 604800 seconds are seven days of 86,400.
        EXPECT_EQ(put.Header("Cache-Control"), "max-age=604800");
    } else {
        EXPECT_FALSE(put.Header("Metadata-Directive"));
        EXPECT_FALSE(put.Header("Cache-Control"));
    }
    const auto& slots = script().CallsOf("/pb.UploadService/GetPresignedURL");
    ASSERT_EQ(slots.size(), 1u);
    // Every indicator opened for the upload has been closed again by the time its task ends.
    EXPECT_EQ(fade.LoadingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AwsFileUploaderSingleTest,
                         ::testing::Values(SingleCase{"PngCached", ContentType::Png, true, "image/png"},
                                           SingleCase{"JpegCached", ContentType::Jpeg, true, "image/jpeg"},
                                           SingleCase{"JpegUncached", ContentType::Jpeg, false, "image/jpeg"},
                                           SingleCase{"WavCached", ContentType::Wav, true, "audio/wav"},
                                           SingleCase{"WavUncached", ContentType::Wav, false, "audio/wav"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AwsFileUploaderTest, TheFirstAttemptEndsAfterSixtySecondsAndTheSecondAfterOneHundredTwenty) {
    auto& up = MakeUploader();
    LocalServer::FailureScript stall;
    // Far longer than both timeouts, and with no times set it holds the second attempt as well as
    // the first.
    stall.delaySeconds = 100000;
    http().ScriptFailure("/put/0", stall);
    auto task = up.UploadJpegAsync("bytes", pb::AVATAR_THUMB, true);
    AdvanceRealUntil([&] { return http().RequestCount("/put/0") == 1; });
    // 59 seconds leave the first attempt running; the one added below reaches 60 and sets off the
    // second PUT to the same slot.
    clock.AdvanceRealTime(59);
    clock.Advance();
    // The predicate is never true, so this waits its full span and gives a PUT sent too early the
    // chance to show up in the count.
    clock.PumpUntil([] { return false; }, 0.1);
    EXPECT_EQ(http().RequestCount("/put/0"), 1u);
    clock.AdvanceRealTime(1);
    AdvanceRealUntil([&] { return http().RequestCount("/put/0") == 2; });
    // The second attempt is timed from its own start: 118 seconds leave it pending, and two more
    // make 120. The upload then ends empty, without a third PUT.
    clock.AdvanceRealTime(118);
    clock.Advance();
    clock.PumpUntil([] { return false; }, 0.1);
    EXPECT_FALSE(task.IsCompleted()) << "the second attempt waits twice as long";
    clock.AdvanceRealTime(2);
    EXPECT_EQ(Finish(task), std::nullopt);
    EXPECT_EQ(http().RequestCount("/put/0"), 2u) << "two attempts only";
    EXPECT_EQ(up.UploadingCount(), 0);
}

TEST_F(AwsFileUploaderTest, ASecondAttemptThatSucceedsGivesTheAddress) {
    auto& up = MakeUploader();
    LocalServer::FailureScript refuse;
    refuse.status = 503;
    // Refuses one PUT and lets the next through. The retry goes to the same slot, so /put/0 is
    // counted twice and the address is still /file/0.
    refuse.times = 1;
    http().ScriptFailure("/put/0", refuse);
    EXPECT_EQ(Finish(up.UploadJpegAsync("bytes", pb::AVATAR_THUMB, true)), Base() + "/file/0");
    EXPECT_EQ(http().RequestCount("/put/0"), 2u);
}

TEST_F(AwsFileUploaderTest, TwoPutsRunAtOnceAndFilesGetTheirTypesSlotsInOrder) {
    auto& up = MakeUploader();
    // Slots: POST_THUMB 0 and 1, AVATAR_THUMB 2. The files go to /put/0, /put/2, then /put/1.
    LocalServer::FailureScript shortHold;
    // /put/0 is let go after 1.5 seconds and frees its place for the third file. /put/2 is held
    // beyond its 60-second timeout, so it needs a second attempt.
    shortHold.delaySeconds = 1.5;
    shortHold.times = 1;
    LocalServer::FailureScript longHold;
    longHold.delaySeconds = 100000;
    longHold.times = 1;
    http().ScriptFailure("/put/0", shortHold);
    http().ScriptFailure("/put/2", longHold);
    std::vector<FileData> files{FileData(pb::POST_THUMB, ContentType::Jpeg, "post-a"),
                                FileData(pb::AVATAR_THUMB, ContentType::Jpeg, "avatar"),
                                FileData(pb::POST_THUMB, ContentType::Jpeg, "post-b")};
    auto task = up.UploadFilesAsync(files, true);
    AdvanceRealUntil([&] { return http().RequestCount("/put/0") == 1 && http().RequestCount("/put/2") == 1; });
    clock.AdvanceFrames(5);
    // The count covers PUTs in flight. The third file has its slot already but is not counted
    // while it waits.
    EXPECT_EQ(up.UploadingCount(), 2);
    EXPECT_EQ(http().RequestCount("/put/1"), 0u) << "the third waits for a place";
    // Comes true once the short hold on /put/0 ends, while /put/2 still occupies the other place.
    AdvanceRealUntil([&] { return http().RequestCount("/put/1") == 1; });
    // The held one times out and its second attempt goes through.
    clock.AdvanceRealTime(60);
    const auto groups = Finish(task);
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 2u);
    // Groups stand in the order their types first appear among the files, and addresses within a
    // group follow file order, not the order in which the PUTs ended: the avatar finishes last
    // here.
    EXPECT_EQ((*groups)[0].first, pb::POST_THUMB);
    EXPECT_EQ((*groups)[0].second, (std::vector<std::string>{Base() + "/file/0", Base() + "/file/1"}));
    EXPECT_EQ((*groups)[1].first, pb::AVATAR_THUMB);
    EXPECT_EQ((*groups)[1].second, (std::vector<std::string>{Base() + "/file/2"}));
    EXPECT_EQ(http().Upload("/put/0")->body, "post-a");
    EXPECT_EQ(http().Upload("/put/1")->body, "post-b");
    EXPECT_EQ(http().Upload("/put/2")->body, "avatar");

    // One call asks for both types, with the two POST_THUMB files merged into a single entry of
    // count 2.
    const auto calls = script().CallsOf("/pb.UploadService/GetMultipleUploadTypePresignedURLList");
    ASSERT_EQ(calls.size(), 1u);
    // The log keeps requests of different kinds behind one base pointer, so the cast doubles as a
    // check that this is the expected message.
    const auto* request = dynamic_cast<const pb::GetMultipleUploadTypePresignedURLListRequest*>(calls[0].request.get());
    ASSERT_TRUE(request);
    ASSERT_EQ(request->presigned_url_request_list_size(), 2);
    EXPECT_EQ(request->presigned_url_request_list(0).upload_type(), pb::POST_THUMB);
    EXPECT_EQ(request->presigned_url_request_list(0).count(), 2);
    EXPECT_EQ(request->presigned_url_request_list(1).upload_type(), pb::AVATAR_THUMB);
    EXPECT_EQ(request->presigned_url_request_list(1).count(), 1);
}

// A server whose slot answer is not what was asked for.
struct OddAnswerCase {
    std::string name;
    // As the cases below use it: the first number withholds slots, the second adds surplus ones,
    // and the flag leaves out the presigned address.
    LocalServer::UploadAnswerEdit edit;
    std::vector<pb::UploadType> files;
    // Display paths per group, or nothing for no result.
    std::optional<std::vector<std::pair<pb::UploadType, std::vector<std::string>>>> groups;
};

class AwsFileUploaderOddAnswerTest : public AwsFileUploaderTest, public ::testing::WithParamInterface<OddAnswerCase> {};

TEST_P(AwsFileUploaderOddAnswerTest, SeveralFilesUseOnlySlotsOfTheirTypeAndPutNothingWhenOneIsMissing) {
    const auto& c = GetParam();
    auto& up = MakeUploader();
    // The edit applies to the next slot answer, so it is set before the upload that is to receive
    // it.
    server->uploadSlots().EditNextAnswer(c.edit);
    std::vector<FileData> files;
    for (auto type : c.files) files.emplace_back(type, ContentType::Jpeg, "file");
    const auto groups = Finish(up.UploadFilesAsync(files, true));
    if (!c.groups) {
        EXPECT_EQ(groups, std::nullopt);
        // Slots are matched to the files before any PUT begins. With one slot short, three files
        // find two slots, and the two that could go are held back too.
        EXPECT_EQ(http().Requests().size(), 0u) << "no PUT is started";
        return;
    }
    ASSERT_TRUE(groups);
    std::vector<std::pair<pb::UploadType, std::vector<std::string>>> expected = *c.groups;
    // The cases are built before a server runs and hold bare paths, so the base address is added
    // here.
    for (auto& [type, addresses] : expected)
        for (auto& address : addresses) address = Base() + address;
    EXPECT_EQ(*groups, expected);
    // Surplus slots stay unused: two files make two PUTs, however many slots came.
    EXPECT_EQ(http().Requests().size(), files.size());
}

// The expected paths in MoreSlotsThanAsked show that surplus slots do not shift the numbering: the
// post still gets /file/0 and the avatar /file/1.
INSTANTIATE_TEST_SUITE_P(
    Answers, AwsFileUploaderOddAnswerTest,
    ::testing::Values(
        OddAnswerCase{"OneSlotShort", {1, 0, false}, {pb::POST_THUMB, pb::AVATAR_THUMB, pb::AVATAR_THUMB}, std::nullopt},
        OddAnswerCase{"MoreSlotsThanAsked",
                      {0, 2, false},
                      {pb::POST_THUMB, pb::AVATAR_THUMB},
                      {{{pb::POST_THUMB, {"/file/0"}}, {pb::AVATAR_THUMB, {"/file/1"}}}}},
        OddAnswerCase{"NoPresignedAddress", {0, 0, true}, {pb::POST_THUMB}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(AwsFileUploaderTest, ASingleSlotWithoutAPresignedAddressOrNoSlotAtAllGivesNothingWithoutAPut) {
    auto& up = MakeUploader();
    server->uploadSlots().EditNextAnswer({0, 0, true});
    EXPECT_EQ(Finish(up.UploadJpegAsync("x", pb::USER_THUMB, true)), std::nullopt);
    server->uploadSlots().EditNextAnswer({1, 0, false});
    EXPECT_EQ(Finish(up.UploadJpegAsync("x", pb::USER_THUMB, true)), std::nullopt);
    // One request per upload: an unusable answer ends the upload and is not asked for again.
    EXPECT_EQ(script().CallsOf("/pb.UploadService/GetPresignedURL").size(), 2u);
    EXPECT_EQ(http().Requests().size(), 0u);
    // Slots that were withheld or lacked their address have still used up numbers 0 and 1, so the
    // next normal answer is 2.
    EXPECT_EQ(Finish(up.UploadJpegAsync("x", pb::USER_THUMB, true)), Base() + "/file/2") << "the next answer is normal";
}

TEST_F(AwsFileUploaderTest, ACancellationWhileWaitingForAPlaceGivesNothingAndCountsNothing) {
    auto& up = MakeUploader();
    LocalServer::FailureScript hold;
    hold.delaySeconds = 100000;
    // Both PUTs are held for the whole test, so the two places stay taken and the third upload
    // cannot start its own.
    http().ScriptFailure("/put/0", hold);
    http().ScriptFailure("/put/1", hold);
    // Three kinds: the core refuses a second identical slot request while the first is pending.
    auto first = up.UploadJpegAsync("a", pb::AVATAR_THUMB, true);
    auto second = up.UploadJpegAsync("b", pb::USER_THUMB, true);
    AdvanceRealUntil([&] { return up.UploadingCount() == 2; });
    Engine::CancellationTokenSource cancel;
    // Taken after the first two uploads have their slots, so that the "close" awaited below
    // belongs to the third.
    const auto before = fade.calls.size();
    auto third = up.UploadWavAsync("c", pb::VOICE_CHAT, true, cancel.Token());
    // The core closes its indicator once the third slot has come: the PUT is now waiting.
    AdvanceRealUntil([&] { return fade.calls.size() > before && fade.calls.back() == "close"; });
    clock.AdvanceFrames(5);
    EXPECT_FALSE(third.IsCompleted());
    // Cancelling reaches the waiting upload alone: it ends empty, the two running PUTs still
    // count, and /put/2, whose slot was already given out, is never used.
    cancel.Cancel();
    EXPECT_EQ(Finish(third), std::nullopt);
    EXPECT_EQ(up.UploadingCount(), 2);
    EXPECT_EQ(http().RequestCount("/put/2"), 0u);
}

TEST_F(AwsFileUploaderTest, DestroyingTheUploaderEndsItsPutsInFlightAndWaitingOnes) {
    auto& up = MakeUploader(false);
    LocalServer::FailureScript hold;
    hold.delaySeconds = 100000;
    http().ScriptFailure("/put/0", hold);
    http().ScriptFailure("/put/1", hold);
    auto first = up.UploadJpegAsync("a", pb::AVATAR_THUMB, true);
    auto second = up.UploadJpegAsync("b", pb::USER_THUMB, true);
    AdvanceRealUntil([&] { return up.UploadingCount() == 2; });
    // Goes through the call for several files, so its slot request differs from those of the two
    // uploads before it.
    auto waiting = up.UploadFilesAsync({FileData(pb::POST_THUMB, ContentType::Jpeg, "c")}, true);
    // The server has logged the request at this point; the five frames after it let the reply
    // reach the uploader, so the file is waiting for a place when the uploader goes.
    AdvanceRealUntil([&] { return script().CallsOf("/pb.UploadService/GetMultipleUploadTypePresignedURLList").size() == 1; });
    clock.AdvanceFrames(5);
    // The tasks outlive the uploader and must still complete, empty, whether their PUT was running
    // or had yet to begin. Someone awaiting them would otherwise never continue.
    uploader.reset();
    EXPECT_EQ(Finish(first), std::nullopt);
    EXPECT_EQ(Finish(second), std::nullopt);
    EXPECT_EQ(Finish(waiting), std::nullopt);
    EXPECT_EQ(http().RequestCount("/put/2"), 0u);
}

TEST_F(AwsFileUploaderTest, InsideANotDisplayLoadingScopeTheSlotRequestShowsNoIndicator) {
    auto& up = MakeUploader();
    {
        const auto outer = up.NotDisplayLoadingScope();
        // A second scope sets the same flag again. Disposing either one clears it, as the inner
        // one shows below while the outer is still open.
        const auto inner = up.NotDisplayLoadingScope();
        EXPECT_TRUE(up.IsNotDisplayLoading());
        fade.calls.clear();
        EXPECT_TRUE(Finish(up.UploadJpegAsync("quiet", pb::USER_THUMB, true)));
        // One pair of calls means one indicator: the core's is suppressed, and the uploader's own
        // scope is not affected by the flag.
        EXPECT_EQ(fade.calls, (std::vector<std::string>{"open", "close"})) << "the uploader's own scope closes at once";
        inner.Dispose();
        EXPECT_FALSE(up.IsNotDisplayLoading()) << "a flag, not a count";
        outer.Dispose();
    }
    fade.calls.clear();
    auto shown = up.UploadJpegAsync("shown", pb::USER_THUMB, true);
    // Read before any frame has run, so both indicators must be opened within the call itself.
    EXPECT_EQ(fade.LoadingCount(), 2) << "the uploader's scope and the core's indicator";
    EXPECT_TRUE(Finish(shown));
    EXPECT_EQ(fade.LoadingCount(), 0);
}

TEST_F(AwsFileUploaderTest, SeveralFilesShowTheCoresIndicatorEvenInsideANotDisplayLoadingScope) {
    auto& up = MakeUploader();
    // The flag is set but has no effect on the call for several files, in contrast to the single
    // upload above.
    const auto quiet = up.NotDisplayLoadingScope();
    fade.calls.clear();
    auto task = up.UploadFilesAsync({FileData(pb::POST_THUMB, ContentType::Jpeg, "x")}, true);
    EXPECT_EQ(fade.LoadingCount(), 1) << "the core's indicator, and no scope of the uploader's own";
    EXPECT_TRUE(Finish(task));
    EXPECT_EQ(fade.calls, (std::vector<std::string>{"open", "close"}));
}

TEST_F(AwsFileUploaderTest, ARefusedOrUnauthenticatedSlotRequestGivesNothingWithoutAPut) {
    auto& up = MakeUploader();
    // Replaces the valid token with one the server never issued. The callback answers false, so
    // the slot request fails and no PUT follows.
    handler->GetClientEntity()->UpdateToken("not-issued", LocalServer::ManualServerClock::DefaultUnixMilliseconds + 3600000,
                                             [] { return Engine::Tasks::FromResult(false); });
    EXPECT_EQ(Finish(up.UploadJpegAsync("x", pb::USER_THUMB, true)), std::nullopt);
    EXPECT_EQ(http().Requests().size(), 0u);
}

TEST_F(AwsFileUploaderTest, WithoutASessionEveryUploadGivesNothing) {
    // CreateSession() is left out on purpose, and a local uploader is used because MakeUploader()
    // would open a session.
    auto& network = MakeHandler();
    AwsFileUploader up(network, {});
    EXPECT_EQ(Finish(up.UploadWavAsync("x", pb::VOICE_CHAT, true)), std::nullopt);
    EXPECT_EQ(Finish(up.UploadFilesAsync({FileData(pb::POST_THUMB, ContentType::Jpeg, "x")}, true)), std::nullopt);
    // Both uploads end before asking for a slot, so the server sees no call at all.
    EXPECT_EQ(script().CallCount(), 0u);
}

// A server that hands out addresses in the clear to a host that is not ours.
class AwsFileUploaderRefusedTest : public AwsFileUploaderTest {
protected:
    // Replaces the base SetUp instead of extending it, so the platform, the clock and a started
    // server are provided here. presignBase is part of the options and has to be set before the
    // server is constructed.
    void SetUp() override {
        Engine::SystemInfo::SetPlatform(Engine::RuntimePlatform::Android);
        LocalServer::ServerOptions options;
        options.clock = std::make_shared<LocalServer::ManualServerClock>();
        options.presignBase = "http://198.51.100.7:9";
        server = std::make_unique<LocalServer::Server>(options);
        server->Start();
    }
};

TEST_F(AwsFileUploaderRefusedTest, AnAddressInTheClearToAnotherHostIsNeverPut) {
    auto& up = MakeUploader();
    // The slot request succeeds, but its upload address is plain HTTP to a foreign host. Single
    // and several-file uploads take different calls, so both are tried.
    EXPECT_EQ(Finish(up.UploadJpegAsync("secret", pb::USER_THUMB, true)), std::nullopt);
    EXPECT_EQ(Finish(up.UploadFilesAsync({FileData(pb::POST_THUMB, ContentType::Jpeg, "secret")}, true)),
              std::nullopt);
    // A refused address must not leave a place taken, or later uploads would wait for it.
    EXPECT_EQ(up.UploadingCount(), 0);
}

}  // namespace AwsFileUploaderTesting
