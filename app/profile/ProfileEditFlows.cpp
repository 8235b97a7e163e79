#include <utility>

#include "app/profile/ProfilePostThumbPresenter.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/user/AvatarData.h"

namespace Tamsine::Profile {

Engine::Task<void> ProfilePostThumbPresenter::OpenProfileEdit() { co_return; }

Engine::Task<void> ProfilePostThumbPresenter::OpenNameEditView() { co_return; }

Engine::Task<void> ProfilePostThumbPresenter::OpenIdEditView() { co_return; }

Engine::Task<void> ProfilePostThumbPresenter::OpenIdConfirmView(std::string, std::function<void()>,
                                                                std::function<void()>) {
    co_return;
}

Engine::Task<void> ProfilePostThumbPresenter::OpenCommentEditView() { co_return; }

Engine::Task<void> ProfilePostThumbPresenter::OpenNameEditView(std::shared_ptr<const ClientUser::IReadOnlyAvatarData>) {
    co_return;
}

Engine::Task<bool> ProfilePostThumbPresenter::UpdateAvatarName(std::int64_t, std::string) { co_return false; }

void ProfilePostThumbPresenter::GuardNativeInput(AbstractSubLayer&, std::function<void(bool)>) {}

void ProfilePostThumbPresenter::PublishEditResult(std::string resultName) {
    editResultSubject.OnNext(std::move(resultName));
}

}  // namespace Tamsine::Profile
