#pragma once

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/text/TextGenerationSettings.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class HorizontalLayoutGroup;
}

namespace Tamsine::UI::Chat {

class NativeChatItemData;
class NativeChatReadItem;
class NativeChatUserIcon;

// What the text, GIF, deleted-sticker and voice cells share: the partner's icon, the time with the
// read mark, and the row's alignment by sender.
class NativeChatMessageCell : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    // Set by the template.
    Engine::ObjectRef<Engine::HorizontalLayoutGroup> selfHorizontalLayout;
    Engine::ObjectRef<NativeChatUserIcon> userIcon;
    Engine::ObjectRef<NativeChatReadItem> readItem;

protected:
    // Icon, read mark, time and alignment of the record. The read mark follows the room's
    // permission from here on, so it switches without a new binding.
    void BindMessage(const std::shared_ptr<NativeChatItemData>& record, Engine::TextAnchor ownAlignment,
                     Engine::TextAnchor otherAlignment);
    void OnDestroy() override;

    // Cleared at each binding, disposed with the cell.
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Chat
