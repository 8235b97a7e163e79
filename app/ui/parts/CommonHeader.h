#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"

namespace Brivel::Input {
class NativeEditText;
}
namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExTmpText;

// The header bar of most screens: back button, title, subtitle, an optional search field and sort
// button, coloured light or dark.
class CommonHeader : public Engine::MonoBehaviour {
public:
    enum class OptionType : std::int32_t {
        None = 0,
        Input = 1,
        MainText = 2,
        SubText = 4,
        Back = 8,
        Sort = 16,
        Minimum = 10,   // MainText | Back
        WithSort = 26,  // MainText | Back | Sort
        Search = 9,     // Input | Back
    };

    static constexpr const char* TitleSuffix = "...";

    // Set by the template.
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<ExButton> sortButton;
    // The title: a native text in the templates; any text of the engine serves.
    Engine::ObjectRef<Engine::Text> mainText;
    std::int32_t mainTextMaxWidth = 540;
    Engine::ObjectRef<ExTmpText> subText;
    Engine::ObjectRef<Brivel::Input::NativeEditText> input;
    Engine::ObjectRef<Engine::GameObject> inputRoot;
    Engine::ObjectRef<Engine::Image> bgImage;
    std::vector<Engine::ObjectRef<Engine::Image>> iconImages;
    PaletteColorProperty bgLightColor, bgDarkColor, iconLightColor, iconDarkColor;
    PaletteColorProperty mainTextLightColor, mainTextDarkColor, subTextLightColor, subTextDarkColor;

    // Shows the parts whose bits are set and hides the others; without a search root nothing
    // changes.
    void SetupOption(OptionType optionType);
    // The title shortened to mainTextMaxWidth with "..." (no shortening at 0 or less); the subtitle
    // shown only when not empty.
    void SetText(const std::string& mainText, const std::string& subText);
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> SortObservable() const;
    // The search text trimmed of surrounding white space; "" until the header starts.
    const Engine::Rx::ReadOnlyReactiveProperty<std::string>& InputValue() const { return inputValue; }
    void SetupColor(bool lightColor);
    // A post list's header: the sort button or none, the texts and the colours.
    void SetupPostListHeader(const std::string& title, const std::string& subText, bool useSort, bool isLightUi);
    // Used when the native field is created.
    void SetPlaceHolder(const std::string& placeHolder);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Rx::ReactiveProperty<std::string> inputValue{std::string()};
    Engine::CompositeDisposable disposables;
};

constexpr CommonHeader::OptionType operator|(CommonHeader::OptionType a, CommonHeader::OptionType b) {
    return static_cast<CommonHeader::OptionType>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr CommonHeader::OptionType operator&(CommonHeader::OptionType a, CommonHeader::OptionType b) {
    return static_cast<CommonHeader::OptionType>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

}  // namespace Tamsine::UI
