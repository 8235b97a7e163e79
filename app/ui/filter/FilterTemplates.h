#pragma once

namespace Tamsine::UI::Filter {

// The plain built-in templates of the item filter's dialogs: "UI/Common/Filter/FilterDialog",
// "UI/Common/Filter/SearchFilterDialog", "UI/Common/Filter/SelectFilterDialog" and
// "UI/Common/Filter/SortDialog". Each is a centred panel over the curtain, fading in and out.
class FilterTemplates {
public:
    // Registers each at its kind's path unless something registered one there before.
    static void Register();
};

}  // namespace Tamsine::UI::Filter
