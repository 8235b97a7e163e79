#include "app/ui/chat/NativeChatGifItem.h"

#include "app/asset/GifHosts.h"
#include "app/ui/stamp/GifImage.h"
#include "app/utility/graphics/AnimatedImage.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/rx/TaskBridge.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind NativeChatGifItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatGifItem::OnCreate() { ForceRebuild(); }

Engine::Task<void> NativeChatGifItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    const auto row = current;
    if (!row) co_return;
    disposables.Clear();
    BindMessage(row, Engine::TextAnchor::LowerRight, Engine::TextAnchor::LowerLeft);
    StampView::GifImage* gif = gifImage.Get();
    AnimatedImage* animated = gif ? gif->animatedImage.Get() : nullptr;
    // The room model shows other addresses as deleted stickers; this holds even for a record made elsewhere.
    if (!animated || !GifHosts::IsAllowed(row->url)) {
        if (animated) animated->Clear();
        ForceRebuild();
        co_return;
    }
    const Engine::CancellationToken token = GetAwaitCancellationToken();
    // Subscribed before the load starts: a GIF in the loader's memory arrives within Setup.
    Engine::Task<Engine::Rx::Unit> loaded = animated->OnLoaded().First().ToTask(token);
    gif->Setup(row->url, false, false, false, token);
    ForceRebuild();
    try {
        co_await loaded;
    } catch (const Engine::OperationCanceledException&) {
        // Bound again or destroyed before the GIF came: nothing to measure.
        co_return;
    }
    if (token.IsCancellationRequested()) co_return;
    ForceRebuild();
    ReloadSelf();
}

void NativeChatGifItem::OnDestroy() {
    current.reset();
    NativeChatMessageCell::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
