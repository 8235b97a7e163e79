/*
 * Fills, colours and switches the parts of a bar and passes on its search text as a reactive
 * value. Start ties the native field's changes to inputValue, and OnDestroy cuts that tie through
 * the shared disposables. SetupOption and SetText both decide whether the subtitle is visible, so
 * the later call wins. SetText, SetupColor and SetPlaceHolder skip parts that are not set.
 */
#include "app/ui/parts/CommonHeader.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/text/TextExtension.h"
#include "engine/core/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/input/NativeEditText.h"

namespace Tamsine::UI {

namespace {

// Compares with `bit` rather than with zero, so a combined value counts only when all its bits are
// set: WithSort (26) & Sort (16) gives 16, true; Minimum (10) & Sort gives 0, false.
bool HasBitOfHeader(CommonHeader::OptionType set, CommonHeader::OptionType bit) {
    return (set & bit) == bit;
}

template <class T>
void ShowPartOfHeader(const Engine::ObjectRef<T>& part, bool show) {
    if (part) part->gameObject()->SetActive(show);
}

}  // namespace

void CommonHeader::Start() {
    Brivel::Input::NativeEditText* field = input.Get();
    if (!field) return;
    // Read once here, as the listener below hears only of later changes.
    inputValue.SetValue(Engine::Trim(field->Text()));
    Engine::ObjectRef<Brivel::Input::NativeEditText> source(field);
    const auto id = field->onTextChanged().AddListener(
        [this](const std::string& text) { inputValue.SetValue(Engine::Trim(text)); });
    // The listener captures `this`, so it has to be removed before the header is gone. The field
    // may be destroyed first, so it is looked up again through the reference instead of a raw
    // pointer.
    disposables.Add(Engine::Disposable::Create([source, id] {
        if (auto* still = source.Get()) still->onTextChanged().RemoveListener(id);
    }));
}

void CommonHeader::OnDestroy() { disposables.Dispose(); }

void CommonHeader::SetupOption(OptionType optionType) {
    if (!inputRoot) return;
    inputRoot->SetActive(HasBitOfHeader(optionType, OptionType::Input));
    ShowPartOfHeader(mainText, HasBitOfHeader(optionType, OptionType::MainText));
    ShowPartOfHeader(subText, HasBitOfHeader(optionType, OptionType::SubText));
    ShowPartOfHeader(backButton, HasBitOfHeader(optionType, OptionType::Back));
    ShowPartOfHeader(sortButton, HasBitOfHeader(optionType, OptionType::Sort));
}

void CommonHeader::SetText(const std::string& title, const std::string& subtitle) {
    if (mainText) {
        mainText->SetText(title);
        if (mainTextMaxWidth > 0)
            TextExtension::DecreaseTextWithinWidth(mainText.Get(), static_cast<float>(mainTextMaxWidth), TitleSuffix);
    }
    if (subText) {
        subText->SetText(subtitle);
        subText->gameObject()->SetActive(!subtitle.empty());
    }
}

Engine::Rx::Observable<Engine::Rx::Unit> CommonHeader::BackObservable() const {
    return OnClickAsObservable(backButton.Get());
}

Engine::Rx::Observable<Engine::Rx::Unit> CommonHeader::SortObservable() const {
    return OnClickAsObservable(sortButton.Get());
}

void CommonHeader::SetupColor(bool lightColor) {
    if (bgImage) bgImage->SetColor((lightColor ? bgLightColor : bgDarkColor).Color());
    const Engine::Color icon = (lightColor ? iconLightColor : iconDarkColor).Color();
    for (const auto& image : iconImages)
        if (image) image->SetColor(icon);
    if (mainText) mainText->SetColor((lightColor ? mainTextLightColor : mainTextDarkColor).Color());
    if (subText) subText->SetColor((lightColor ? subTextLightColor : subTextDarkColor).Color());
}

void CommonHeader::SetPlaceHolder(const std::string& placeHolder) {
    if (input) input->SetPlaceHolder(placeHolder);
}

void CommonHeader::SetupPostListHeader(const std::string& title, const std::string& subText, bool useSort,
                                       bool isLightUi) {
    // Neither value carries the SubText bit, so this call hides the subtitle; SetText has to come
    // after it to bring back a non-empty one.
    SetupOption(useSort ? OptionType::WithSort : OptionType::Minimum);
    SetText(title, subText);
    SetupColor(isLightUi);
}

}  // namespace Tamsine::UI
