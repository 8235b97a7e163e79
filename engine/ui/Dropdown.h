#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class GameObject;
class Text;

// A choice among text options. The caption text shows the chosen option; a click opens the list
// of options just below the control, over everything else, with a screen-wide blocker behind it:
// choosing an option or clicking beside the list closes it. The value is the chosen index, kept
// inside the options (0 while there are none). onValueChanged fires when the value changes.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        OptionData() = default;
        OptionData(std::string text) : text(std::move(text)) {}
        std::string text;
        friend bool operator==(const OptionData&, const OptionData&) = default;
    };

    Dropdown();
    ~Dropdown() override;

    Text* captionText() const;
    void SetCaptionText(Text* value);
    // The height of one row of the open list, in canvas units.
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float value) { itemHeight_ = value; }

    const std::vector<OptionData>& options() const { return options_; }
    // Each change of the options keeps the value inside them, quietly, and shows the caption anew.
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& options);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    UIEvent<int>& onValueChanged() { return onValueChanged_; }
    // The caption shows the chosen option's text (nothing without options).
    void RefreshShownValue();

    bool IsExpanded() const { return static_cast<bool>(list_); }
    // Opens the list (when active and interactable); Hide closes it.
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int value, bool sendCallback);
    int Clamp(int value) const;
    void Choose(int index);

    ObjectRef<Text> captionText_;
    std::vector<OptionData> options_;
    int value_ = 0;
    float itemHeight_ = 40;
    UIEvent<int> onValueChanged_;
    ObjectRef<GameObject> list_;
    ObjectRef<GameObject> blocker_;
};

}  // namespace Engine
