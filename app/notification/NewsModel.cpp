#include "app/notification/NewsModel.h"

namespace Tamsine::Notification {

Engine::Task<std::optional<pb::NewsInfo>> NewsModel::LoadNewsInfo(std::string) { co_return std::nullopt; }

}  // namespace Tamsine::Notification
