#include <type_traits>

#include "app/avatar/AvatarInfoService.h"
#include "app/avatar/ThumbTextureFactory.h"
#include "app/coord/presenter/CoordAvatarSelectPresenter.h"
#include "app/home/HomeScene.h"
#include "app/master/IMasterHandler.h"
#include "app/master/MasterHandler.h"
#include "app/postsharing/Presenter.h"
#include "app/savedata/db/LocalDbAccessor.h"
#include "app/system/IServiceProvider.h"
#include "app/user/IClearable.h"
#include "app/user/UserModel.h"
#include "engine/render/Camera.h"
#include "app/ui/layer/LayerHandler.h"  // after Camera.h: its inline camera getter needs the full type

namespace Tamsine::Home {
namespace {

template <class T>
void DisposeObject(T& object) {
    if constexpr (requires { object.Dispose(); }) object.Dispose();
}

// The own profile's avatar; null without the own profile.
const ClientUser::IReadOnlyClientUserAvatarModel* OwnAvatar(User::UserModel* user) {
    if (!user) return nullptr;
    const ClientUser::IReadOnlyClientUserModel* myself = user->ProfileEntity.MyselfClientUserModel();
    return myself ? &myself->Basic().Avatar() : nullptr;
}

}  // namespace

template <class T>
bool HomeScene::Cached(const Slot<T>& slot) const {
    return slot.value && slot.id == SceneId();
}

template <class T>
T* HomeScene::Keep(Slot<T>& slot, const char* name, std::unique_ptr<T> object, const std::function<void(T&)>& wire,
                   bool clearable) {
    T* kept = object.get();
    // The disposables own it: the slot only points to it, and a newer build leaves this one there.
    auto holder = std::make_shared<std::unique_ptr<T>>(std::move(object));
    Disposable().Add(Engine::Disposable::Create([holder] {
        if (!*holder) return;
        DisposeObject(**holder);
        holder->reset();
    }));
    slot.id = SceneId();
    slot.value = kept;
    if (wire) wire(*kept);
    if constexpr (std::is_base_of_v<User::IClearable, T>) {
        if (clearable) clearableList.push_back(kept);
    }
    presenterBuiltSubject.OnNext(name);
    return kept;
}

Tamsine::ThumbTextureFactory* HomeScene::ThumbFactory() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(thumbFactoryCache)) return thumbFactoryCache.value;
    auto factory = std::make_unique<Tamsine::ThumbTextureFactory>(SceneId().ToString(), false, 3);
    return Keep(thumbFactoryCache, "ThumbFactory", std::move(factory), {}, false);
}

Tamsine::AvatarInfoService* HomeScene::AvatarInfoService() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(avatarInfoServiceCache)) return avatarInfoServiceCache.value;
    const ClientUser::IReadOnlyClientUserAvatarModel* avatar = OwnAvatar(UserModel());
    if (!avatar) return nullptr;
    auto service = std::make_unique<Tamsine::AvatarInfoService>(SceneId().ToString(), *avatar);
    return Keep(avatarInfoServiceCache, "AvatarInfoService", std::move(service), {}, false);
}

Coord::CoordAvatarSelectPresenter* HomeScene::CoordAvatarSelectPresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(avatarSelectPresenterCache)) return avatarSelectPresenterCache.value;
    Tamsine::AvatarInfoService* avatars = AvatarInfoService();
    SaveData::LocalDbAccessor* db = LocalDbAccessor();
    auto presenter = std::make_unique<Coord::CoordAvatarSelectPresenter>(
        SceneId(), *Layer(), avatars, db ? &db->CoordPostSettingAccessor() : nullptr);
    return Keep(avatarSelectPresenterCache, "CoordAvatarSelectPresenter", std::move(presenter), {}, false);
}

PostSharing::Presenter* HomeScene::PostSharingPresenter() {
    if (!RegistryOpen()) return nullptr;
    if (Cached(postSharingPresenterCache)) return postSharingPresenterCache.value;
    MasterHandler* master = Provider()->Master();
    // The masters live as long as the process.
    std::shared_ptr<const Master::IPostCampaignMaster> campaigns(std::shared_ptr<void>(), &master->PostCampaign());
    auto presenter = std::make_unique<PostSharing::Presenter>(SceneId(), *Layer(), std::move(campaigns));
    return Keep<PostSharing::Presenter>(postSharingPresenterCache, "PostSharingPresenter", std::move(presenter), {},
                                        false);
}

}  // namespace Tamsine::Home
