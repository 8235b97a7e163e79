/*
 * Builds the operator through the shared fixture and checks from outside how it connects its
 * services: the order of disposal, the static hooks, the event subscriptions and the rules on
 * scene changes. A test calls Build, runs frames where the work needs time, then looks at the
 * layers, the temporary data or static state. Vibration, the palette, the push singleton and the
 * default message broker are shared beyond one operator, so what a test leaves in them can reach
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperatorFixture.h"
#include "app/asset/facade/AssetHandler.h"
#include "app/avatar/AvatarCreator.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/define/TemporaryKey.h"
#include "app/localize/LocalizeService.h"
#include "app/login/LoginEvents.h"
#include "app/master/MasterHandler.h"
#include "app/notification/PushService.h"
#include "app/post/PostAtelierCreator.h"
#include "app/room/RoomCreator.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/PushAnalyticsCore.h"
#include "app/tracking/UserEventTracker.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/layer/TopToastLayer.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExText.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserModel.h"
#include "app/utility/graphics/CanvasExtension.h"
#include "app/utility/TemporaryData.h"
#include "app/utility/device/UserPrefs.h"
#include "engine/ui/ColorPalette.h"
#include "engine/ui/ColorPaletteStore.h"
#include "app/utility/device/Vibration.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Settings.h"
#include "engine/platform/PushMessaging.h"
#include "engine/rx/MessageBroker.h"

namespace OperatorTests {
namespace {

using Tamsine::LayerType;
using Tamsine::SceneType;
using Tamsine::SubLayerType;

// DisposalOrder must return exactly these names in this sequence: the services first, then the
// subscriptions, then the static canvas values. A service or subscription that is added, moved or
// renamed needs the same change here. The splash is not in the list because it registers some
// frames after Build.
const std::vector<std::string> ConstructionOrder = {
    "PushAnalyticsCore", "UserPrefs", "TemporaryData", "LocalDbAccessor", "ChangeUserEvent.ChangeUserKey",
    "DeleteUserEvent.DeleteDB", "LayerHandler", "NetworkHandler", "AssetHandler", "AudioPlayer", "HashTagService",
    "LocalizeService", "ChangeUserEvent.ClearAll", "DeleteUserEvent.ClearAll", "UserModel", "ItemDetailService",
    "VersionCheckService", "ApplicationErrorProcessor",
    // the subscriptions of the table
    "SignUpObs", "LangProperty", "MidProperty", "FavoriteReachLimitObservable", "FavoriteObservable",
    "RefreshAccessTokenObs", "AuthProviderErrorObs", "TokenObservable", "UpdateMasterChecksumObservable",
    "ChangeHttpClientObservable", "SystemErrorObservable", "ControllableErrorObservable",
    "AssetHandler.ErrorObservable", "StopBgmObservable", "ChangedObservable", "UpdateAssetUrl",
    "UpdateLocalizeCsvUrl", "CanvasExtension.SetStaticValues"};

using ApplicationOperatorTest = OperatorFixture;

TEST_F(ApplicationOperatorTest, BuildsAndDisposesEveryServiceInItsOrder) {
    // Both are static and may hold values from an earlier test. Without the resets, the check for
    // an initialised tracker could pass by itself and the check for an empty canvas size could
    // fail.
    Tamsine::UserEventTracker::ResetForTesting();
    Tamsine::CanvasExtension::SetStaticValues({});
    auto& app = Build();
    EXPECT_EQ(app.DisposalOrder(), ConstructionOrder);
    EXPECT_TRUE(Tamsine::UserEventTracker::initialized());
    EXPECT_EQ(Tamsine::CanvasExtension::CanvasSize(), Engine::Vector2()) << "set one frame later";

    Frames(2);
    auto order = ConstructionOrder;
    order.push_back("Splash");
    EXPECT_EQ(app.DisposalOrder(), order) << "the splash registers once it has opened";
    EXPECT_EQ(Tamsine::CanvasExtension::CanvasSize(), app.Layer()->RealCanvasSize());
    EXPECT_TRUE(app.Layer()->Exists(LayerType::System, SubLayerType::Splash));

    app.TemporaryData()->Add(Tamsine::TemporaryKey::TitleToHome, true);
    // Taken before Dispose, so its state afterwards shows that disposal cancels a token that was
    // already handed out.
    const auto token = app.CancellationToken();
    app.Dispose();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(app.TemporaryData()->ContainsKey(Tamsine::TemporaryKey::TitleToHome));
    EXPECT_THROW(app.NetworkEntity().CreateSession(configuration.Server()->Default()), Engine::ObjectDisposedException);
    // Started after the disposal on purpose: the check must complete with false within the next
    // frames instead of waiting for something that can no longer arrive.
    auto checking = app.PushAnalytics()->CheckValidAsync();
    Frames();
    EXPECT_TRUE(checking.IsCompleted());
    EXPECT_FALSE(checking.Result()) << "the core's waits end with its disposal";
    Frames();
    EXPECT_FALSE(app.Layer()->Exists(LayerType::System, SubLayerType::Splash));
    app.Dispose();  // a second time does nothing
}

TEST_F(ApplicationOperatorTest, TheShippedColourPaletteIsActiveUnlessOneWasChosen) {
    // A null palette stands for no choice made, which leaves Build to install the shipped one.
    // Green is expected at 92 / 255, about 0.361; the tolerance of 0.001 is smaller than one
    // colour step of 1 / 255, about 0.004, so a neighbouring value fails.
    Engine::ColorPaletteStore::SetActivePalette(std::shared_ptr<Engine::ColorPalette>());
    Build();
    const auto accent = Engine::ColorPaletteStore::GetColor("Text/Accent");
    ASSERT_TRUE(accent.has_value());
    EXPECT_NEAR(accent->r, 1.0f, 1e-3f);
    EXPECT_NEAR(accent->g, 0x5C / 255.0f, 1e-3f);
}

TEST_F(ApplicationOperatorTest, VibrationFollowsTheStoredPreference) {
    {
        // The preference must be saved before Build, because the operator opens the stored
        // preferences itself and applies them while it is built.
        Tamsine::UserPrefs prefs(Engine::Settings::Secret("SecureKey"));
        prefs.SetBool(Tamsine::LocalSaveKey::Vibration, false);
        prefs.Save();
    }
    Build();
    EXPECT_FALSE(Tamsine::Vibration::IsPlay());
    op->Dispose();
    op.reset();
    // The setting is static, so it is put back for later tests, after the operator has gone.
    Tamsine::Vibration::SetIsPlay(true);
}

TEST_F(ApplicationOperatorTest, InstallsTheStaticHooks) {
    auto& app = Build();
    // Comparing addresses shows that the hooks use this operator's own services and not copies or
    // those of an earlier operator. The text widgets hold a wrapper around the localize service,
    // hence the second Provider call and the null check before it.
    EXPECT_EQ(Tamsine::UI::ExImage::SpriteLoader(), app.Asset());
    EXPECT_EQ(Tamsine::UI::ExRawImage::TextureLoader(), app.Asset());
    EXPECT_EQ(Tamsine::UI::ExRawImage::LoadTexture(), Tamsine::UI::ExImage::LoadIcon());
    ASSERT_NE(Tamsine::UI::ExTmpText::Provider(), nullptr);
    EXPECT_EQ(&Tamsine::UI::ExTmpText::Provider()->Provider(), app.Localize());
    EXPECT_EQ(Tamsine::UI::ExText::Provider(), Tamsine::UI::ExTmpText::Provider());
    EXPECT_TRUE(static_cast<bool>(Tamsine::UI::ExToggle::PlaySeMethod()));
    EXPECT_EQ(Tamsine::AvatarCreator::AssetLoader(), app.Asset());
    EXPECT_EQ(Tamsine::AvatarCreator::AudioPlayer(), app.Audio());
    EXPECT_EQ(Tamsine::AvatarCreator::ItemMaster(), &app.Master()->Item());
    EXPECT_EQ(Tamsine::RoomCreator::AssetLoader(), app.Asset());
    EXPECT_EQ(Tamsine::RoomCreator::ItemMaster(), &app.Master()->Item());
    EXPECT_EQ(Tamsine::Post::PostAtelierCreator::ItemMaster(), &app.Master()->Item());
    EXPECT_EQ(Tamsine::Post::PostAtelierCreator::PostFilterAssetLoader(), &app.Asset()->PostFilter());
}

TEST_F(ApplicationOperatorTest, TheLanguageAndMidOfTheAccountReachTheirServices) {
    auto& app = Build();
    // The stored language was chosen at construction from the configured locales.
    EXPECT_EQ(app.Localize()->currentLanguageCode, "ja");
    EXPECT_EQ(app.Master()->languageCode, "ja");
    // The language is stored first and the user model cleared after it; both services must then
    // report the stored value without a frame in between.
    app.LocalData()->SetString(Tamsine::LocalSaveKey::Language, "en");
    app.UserModel()->Clear();
    EXPECT_EQ(app.Localize()->currentLanguageCode, "en");
    EXPECT_EQ(app.Master()->languageCode, "en");
}

TEST_F(ApplicationOperatorTest, FavouritesShowAToastOnlyWhenAddedAndTheLimitADialog) {
    auto& app = Build();
    Frames(2);
    auto& favorite = app.UserModel()->FavoritePostEntity;
    favorite.NotifyFavorite("7", false);
    Frames(3);
    EXPECT_FALSE(app.Layer()->Exists(LayerType::Front, SubLayerType::TopToast));
    favorite.NotifyFavorite("7", true);
    Frames(3);
    auto* toast = app.Layer()->GetFirst<Tamsine::UI::TopToastLayer>(LayerType::Front, SubLayerType::TopToast);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->messageText->text(), "コレクションに保存しました");
    EXPECT_FLOAT_EQ(toast->CloseSeconds(), 1.5f);

    favorite.NotifyReachLimit();
    Frames(3);
    // Each entry gives the layer, the text and the button, parted by bars. The doubled backslash
    // stands for a backslash and an n as two characters, not for a line break.
    EXPECT_EQ(Dialogs(), std::vector<std::string>{
                             "Front |お気に入り登録数上限に達したため、\\nお気に入り登録できませんでした|OK"});
}

TEST_F(ApplicationOperatorTest, UserSwitchesRetargetTheDatabaseAndClearLocalNotifications) {
    auto& app = Build();
    auto& push = Engine::Platform::PushMessaging::Instance();
    Engine::Platform::PushMessaging::NotificationChannel channel;
    channel.id = "c";
    push.RegisterChannel(channel);
    push.Send("c", {});
    // The checks follow Publish directly, so the subscribers must switch the database key and
    // clear the notifications within the call.
    Engine::Rx::MessageBroker::Default().Publish(Tamsine::Login::Model::ChangeUserEvent{"srv_1"});
    EXPECT_EQ(app.LocalDbAccessor()->UserKey(), "srv_1");
    EXPECT_TRUE(push.Scheduled().empty());

    push.Send("c", {});
    app.LocalDbAccessor()->NewGetItemIdCache();
    Engine::Rx::MessageBroker::Default().Publish(Tamsine::Login::Model::DeleteUserEvent{});
    EXPECT_TRUE(push.Scheduled().empty());
}

TEST_F(ApplicationOperatorTest, ReturningToTheTitleKeepsOnlyTheAutoSignInFlag) {
    struct Case {
        const char* name;
        bool autoSignedIn;
    };
    for (const Case& c : {Case{"flag set", true}, Case{"flag unset", false}}) {
        SCOPED_TRACE(c.name);
        // The second case needs a fresh operator, and the first must be disposed before Build
        // makes another.
        if (op) {
            op->Dispose();
            op.reset();
        }
        auto& app = Build();
        GoTo(SceneType::Home);
        auto* temporary = app.TemporaryData();
        temporary->Add(Tamsine::TemporaryKey::AutoSignedIn, c.autoSignedIn);
        temporary->Add(Tamsine::TemporaryKey::FromCreateAccount, true);
        temporary->Add(Tamsine::TemporaryKey::Review, 3);
        GoTo(SceneType::Title);
        EXPECT_TRUE(temporary->ContainsKey(Tamsine::TemporaryKey::AutoSignedIn));
        // The fallback is the opposite of the stored flag, so a lost value cannot pass: with the
        // flag unset, a missing entry would return true where false is expected.
        EXPECT_EQ(temporary->Get<bool>(Tamsine::TemporaryKey::AutoSignedIn, !c.autoSignedIn), c.autoSignedIn);
        EXPECT_FALSE(temporary->ContainsKey(Tamsine::TemporaryKey::FromCreateAccount));
        EXPECT_FALSE(temporary->ContainsKey(Tamsine::TemporaryKey::Review));
    }
}

TEST_F(ApplicationOperatorTest, WithoutASignedInUserTheHomeSceneKeepsTheSplashAndTheHandOverFlag) {
    auto& app = Build();
    Frames(2);
    ASSERT_TRUE(app.Layer()->Exists(LayerType::System, SubLayerType::Splash));
    // The flag is set before the move to Home, where a start with a user could use it up; with
    // nobody signed in, both it and the splash must still be there 30 frames later.
    app.TemporaryData()->Add(Tamsine::TemporaryKey::TitleToHome, true);
    GoTo(SceneType::Home);
    Frames(30);
    EXPECT_TRUE(app.Layer()->Exists(LayerType::System, SubLayerType::Splash));
    EXPECT_TRUE(app.TemporaryData()->ContainsKey(Tamsine::TemporaryKey::TitleToHome));
}

TEST_F(ApplicationOperatorTest, TheBackKeyGoesToTheTopSubLayerThenTheSceneUnlessIgnored) {
    auto& app = Build();
    GoTo(SceneType::Home);
    TakeDownSplash();
    app.Layer()->ShowSimpleDialog("first").Forget();
    Frames(10);  // the dialog takes the key once it has faded in
    ASSERT_EQ(Dialogs().size(), 1u);
    // The same key press is tried twice, first ignored and then allowed, so the dialog that stays
    // and later closes shows that the switch alone makes the difference. Closing gets 30 frames
    // because the dialog does not vanish at once.
    app.SetBackKeyIgnore(true);
    app.OnBack();
    Frames(3);
    EXPECT_EQ(Dialogs().size(), 1u) << "ignored";
    app.SetBackKeyIgnore(false);
    app.OnBack();
    Frames(30);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(ApplicationOperatorTest, TheQuitStreamPublishesOneEventPerRequest) {
    auto& app = Build();
    int quits = 0;
    // The callback holds a reference to quits, which is declared first and so outlives the
    // subscription. The count is read right after the request, so the event must be sent within
    // the call.
    auto subscription = app.ApplicationQuitObservable().Subscribe([&](Engine::Rx::Unit) { ++quits; });
    app.ApplicationQuit();
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace OperatorTests
