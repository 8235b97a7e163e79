#include "app/home/HomeScene.h"

namespace Tamsine::Home {

// Placeholder bodies until the link table lands.
void HomeScene::HandleAppScheme(std::string) {}

void HomeScene::TransitionByActivity(pb::Activity) {}

}  // namespace Tamsine::Home
