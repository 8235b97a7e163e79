#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TestClock.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/platform/Browser.h"
#include "engine/platform/DateTimePickerPlugin.h"
#include "engine/platform/DeviceIdentity.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/ShareSheetPlugin.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/MessageReceiver.h"
#include "tests/support/LogCapture.h"

namespace Engine::Platform::StandInsTests {
namespace {

// Both handlers write into one vector with a prefix for their kind, so a single comparison covers
// the text, the handler reached and the order between dates and times.
class Receiver : public MonoBehaviour, public MessageReceiver {
public:
    Receiver() {
        RegisterMessageHandler("OnDatePick", [this](const std::string& text) { heard.push_back("date " + text); });
        RegisterMessageHandler("OnTimePick", [this](const std::string& text) { heard.push_back("time " + text); });
    }
    std::vector<std::string> heard;
};

// A setting for the length of a test, through its environment variable.
struct ScopedSetting {
    // The full variable name is kept because the destructor has to unset the same one.
    ScopedSetting(const char* name, const char* value) : variable(Settings::EnvironmentName(name)) {
        // The last argument makes setenv replace a value that is already there.
        setenv(variable.c_str(), value, 1);
    }
    // The variable is removed, not put back to an earlier value, so nesting two scopes for the
    // same name would end both with the inner one.
    ~ScopedSetting() { unsetenv(variable.c_str()); }
    std::string variable;
};

TEST(DateTimePickerPluginTest, AnswersEachRequestThroughANativeMessage) {
    TestClock clock;
    auto picker = std::make_shared<DateTimePickerPlugin>();
    auto registration = picker->Register();
    auto* receiver = GameObject::Create("NativeReceiver")->AddComponent<Receiver>();
    AndroidJavaClass pickerClass(DateTimePickerPlugin::ClassName);

    // Answers are queued by method name and used up in order: the first DatePick gets 2024/12/31,
    // the second gets nullopt, which sends no message at all.
    picker->QueueAnswer("DatePick", "2024/12/31");
    picker->QueueAnswer("DatePick", std::nullopt);
    pickerClass.CallStatic("DatePick", 2024, 5, 3, "NativeReceiver", "OnDatePick");
    pickerClass.CallStatic("DatePick", 2024, 5, 3, "NativeReceiver", "OnDatePick");
    // Nothing queued: the preset as confirmed.
    pickerClass.CallStatic("DatePick", 2024, 5, 3, "NativeReceiver", "OnDatePick");
    pickerClass.CallStatic("TimePick", 9, 5, "NativeReceiver", "OnTimePick");
    // The answers are not sent from inside CallStatic; they wait for the clock to advance.
    EXPECT_TRUE(receiver->heard.empty());
    clock.Advance();
    // Four requests give three messages, as the nullopt one stays silent. A preset is written
    // without padding: 5 and 3 become 5/3, and 9 and 5 become 9:5.
    EXPECT_EQ(receiver->heard, (std::vector<std::string>{"date 2024/12/31", "date 2024/5/3", "time 9:5"}));
    // The record also holds the request that sent nothing; it is entry 1, the one without an
    // answer.
    ASSERT_EQ(picker->Requests().size(), 4u);
    EXPECT_EQ(picker->Requests()[0].preset, (std::vector<int>{2024, 5, 3}));
    EXPECT_FALSE(picker->Requests()[1].answer);
    EXPECT_EQ(picker->Requests()[3].callback, "OnTimePick");

    {
        // With the queue empty, the setting takes the place of the preset 9:5. The block ends
        // before the clock advances, so the answer has to be settled during the call.
        ScopedSetting answer("TimePickAnswer", "23:59");
        pickerClass.CallStatic("TimePick", 9, 5, "NativeReceiver", "OnTimePick");
    }
    clock.Advance();
    EXPECT_EQ(receiver->heard.back(), "time 23:59");

    picker->SetFailure("java.lang.RuntimeException: no picker");
    EXPECT_THROW(pickerClass.CallStatic("TimePick", 9, 5, "NativeReceiver", "OnTimePick"), AndroidJavaException);
    // The scripted failure is cleared first, so that the throws below can only come from the calls
    // themselves: a string in place of a number, missing arguments and an unknown method name.
    picker->SetFailure(std::nullopt);
    EXPECT_THROW(pickerClass.CallStatic("TimePick", 9, "5", "NativeReceiver", "OnTimePick"), AndroidJavaException);
    EXPECT_THROW(pickerClass.CallStatic("DatePick", 1, 2), AndroidJavaException);
    EXPECT_THROW(pickerClass.CallStatic("Pick"), AndroidJavaException);
}

TEST(ShareSheetPluginTest, NotesSharesAndRaisesAScriptedFailure) {
    auto sheet = std::make_shared<ShareSheetPlugin>();
    auto registrations = sheet->Register();
    AndroidJavaClass text(ShareSheetPlugin::TextClassName);
    AndroidJavaClass image(ShareSheetPlugin::ImageClassName);
    text.CallStatic("ShareText", "title", "hello");
    image.CallStatic("ShareImage", "title", "look", "/tmp/picture.png");
    {
        ScopedSetting failure("ShareFailure", "android.content.ActivityNotFoundException");
        EXPECT_THROW(text.CallStatic("ShareText", "t", "m"), AndroidJavaException);
    }
    // A missing picture path and a number in place of the message both throw, outside the block
    // that scripts a failure.
    EXPECT_THROW(image.CallStatic("ShareImage", "t", "m"), AndroidJavaException);
    EXPECT_THROW(text.CallStatic("ShareText", "t", 3), AndroidJavaException);
    // Five calls leave three entries: the two that worked and the scripted failure, marked as
    // failed. The two malformed calls are not noted.
    ASSERT_EQ(sheet->Shares().size(), 3u);
    EXPECT_EQ(sheet->Shares()[0].message, "hello");
    EXPECT_FALSE(sheet->Shares()[0].picturePath);
    EXPECT_EQ(sheet->Shares()[1].picturePath, "/tmp/picture.png");
    EXPECT_TRUE(sheet->Shares()[2].failed);
}

TEST(BrowserTest, OpensOnlyWebAddresses) {
    Testing::LogCapture log;
    Browser& browser = Browser::Instance();
    browser.Reset();
    // Accepted addresses are then checked through Opened() alone, with no real browser started by
    // the test.
    browser.SetLaunchesSystemBrowser(false);
    // The scheme is matched without regard to case, and a user name and port are allowed. Other
    // schemes, an address without a host, a space, a line break or anything before the scheme is
    // refused.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.com/page?a=1", true}, {"HTTP://example.com", true}, {"http://user@host:8080/x", true},
        {"javascript:alert(1)", false},         {"file:///etc/passwd", false}, {"app:profile", false},
        {"https://", false},                    {"https:///path", false},     {"https://exa mple.com", false},
        {"https://example.com/\n", false},      {"-https://example.com", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(browser.OpenURL(c.url), c.opens);
    }
    EXPECT_EQ(browser.Opened(),
              (std::vector<std::string>{"https://example.com/page?a=1", "HTTP://example.com", "http://user@host:8080/x"}));
    // Three of the twelve cases open; each of the other nine logs one warning.
    EXPECT_EQ(log.Count(LogType::Warning), 9u);
    browser.Reset();
}

TEST(DeviceIdentityTest, AnIdentifierMadeOncePerInstallUnlessTheSettingNamesOne) {
    ScopedPaths paths;
    SystemInfo::Reset();
    DeviceIdentity& identity = DeviceIdentity::Instance();
    // The journal counts checked at the end start from here.
    identity.ClearJournal();
    const std::string id = identity.DeviceUniqueIdentifier();
    // regex_match has to cover the whole string, so the identifier is exactly 32 lowercase hex
    // digits.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(identity.DeviceUniqueIdentifier(), id);
    struct stat info {};
    ASSERT_EQ(::stat((paths.persistentDataPath() / "device_id").c_str(), &info), 0);
    // The mask drops the file type bits from st_mode; what is left must be read and write for the
    // owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    {
        // The setting wins over the identifier already stored, for as long as it is set.
        ScopedSetting setting("DeviceId", "configured-id");
        EXPECT_EQ(identity.DeviceUniqueIdentifier(), "configured-id");
    }
    SystemInfo::SetDeviceModel("Pixel 7");
    SystemInfo::SetLanguageCode("en");
    EXPECT_EQ(identity.DeviceModel(), "Pixel 7");
    EXPECT_EQ(identity.Language(), "en");
    // Each question adds an entry: three for the identifier, then the model and the language.
    // Index 2 is thus the request answered by the setting.
    ASSERT_EQ(identity.Journal().size(), 5u);
    EXPECT_EQ(identity.Journal()[2].answer, "configured-id");
    EXPECT_EQ(identity.Journal()[3].what, "DeviceModel");
    SystemInfo::Reset();
}

TEST(GalleryTest, ARequestAnswersAndBecomesTheState) {
    TestClock clock;
    Gallery& gallery = Gallery::Instance();
    gallery.Reset();
    gallery.SetPermission(GalleryPermission::ShouldAsk);
    // This answer only takes effect through RequestPermission: the check before it still gives
    // ShouldAsk, the one after it gives Denied.
    gallery.SetRequestAnswer(GalleryPermission::Denied);
    EXPECT_EQ(gallery.CheckPermission(GalleryPermissionType::Read), GalleryPermission::ShouldAsk);
    EXPECT_EQ(gallery.RequestPermission(GalleryPermissionType::Read), GalleryPermission::Denied);
    EXPECT_EQ(gallery.CheckPermission(GalleryPermissionType::Read), GalleryPermission::Denied);
    gallery.SetPickAnswer("/sdcard/a.png");
    auto picked = gallery.PickImage("", "image/*");
    // The task stays open until the next frame, so Result is read only after the advance.
    EXPECT_FALSE(picked.IsCompleted());
    clock.Advance();
    EXPECT_EQ(picked.Result(), "/sdcard/a.png");
    EXPECT_EQ(gallery.Journal(), (std::vector<std::string>{"CheckPermission Read", "RequestPermission Read",
                                                           "CheckPermission Read", "PickImage image/*"}));
    // Without this reset the Denied left by the request would remain, and the check below would
    // pass even if the setting were ignored.
    gallery.Reset();
    {
        ScopedSetting state("GalleryPermission", "Denied");
        EXPECT_EQ(gallery.CheckPermission(GalleryPermissionType::Write), GalleryPermission::Denied);
    }
    // With the setting gone, the state that Reset leaves shows again: Granted.
    EXPECT_EQ(gallery.CheckPermission(GalleryPermissionType::Write), GalleryPermission::Granted);
    gallery.Reset();
}

}  // namespace
}  // namespace Engine::Platform::StandInsTests
