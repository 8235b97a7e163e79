#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace Tamsine::UI {
class AutoFadeOut;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Present {

// The note that says from when on presents can be sent; it fades out by itself.
class PresentRestrictionDescPop : public Engine::MonoBehaviour {
public:
    // Set by the template.
    Engine::ObjectRef<ExTmpText> descText;
    Engine::ObjectRef<AutoFadeOut> fadeOut;

    // "アカウント作成から{0}日".
    void Setup(std::int32_t requiredAccountAgeInDays);
    // Shows the note until it has faded out; a second call starts it again.
    void Show();
};

}  // namespace Tamsine::UI::Present
