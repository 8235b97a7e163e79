#include "app/ui/chat/NativeChatMessageItem.h"

#include <algorithm>

#include "app/ui/chat/NativeChatMessageBalloon.h"
#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "framework/core/RectTransformExtension.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI::Chat {

namespace {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

// Room between the label and the balloon's edge; the tail's side gets more.
constexpr float PadOfMessage = 22;
constexpr float TailPadOfMessage = 34;

}  // namespace

RowKind NativeChatMessageItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatMessageItem::Awake() { NativeChatMessageCell::Awake(); }

void NativeChatMessageItem::OnCreate() {
    created.Clear();
    created.Add(ControlEventExtension::OnHoldAsObservable(selfButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        if (const auto row = current) menuOpen.OnNext(row->messageId);
    }));
}

Engine::Task<void> NativeChatMessageItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    current = std::dynamic_pointer_cast<Data>(data);
    const auto row = current;
    if (!row) co_return;
    disposables.Clear();
    BindMessage(row, Engine::TextAnchor::LowerRight, Engine::TextAnchor::LowerLeft);
    SizeLabel(row->message, row->own);
    if (NativeChatMessageBalloon* balloon = messageBalloon.Get()) balloon->Setup(row->own);
    ForceRebuild();
    co_return;
}

// The label is measured within the widest line, then the balloon wraps it.
void NativeChatMessageItem::SizeLabel(const std::string& message, bool own) {
    Brivel::UI::NativeText* text = label.Get();
    if (!text) return;
    Engine::RectTransform* rect = text->rectTransform();
    rect->SetSizeDelta({MaxLabelWidth, 0});
    text->SetText(message);
    text->UpdateSize();
    const Engine::Vector2 size{std::clamp(text->preferredWidth(), 1.0f, MaxLabelWidth), std::max(text->preferredHeight(), 1.0f)};
    Brivel::RectTransformExtension::SetAlignment(rect, own ? Engine::TextAnchor::UpperRight : Engine::TextAnchor::UpperLeft);
    rect->SetSizeDelta(size);
    // The tail is on the left of a partner's balloon and, mirrored, on the right of the user's.
    rect->SetAnchoredPosition({own ? -TailPadOfMessage : TailPadOfMessage, -PadOfMessage});
    if (NativeChatMessageBalloon* balloon = messageBalloon.Get()) {
        auto* balloonRect = static_cast<Engine::RectTransform*>(balloon->transform());
        balloonRect->SetSizeDelta({size.x + PadOfMessage + TailPadOfMessage, size.y + 2 * PadOfMessage});
    }
}

void NativeChatMessageItem::OnDestroy() {
    created.Dispose();
    current.reset();
    // Lets go of whoever forwards the holds.
    menuOpen.OnCompleted();
    NativeChatMessageCell::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
