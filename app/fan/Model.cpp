#include "app/fan/Model.h"

#include <utility>

// Interface placeholder: the model's behaviour lands with its tests.

namespace Tamsine::Fan {

Model::Model(GetClient getClient, UserFanModel& userFanModel)
    : getClient(std::move(getClient)), userFanModel(userFanModel) {}

Model::~Model() { *alive = false; }

std::shared_ptr<Brivel::Net::IGrpcClient> Model::Client() const { return getClient ? getClient() : nullptr; }

Engine::Disposable Model::GetLoadingScope() { return {}; }
Engine::Task<bool> Model::Load() { co_return false; }
Engine::Task<bool> Model::LoadFanList() { co_return false; }
Engine::Task<void> Model::MoreLoadFanClub() { co_return; }
Engine::Task<void> Model::MoreLoadFanList() { co_return; }
Engine::Task<bool> Model::OnAcceptOrReject(std::pair<std::string, bool>) { co_return false; }
Engine::Task<bool> Model::AcceptRequest(std::string) { co_return false; }
Engine::Task<bool> Model::RejectRequest(std::string) { co_return false; }
Engine::Task<bool> Model::KickRequest(std::string) { co_return false; }
Engine::Task<bool> Model::Leave(std::string) { co_return false; }
Engine::Task<pb::RequestJoinFanclubResponse::Result> Model::RequestJoin(std::string, bool) {
    co_return pb::RequestJoinFanclubResponse::NONE;
}
bool Model::HasRequestData() const { return false; }
void Model::RemoveUser(const std::string&) {}
void Model::Dispose() {}

}  // namespace Tamsine::Fan
