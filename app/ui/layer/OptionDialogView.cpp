/*
 * Shows or hides option buttons by testing their flag bits against a mask, and merges their
 * presses into one stream of types. Both methods only read the `buttons` list and do not depend on
 * each other, so the stream also covers buttons that are hidden at the time.
 */
#include "app/ui/layer/OptionDialogView.h"

#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::Comment {

void OptionDialogView::SetupButtonActive(OptionType type) {
    const auto flags = static_cast<std::int32_t>(type);
    for (const OptionButton& option : buttons) {
        UI::ExButton* button = option.button.Get();
        if (!button) continue;
        const auto own = static_cast<std::int32_t>(option.type);
        // A button with several flags needs all of them. With `type` 5 (Delete and Block), a
        // Delete button gives 1 & 5 = 1 and shows, Report gives 2 & 5 = 0 and hides, and a button
        // of type 3 gives 1, not 3, and hides.
        button->gameObject()->SetActive((own & flags) == own);
    }
}

Engine::Rx::Observable<OptionDialogView::OptionType> OptionDialogView::ButtonClickObs() const {
    std::vector<Engine::Rx::Observable<OptionType>> clicks;
    for (const OptionButton& option : buttons) {
        Engine::ObjectRef<UI::ExButton> source = option.button;
        const OptionType type = option.type;
        // The listener is added on subscribing, not here, so each subscriber gets its own. The
        // lambda holds copies of the reference and the type, never `this` or the list entry.
        clicks.push_back(Engine::Rx::Create<OptionType>([source, type](const Engine::Rx::Observer<OptionType>& observer) {
            UI::ExButton* target = source.Get();
            if (!target) return Engine::Disposable();
            const auto id = target->onClick().AddListener([observer, type] { observer.OnNext(type); });
            return Engine::Disposable::Create([source, id] {
                // The button is looked up again because it may have been destroyed since the
                // subscription.
                if (UI::ExButton* still = source.Get()) still->onClick().RemoveListener(id);
            });
        }));
    }
    return Engine::Rx::Merge(std::move(clicks));
}

}  // namespace Tamsine::Comment
