#include "app/achievement/AchievementModel.h"
#include "app/achievement/AchievementPresenter.h"
#include "app/challenge/Model.h"
#include "app/challenge/Presenter.h"
#include "app/home/HomeModel.h"
#include "app/home/HomeScene.h"
#include "app/itemdetail/ItemDetailService.h"
#include "app/master/MasterHandler.h"
#include "app/newpost/Presenter.h"
#include "app/notification/ActivityModel.h"
#include "app/notification/NewsModel.h"
#include "app/notification/Presenter.h"
#include "app/notification/PushService.h"
#include "app/notification/ScheduleModel.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/setting/AccountModel.h"
#include "app/setting/AccountPresenter.h"
#include "app/setting/SettingModel.h"
#include "app/setting/SettingPresenter.h"
#include "app/submenu/Model.h"
#include "app/submenu/Presenter.h"
#include "app/system/IServiceProvider.h"
#include "app/tutorial/AchievementTutorialModel.h"
#include "app/tutorial/ChallengeTutorialModel.h"
#include "app/tutorial/Model.h"
#include "app/tutorial/PostCreateTutorialModel.h"
#include "app/tutorial/PostCreateTutorialPresenter.h"
#include "app/tutorial/PostViewTutorialModel.h"
#include "app/tutorial/PostViewTutorialPresenter.h"
#include "app/tutorial/ShopTutorialModel.h"
#include "app/tutorial/ShopTutorialPresenter.h"
#include "app/user/UserModel.h"
#include "app/versioncheck/VersionCheckService.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type
#include "engine/tasks/Tasks.h"

namespace Tamsine::Home {

Challenge::Presenter* HomeScene::ChallengePresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(challengePresenterCache)) return challengePresenterCache.value;
    User::UserModel* user = UserModel();
    Tutorial::ChallengeTutorialModel& tutorial =
        Own(std::make_unique<Tutorial::ChallengeTutorialModel>(LocalDbAccessor()->TutorialDataAccessor()));
    auto presenter = std::make_unique<Challenge::Presenter>(SceneId(), *Layer(), model->ChallengeModel(),
                                                            user->WalletEntity, user->TicketEntity,
                                                            *Provider()->ItemDetail(), tutorial);
    return Keep<Challenge::Presenter>(challengePresenterCache, "ChallengePresenter", std::move(presenter), {}, false);
}

Achievement::AchievementPresenter* HomeScene::AchievementAchievementPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(achievementAchievementPresenterCache)) return achievementAchievementPresenterCache.value;
    Tutorial::AchievementTutorialModel& tutorial =
        Own(std::make_unique<Tutorial::AchievementTutorialModel>(LocalDbAccessor()->TutorialDataAccessor()));
    auto presenter = std::make_unique<Achievement::AchievementPresenter>(SceneId(), *Layer(), *UserModel(),
                                                                         model->AchievementModel(), tutorial);
    return Keep<Achievement::AchievementPresenter>(achievementAchievementPresenterCache,
                                                   "AchievementAchievementPresenter", std::move(presenter), {}, false);
}

Notification::Presenter* HomeScene::NotificationPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(notificationPresenterCache)) return notificationPresenterCache.value;
    auto presenter = std::make_unique<Notification::Presenter>(
        SceneId(), *Layer(), *UserModel(), model->ActivityModel(), model->NewsModel(), model->ScheduleModel(), *Push(),
        *LocalData(), LocalDbAccessor()->TrackEventCountAccessor());
    return Keep<Notification::Presenter>(notificationPresenterCache, "NotificationPresenter", std::move(presenter), {},
                                         false);
}

SubMenu::Presenter* HomeScene::SubMenuPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(subMenuPresenterCache)) return subMenuPresenterCache.value;
    User::UserModel* user = UserModel();
    const ClientUser::IReadOnlyClientUserModel* myself = user->ProfileEntity.MyselfClientUserModel();
    auto presenter = std::make_unique<SubMenu::Presenter>(
        SceneId(), *Layer(), myself ? &myself->Basic() : nullptr, user->WalletEntity, user->TicketEntity,
        user->NoticeLabelEntity, model->SubMenuModel(), *TemporaryData(), Provider()->Master()->WebUrl());
    return Keep<SubMenu::Presenter>(subMenuPresenterCache, "SubMenuPresenter", std::move(presenter), {}, false);
}

Setting::Presenter* HomeScene::SettingPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(settingPresenterCache)) return settingPresenterCache.value;
    auto presenter = std::make_unique<Setting::Presenter>(SceneId(), *Layer(), *UserModel(),
                                                          Provider()->Master()->WebUrl(), Push(),
                                                          &model->SettingModel(), *LocalData());
    return Keep<Setting::Presenter>(settingPresenterCache, "SettingPresenter", std::move(presenter), {}, false);
}

Account::Presenter* HomeScene::AccountPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(accountPresenterCache)) return accountPresenterCache.value;
    // A sign-in from the home scene needs nothing more done.
    Account::Presenter::SignInStep onSignIn = [] { return Engine::Tasks::CompletedTask(); };
    auto presenter = std::make_unique<Account::Presenter>(
        SceneId(), *Scene(), *Layer(), *UserModel(), model->AccountModel(), Asset(), *LocalData(), *TemporaryData(),
        Provider()->Master()->WebUrl(), *Provider()->VersionCheck(), std::move(onSignIn),
        &LocalDbAccessor()->PromptDataAccessor());
    return Keep<Account::Presenter>(accountPresenterCache, "AccountPresenter", std::move(presenter), {}, false);
}

NewPost::Presenter* HomeScene::NewPostPresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(newPostPresenterCache)) return newPostPresenterCache.value;
    auto presenter = std::make_unique<NewPost::Presenter>(SceneId(), *Layer(), LocalDbAccessor()->PostDraftAccessor(),
                                                          &Provider()->Master()->TagCampaign());
    return Keep<NewPost::Presenter>(newPostPresenterCache, "NewPostPresenter", std::move(presenter), {}, false);
}

Tutorial::PostViewTutorialPresenter* HomeScene::PostViewTutorialPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(postViewTutorialPresenterCache)) return postViewTutorialPresenterCache.value;
    auto presenter = std::make_unique<Tutorial::PostViewTutorialPresenter>(
        SceneId(), model->TutorialModel().PostViewModel(), *Layer());
    return Keep<Tutorial::PostViewTutorialPresenter>(postViewTutorialPresenterCache, "PostViewTutorialPresenter",
                                                     std::move(presenter), {}, false);
}

Tutorial::PostCreateTutorialPresenter* HomeScene::PostCreateTutorialPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(postCreateTutorialPresenterCache)) return postCreateTutorialPresenterCache.value;
    auto presenter = std::make_unique<Tutorial::PostCreateTutorialPresenter>(
        SceneId(), model->TutorialModel().PostCreateModel(), *Layer());
    return Keep<Tutorial::PostCreateTutorialPresenter>(postCreateTutorialPresenterCache, "PostCreateTutorialPresenter",
                                                       std::move(presenter), {}, false);
}

Tutorial::ShopTutorialPresenter* HomeScene::ShopTutorialPresenter() {
    if (!RegistryOpen() || !model) return nullptr;
    if (Cached(shopTutorialPresenterCache)) return shopTutorialPresenterCache.value;
    auto presenter = std::make_unique<Tutorial::ShopTutorialPresenter>(SceneId(), model->TutorialModel().ShopModel(),
                                                                       *Layer());
    return Keep<Tutorial::ShopTutorialPresenter>(shopTutorialPresenterCache, "ShopTutorialPresenter",
                                                 std::move(presenter), {}, false);
}

}  // namespace Tamsine::Home
