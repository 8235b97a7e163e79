#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ui/widget/TextProvider.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Text.h"

namespace Tamsine::UI {

// The app's rich-text label: texts built from localisation keys by the one provider start-up
// installs, in the font of the language, which it follows when the language's font changes. A set
// whose format string does not fit its arguments throws FormatException and keeps the text shown.
class ExTmpText : public Engine::Text {
public:
    static void SetProvider(std::shared_ptr<TextProvider> provider);
    static const std::shared_ptr<TextProvider>& Provider();

    ExTmpText();
    ~ExTmpText() override;

    // The key set in the editor, shown at wake-up when nothing was set before.
    const std::string& key() const { return key_; }
    void SetKey(std::string value) { key_ = std::move(value); }
    const TextProvider::Request& request() const { return request_; }

    using Engine::Text::SetText;
    void SetText(std::string id, TextArguments args);
    void SetText(std::vector<std::string> ids, TextArguments args);
    void SetDateText(TimeArguments args) { SetDateText(std::string(), std::move(args)); }
    void SetDateText(std::string id, TimeArguments args);
    void SetTimeSpanText(SpanArguments args) { SetTimeSpanText(std::string(), std::move(args)); }
    void SetTimeSpanText(std::string id, SpanArguments args);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();
    void ApplyFont(const std::shared_ptr<Engine::FontAsset>& font);

    std::string key_;
    TextProvider::Request request_;
    Engine::CompositeDisposable disposables_;
};

}  // namespace Tamsine::UI
