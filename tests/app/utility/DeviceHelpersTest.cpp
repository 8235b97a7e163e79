/*
 * Exercises the helpers that stand between the app and the device: free storage, vibration,
 * settings, identity, date and time pickers, native messages, sharing and in-app review. Most
 * tests script a platform double, call the helper, then read back what the double recorded or what
 * was logged. Several doubles are process-wide instances, so tests reset them before use and again
 * at the end. Picker answers and native messages arrive on a later frame, which is why the clock
 * is advanced between a call and its checks.
 */
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/utility/device/AndroidUtil.h"
#include "app/utility/device/DeviceIdWrapper.h"
#include "app/utility/device/InAppReviewUtility.h"
#include "app/utility/device/KeyChainService.h"
#include "app/utility/device/NativeReceiver.h"
#include "app/utility/device/SocialShare.h"
#include "app/utility/device/StorageCapacity.h"
#include "app/utility/time/TimePicker.h"
#include "app/utility/time/TimeUtility.h"
#include "app/utility/device/Vibration.h"
#include "engine/core/DateTime.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Paths.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/DateTimePickerPlugin.h"
#include "engine/platform/InAppReview.h"
#include "engine/platform/NotificationSettings.h"
#include "engine/platform/ShareSheetPlugin.h"
#include "engine/platform/Vibrator.h"
#include "engine/rx/Disposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/NativeMessages.h"
#include "tests/support/LogCapture.h"

namespace Tamsine {
namespace {

using Engine::DateTime;
using Engine::Platform::ReviewErrorCode;

TEST(StorageCapacityTest, WholeMegabytesOfTheCacheFolder) {
    // Sizes round up to a whole kilobyte and then down to a whole megabyte. 1048575 bytes become
    // 1024 KB and count as 1, while 1047552 bytes are exactly 1023 KB and count as 0.
    struct Case {
        std::uint64_t bytes;
        double megabytes;
    } cases[] = {
        {2048ull * 4096, 8.0}, {1048576 - 1, 1.0}, {1048576 - 1024, 0.0}, {0, 0.0}, {1ull << 40, 1048576.0},
    };
    for (const auto& c : cases) EXPECT_EQ(StorageCapacity::MegabytesOf(c.bytes), c.megabytes) << c.bytes;

    Engine::ScopedPaths paths;
    struct statvfs info {};
    ASSERT_EQ(::statvfs(Engine::Paths::temporaryCachePath().c_str(), &info), 0);
    // Uses f_bavail, the blocks open to unprivileged processes, times the fragment size. Adding
    // 1023 before the integer division gives the same rounding as in the table above.
    const double expected =
        static_cast<double>((static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize + 1023) / 1048576);
    // Other processes share the disk: allow for what they write meanwhile.
    EXPECT_NEAR(StorageCapacity::GetFreeDiscSpaceMb(), expected, 256);
    EXPECT_EQ(StorageCapacity::GetFreeDiscSpaceMb(), std::floor(StorageCapacity::GetFreeDiscSpaceMb()));
}

TEST(VibrationTest, VibratesOnlyWhenAllowedAndPossible) {
    auto& vibrator = Engine::Platform::Vibrator::Instance();
    vibrator.Reset();
    vibrator.SetHasVibrator(true);
    // The switch is turned off while a vibrator is present, so the empty record can be due to the
    // switch alone.
    Vibration::SetIsPlay(false);
    Vibration::Do(VibrationType::Tap);
    EXPECT_TRUE(vibrator.Durations().empty()) << "the switch is off";
    Vibration::SetIsPlay(true);
    Vibration::Do(VibrationType::Tap);
    vibrator.SetHasVibrator(false);
    Vibration::Do(VibrationType::Tap);
    // Three calls were made but one duration is recorded: the first was stopped by the switch, the
    // third by the missing vibrator.
    EXPECT_EQ(vibrator.Durations(), (std::vector<std::int64_t>{16}));
    EXPECT_EQ(Vibration::iOSParam().at(VibrationType::Tap), 1519);
    vibrator.Reset();
}

TEST(AndroidUtilTest, ANotificationSettingsFailureIsLoggedNotRaised) {
    auto& settings = Engine::Platform::NotificationSettings::Instance();
    settings.Reset();
    Engine::Testing::LogCapture log;
    // This call succeeds and logs nothing, so the single error counted below belongs to the second
    // call.
    AndroidUtil::OpenSettings();
    settings.SetFailure("android.content.ActivityNotFoundException: no settings screen");
    EXPECT_NO_THROW(AndroidUtil::OpenSettings());
    // The failing call is recorded as well, which shows that it reached the platform before the
    // failure was caught.
    EXPECT_EQ(settings.OpenedFor(), (std::vector<std::string>{"com.plumetta.app", "com.plumetta.app"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "Failed to open settings: android.content.ActivityNotFoundException: no settings screen"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(AndroidUtil::IsAndroid());
    EXPECT_EQ(KeyChainService::GetValue("key"), "");
    settings.Reset();
}

TEST(DeviceIdWrapperTest, ReadsThePlatformIdentity) {
    Engine::ScopedPaths paths;
    Engine::SystemInfo::Reset();
    // The last argument replaces a value already in the environment, so the result does not depend
    // on the machine running the test.
    setenv("PLUMETTA_DEVICEID", "0123456789abcdef0123456789abcdef", 1);
    EXPECT_EQ(DeviceIdWrapper::DeviceUniqueIdentifier(), "0123456789abcdef0123456789abcdef");
    unsetenv("PLUMETTA_DEVICEID");
    // Without the variable the identifier comes from elsewhere; its value is not fixed here, but
    // its length of 32 characters is.
    EXPECT_EQ(DeviceIdWrapper::DeviceUniqueIdentifier().size(), 32u);
    Engine::SystemInfo::SetDeviceModel("SH-51C");
    Engine::SystemInfo::SetLanguageCode("ja");
    EXPECT_EQ(DeviceIdWrapper::GetDeviceName(), "SH-51C");
    EXPECT_EQ(LanguageUtils::GetDeviceLanguage(), "ja");
    EXPECT_EQ(LanguageUtils::GetIosDeviceLanguage(), "");
    Engine::SystemInfo::Reset();
}

// 2026-01-01 00:00:00 UTC: 09:00 at UTC+9, where the tests run.
class PickerTest : public testing::Test {
protected:
    void SetUp() override {
        TimeUtility::ResetAllForTesting();
        // The time of day is 00:12:34 UTC, so the current local time in these tests is 09:12:34.
        // The odd minutes and seconds make it visible whether a result kept them.
        TimeUtility::UpdateServerTime(TimeUtility::UtcDateTimeToServerTime(
            DateTime(2026, 1, 1, 0, 12, 34, Engine::DateTimeKind::Utc)));
        registration = picker->Register();
    }
    void TearDown() override {
        // A picker stream goes on delivering later answers to earlier subscribers, and the
        // handlers capture locals of the test body. Disposing here keeps them from being called
        // once those locals are gone.
        subscriptions.Dispose();
        TimeUtility::ResetAllForTesting();
    }

    Engine::TestClock clock;
    std::shared_ptr<Engine::Platform::DateTimePickerPlugin> picker =
        std::make_shared<Engine::Platform::DateTimePickerPlugin>();
    // Held by the fixture so that the plugin class stays registered for the test; one test
    // disposes of it early to see the call fail.
    Engine::Platform::AndroidClassRegistration registration;
    Engine::CompositeDisposable subscriptions;
};

TEST_F(PickerTest, ADateAnswerKeepsTheCurrentLocalTimeOfDay) {
    std::vector<DateTime> picked;
    std::vector<std::string> errors;
    // Subscribes to a stream, collecting its values in `picked` and the type names of its errors
    // in `errors`. The error arrives as an exception_ptr, which has to be rethrown to be looked
    // at.
    auto record = [&](const Engine::Rx::Observable<DateTime>& stream) {
        stream.Subscribe([&](const DateTime& d) { picked.push_back(d); },
                         [&](std::exception_ptr e) {
                             try {
                                 std::rethrow_exception(e);
                             } catch (const std::exception& error) {
                                 errors.push_back(Engine::ExceptionTypeName(error));
                             }
                         })
            .AddTo(subscriptions);
    };
    // The answer is queued before the request that uses it, and reaches the stream when the clock
    // advances.
    picker->QueueAnswer("DatePick", "2024/5/3");
    record(TimePicker::DatePick(2024, 1, 1));
    clock.Advance();
    ASSERT_EQ(picked.size(), 1u);
    // The date comes from the answer and the time from the current local time of day, 09:12:34.
    EXPECT_EQ(picked[0], DateTime(2024, 5, 3, 9, 12, 34));

    // A later answer reaches the earlier subscriber too; two pieces give the smallest value.
    picker->QueueAnswer("DatePick", "2024/5");
    record(TimePicker::DatePick(2024, 1, 1));
    clock.Advance();
    // One value from the first answer plus one for each of the two open subscriptions makes three.
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[1], DateTime::MinValue);
    EXPECT_EQ(picked[2], DateTime::MinValue);

    // Pieces that are no numbers fail the streams.
    picker->QueueAnswer("DatePick", "a/b/c");
    record(TimePicker::DatePick(2024, 1, 1));
    clock.Advance();
    // Three subscriptions are open by now and each receives the one failure.
    EXPECT_EQ(errors, (std::vector<std::string>{"FormatException", "FormatException", "FormatException"}));
    EXPECT_EQ(picker->Requests().size(), 3u);
    // Receiver and callback name the object and method the platform answers to, so they have to
    // match what NativeReceiver listens for.
    EXPECT_EQ(picker->Requests()[0].receiver, "NativeReceiver");
    EXPECT_EQ(picker->Requests()[0].callback, "OnDatePick");
}

TEST_F(PickerTest, ATimeAnswerIsTodayAtThatTime) {
    std::vector<DateTime> picked;
    // No answer is queued for this request, and the result is the requested time itself, 10:00.
    TimePicker::TimePick(10, 0).Subscribe([&](const DateTime& d) { picked.push_back(d); }).AddTo(subscriptions);
    picker->QueueAnswer("TimePick", " 7:05");
    picker->QueueAnswer("TimePick", "7");
    // These two requests use up the queued answers. They subscribe without a handler; the first
    // subscription records the results, since it hears later answers too.
    TimePicker::TimePick(7, 5).Subscribe().AddTo(subscriptions);
    TimePicker::TimePick(7, 5).Subscribe().AddTo(subscriptions);
    // A date answer is not for the time streams.
    Engine::NativeMessages::Send("NativeReceiver", "OnDatePick", "2024/5/3");
    clock.Advance();
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[0], DateTime(2026, 1, 1, 10, 0, 0));
    // The leading space in " 7:05" is accepted and the seconds are 0, unlike a date answer, which
    // keeps the current ones. A single piece such as "7" gives the smallest value.
    EXPECT_EQ(picked[1], DateTime(2026, 1, 1, 7, 5, 0));
    EXPECT_EQ(picked[2], DateTime::MinValue);
}

TEST_F(PickerTest, AFailingPluginCallIsRaised) {
    picker->SetFailure("java.lang.IllegalStateException: no activity");
    // The failure leaves the call itself as an exception; no stream is returned that could carry
    // it.
    EXPECT_THROW(TimePicker::DatePick(2024, 1, 1), Engine::Platform::AndroidJavaException);
    // With the class no longer registered, the call raises the same exception type as a failing
    // plugin.
    registration.Dispose();
    EXPECT_THROW(TimePicker::TimePick(1, 1), Engine::Platform::AndroidJavaException);
}

TEST(NativeReceiverTest, OneReceiverIsMadeAndKeptAcrossSceneLoads) {
    Engine::TestClock clock;
    Engine::SceneManager::RegisterScene("Next", [] { Engine::GameObject::Create("Other"); });
    NativeReceiver::Initialize();
    // The second call has to find the first receiver; a duplicate component would show in the
    // count below.
    NativeReceiver::Initialize();
    Engine::GameObject* receiver = Engine::GameObject::Find("NativeReceiver");
    ASSERT_NE(receiver, nullptr);
    ASSERT_NE(receiver->GetComponent<NativeReceiver>(), nullptr);
    Engine::SceneManager::LoadScene("Next");
    clock.Advance();
    // The pointer is compared, so a receiver destroyed with the old scene and made again would not
    // pass for the kept one.
    EXPECT_EQ(Engine::GameObject::Find("NativeReceiver"), receiver);
    EXPECT_EQ(receiver->GetComponents<NativeReceiver>().size(), 1u);
    // The scene registry outlives the test, so the entry is taken out again.
    Engine::SceneManager::UnregisterScene("Next");
}

TEST(NativeReceiverTest, AnObjectOfTheNameGetsTheReceiverAdded) {
    Engine::TestClock clock;
    // The object exists before Initialize, which must add the component to it.
    Engine::GameObject* existing = Engine::GameObject::Create("NativeReceiver");
    NativeReceiver::Initialize();
    EXPECT_NE(existing->GetComponent<NativeReceiver>(), nullptr);
    std::vector<std::pair<std::string, std::string>> heard;
    auto subscription = NativeReceiver::ReceiveObservable().Subscribe(
        [&](const std::pair<std::string, std::string>& message) { heard.push_back(message); });
    // Messages are addressed by object name; subscribers receive the method name and the argument
    // as a pair, once a frame has run.
    Engine::NativeMessages::Send("NativeReceiver", "OnTimePick", "12:00");
    clock.Advance();
    subscription.Dispose();
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"OnTimePick", "12:00"}}));
}

TEST(SocialShareTest, SharesThroughThePluginsAndRaisesTheirFailure) {
    auto sheet = std::make_shared<Engine::Platform::ShareSheetPlugin>();
    auto registrations = sheet->Register();
    SocialShare::ShareText("title", "message");
    SocialShare::ShareImage("title", "message", "/cache/post.png");
    SocialShare::ShareTextUrl("https://x", "m");
    // Set after three successful shares. The failing fourth raises and leaves no record, so the
    // count stays at three.
    sheet->SetFailure("android.content.ActivityNotFoundException");
    EXPECT_THROW(SocialShare::ShareText("t", "m"), Engine::Platform::AndroidJavaException);
    ASSERT_EQ(sheet->Shares().size(), 3u);
    EXPECT_EQ(sheet->Shares()[1].picturePath, "/cache/post.png");
}

TEST(InAppReviewUtilityTest, OutcomesOtherThanNoErrorAreLogged) {
    Engine::TestClock clock;
    auto& review = Engine::Platform::InAppReview::Instance();
    // A failed request ends the flow before the launch, so its journal has one entry. A failed
    // launch leaves both. A null `logged` means that no error may be logged.
    struct Case {
        ReviewErrorCode request;
        ReviewErrorCode launch;
        std::vector<std::string> journal;
        const char* logged;
    } cases[] = {
        {ReviewErrorCode::NoError, ReviewErrorCode::NoError, {"RequestReviewFlow", "LaunchReviewFlow"}, nullptr},
        {ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, {"RequestReviewFlow"},
         "requestFlowOperationError:PlayStoreNotFound"},
        {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow, {"RequestReviewFlow", "LaunchReviewFlow"},
         "launchFlowOperationError:ErrorLaunchingFlow"},
    };
    for (const auto& c : cases) {
        review.Reset();
        review.SetRequestOutcome(c.request);
        review.SetLaunchOutcome(c.launch);
        // Made anew for each case, so the error count covers this case alone.
        Engine::Testing::LogCapture log;
        auto task = App::Scripts::Utility::InAppReviewUtility::RequestReview();
        // The review runs over several frames, so it cannot be finished straight after the call.
        EXPECT_FALSE(task.IsCompleted());
        clock.AdvanceFrames(3);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(review.Journal(), c.journal);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged));
            EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
        } else {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);
        }
    }
    review.Reset();
}

}  // namespace
}  // namespace Tamsine
