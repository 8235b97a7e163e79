#include "app/scenes/title/TitleLayer.h"

namespace Tamsine::UI {

// The engine has no video player yet: the template has no "VideoPlayer" element, so the title
// shows its backdrop without a video.
void TitleLayer::AddVideoPlayer(ComponentGetter*) {}

void TitleLayer::PlayVideo() {}

}  // namespace Tamsine::UI
