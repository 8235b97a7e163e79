/*
 * Shows text that a shared provider formats from a stored request. Each setter replaces the
 * request and calls Refresh, which hands it to the provider and passes the result to the base
 * label.
 */
#include "app/ui/widget/ExText.h"

namespace Tamsine::UI {
namespace {

std::shared_ptr<TextProvider>& PlainTextProviderSlot() {
    static std::shared_ptr<TextProvider> provider;
    return provider;
}

}  // namespace

void ExText::SetLoadMethod(std::shared_ptr<TextProvider> provider) { PlainTextProviderSlot() = std::move(provider); }
const std::shared_ptr<TextProvider>& ExText::Provider() { return PlainTextProviderSlot(); }

ExText::ExText() = default;
ExText::~ExText() = default;

void ExText::Awake() {
    Engine::Text::Awake();
    // The key is only a default: a text requested before wake-up is kept.
    if (!request_.initialized && !key_.empty()) SetText(key_, TextArguments{});
}

void ExText::Refresh() {
    // With no provider installed the label keeps its text, though the request stays stored.
    if (const std::shared_ptr<TextProvider> provider = Provider()) Engine::Text::SetText(provider->Format(request_));
}

void ExText::SetText(std::string id, TextArguments args) {
    request_.SetText(std::move(id), std::move(args));
    Refresh();
}

void ExText::SetText(std::vector<std::string> ids, TextArguments args) {
    request_.SetText(std::move(ids), std::move(args));
    Refresh();
}

void ExText::SetDateText(std::string id, TimeArguments args) {
    request_.SetDateText(std::move(id), std::move(args));
    Refresh();
}

void ExText::SetTimeSpanText(std::string id, SpanArguments args) {
    request_.SetTimeSpanText(std::move(id), std::move(args));
    Refresh();
}

}  // namespace Tamsine::UI
