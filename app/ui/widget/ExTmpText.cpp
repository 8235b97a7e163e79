/*
 * Shows text formatted by a shared provider and keeps the label in the provider's font. The
 * setters store a request and call Refresh; Awake applies the font, refreshes and subscribes to
 * font changes, each of which formats the stored request again. OnDestroy ends that subscription.
 */
#include "app/ui/widget/ExTmpText.h"

#include "engine/text/FontAsset.h"

namespace Tamsine::UI {
namespace {

std::shared_ptr<TextProvider>& TmpTextProviderSlot() {
    static std::shared_ptr<TextProvider> provider;
    return provider;
}

}  // namespace

void ExTmpText::SetProvider(std::shared_ptr<TextProvider> provider) { TmpTextProviderSlot() = std::move(provider); }
const std::shared_ptr<TextProvider>& ExTmpText::Provider() { return TmpTextProviderSlot(); }

ExTmpText::ExTmpText() = default;
ExTmpText::~ExTmpText() = default;

void ExTmpText::Awake() {
    Engine::Text::Awake();
    if (!request_.initialized && !key_.empty()) SetText(key_, TextArguments{});
    const std::shared_ptr<TextProvider> provider = Provider();
    // Without a provider at wake-up the label does not subscribe, so installing one later brings
    // it no font changes.
    if (!provider) return;
    ApplyFont(provider->FontAsset());
    // Shows a request that was stored before a provider existed.
    Refresh();
    // The callback holds a reference rather than this, so a font arriving after the label is
    // destroyed is ignored.
    Engine::ObjectRef<ExTmpText> self(this);
    disposables_.Add(provider->RefreshFontObservable().Subscribe([self](const std::shared_ptr<Engine::FontAsset>& font) {
        ExTmpText* label = self.Get();
        if (!label) return;
        label->ApplyFont(font);
        label->Refresh();
    }));
}

void ExTmpText::OnDestroy() {
    disposables_.Dispose();
    Engine::Text::OnDestroy();
}

void ExTmpText::ApplyFont(const std::shared_ptr<Engine::FontAsset>& font) {
    // A null font leaves the current one in place.
    if (font) SetFont(font->font());
}

void ExTmpText::Refresh() {
    const std::shared_ptr<TextProvider> provider = Provider();
    if (!provider) return;
    // Until a text is set the one laid out in the editor stays.
    const bool requested = request_.initialized || (!request_.currentKey.empty() && request_.currentKeys);
    if (!requested) return;
    Engine::Text::SetText(provider->Format(request_));
}

void ExTmpText::SetText(std::string id, TextArguments args) {
    request_.SetText(std::move(id), std::move(args));
    Refresh();
}

void ExTmpText::SetText(std::vector<std::string> ids, TextArguments args) {
    request_.SetText(std::move(ids), std::move(args));
    Refresh();
}

void ExTmpText::SetDateText(std::string id, TimeArguments args) {
    request_.SetDateText(std::move(id), std::move(args));
    Refresh();
}

void ExTmpText::SetTimeSpanText(std::string id, SpanArguments args) {
    request_.SetTimeSpanText(std::move(id), std::move(args));
    Refresh();
}

}  // namespace Tamsine::UI
