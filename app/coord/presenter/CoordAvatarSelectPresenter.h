#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

namespace Tamsine {
class AvatarInfo;
class LayerHandler;
namespace UI::Avatar {
class AvatarSelectListView;
}
}  // namespace Tamsine

namespace Tamsine::Coord {

// Opens the list of the user's avatars for the outfit editor to choose from. This form shows the
// avatars its source gives, in order, and keeps the reset choice the user last stored.
class CoordAvatarSelectPresenter {
public:
    using AvatarSource = std::function<std::vector<std::shared_ptr<AvatarInfo>>()>;

    // The source may be empty: the list then shows no avatar.
    CoordAvatarSelectPresenter(LayerHandler& layerHandler, AvatarSource source);
    ~CoordAvatarSelectPresenter();

    // The open chooser on the Front layer, with the reset option shown when asked; null when one
    // is open already.
    Engine::Task<UI::Avatar::AvatarSelectListView*> OpenMyAvatarSelectView(bool showResetOption);
    void SaveCoordResetOption(bool isOn);

    std::int32_t OpenCount() const { return openCount; }
    const std::vector<bool>& SavedResetOptions() const { return savedResetOptions; }

private:
    static Engine::Task<UI::Avatar::AvatarSelectListView*> OpenCore(std::shared_ptr<bool> alive,
                                                                    CoordAvatarSelectPresenter* self,
                                                                    bool showResetOption);

    LayerHandler& layerHandler;
    AvatarSource source;
    std::vector<std::shared_ptr<AvatarInfo>> shown;
    std::int32_t openCount = 0;
    std::vector<bool> savedResetOptions;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tamsine::Coord
