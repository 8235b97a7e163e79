#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/control/ExToggle.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"

namespace Tamsine::UI {

// The sort orders of the post viewer as a list of switches over a clear curtain; the template
// groups the options so exactly one is on. Emits the index of each option the user switches on.
class SortSelectView : public AbstractSubLayer {
public:
    // Set by the template: where the options go and what each is built from (its first rich-text
    // label takes the option's text).
    Engine::ObjectRef<Engine::RectTransform> root;
    Engine::Template<ExToggle> optionTemplate;

    SortSelectView();
    ~SortSelectView() override;

    // Replaces the options by one per text, in order, with the one at `selectIndex` switched on
    // quietly (nothing is emitted for it). ArgumentOutOfRangeException when `selectIndex` is not
    // an index of `selectTexts`.
    void Setup(std::int32_t selectIndex, const std::vector<std::string>& selectTexts);
    Engine::Rx::Observable<std::int32_t> ChangeIndexObservable() const { return indexSubject; }

    const std::vector<Engine::ObjectRef<ExToggle>>& Toggles() const { return toggles; }

    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

protected:
    Engine::Color CurtainColor() const override { return Engine::Color(0, 0, 0, 0); }

private:
    std::vector<Engine::ObjectRef<ExToggle>> toggles;
    Engine::Rx::Subject<std::int32_t> indexSubject;
};

}  // namespace Tamsine::UI
