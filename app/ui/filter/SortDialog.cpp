/*
 * Shows one sort key with its direction on pairs of switches and reads the pairs back as a list of
 * keys with directions. Setup picks the key, writes its pair and shows or hides the optional rows.
 * Result turns the switches into directions again, so the choice lives in the widgets alone.
 */
#include "app/ui/filter/SortDialog.h"

#include "app/ui/control/ClickObservable.h"

namespace Tamsine::UI::Filter {

namespace {

bool IsOnOfSortDialog(const Engine::ObjectRef<ExToggle>& toggle) {
    const ExToggle* target = toggle.Get();
    return target && target->isOn();
}

void ShowOfSortDialog(const Engine::ObjectRef<Engine::GameObject>& row, bool shown) {
    if (Engine::GameObject* target = row.Get()) target->SetActive(shown);
}

}  // namespace

void SortDialog::Setup(const std::string& title, const SortMap& defaultSort, bool showPossessions, bool showLastUse,
                       bool useSaveToggle, bool defaultIsSave) {
    if (ExTmpText* text = titleText.Get()) text->SetText(title);

    SortType key = SortType::AcquisitionTime;
    Sort direction = Sort::None;
    // Later entries with a direction are ignored: Release None, Possessions Desc, AcquisitionTime
    // Asc gives Possessions Desc.
    for (const auto& [type, sort] : defaultSort) {
        if (sort == Sort::None) continue;
        key = type;
        direction = sort;
        break;
    }

    // These two keys have no row that can be hidden, so no flag is checked. Without a sorted entry
    // this is acquisition time with None, which switches that pair off.
    if (key == SortType::AcquisitionTime || key == SortType::Release) SetPair(Toggles(key), direction);
    ShowOfSortDialog(possessionsParent, showPossessions);
    if (key == SortType::Possessions && showPossessions) SetPair(possessionsToggles, direction);
    ShowOfSortDialog(lastUseParent, showLastUse);
    if (key == SortType::LastUseTime && showLastUse) SetPair(lastUseToggles, direction);
    ShowOfSortDialog(saveParent, useSaveToggle);
    if (useSaveToggle)
        if (ExToggle* save = saveToggle.Get()) save->SetIsOn(defaultIsSave);
}

SortDialog::SortResult SortDialog::Result() const {
    SortResult result;
    for (SortType type : {SortType::AcquisitionTime, SortType::Release, SortType::Possessions, SortType::LastUseTime})
        result.sort.emplace_back(type, ReadPair(Toggles(type)));
    // A hidden row's switch may still be on, so the row's own active state decides whether it
    // counts.
    const Engine::GameObject* saveRow = saveParent.Get();
    result.isSave = saveRow && saveRow->activeSelf() && IsOnOfSortDialog(saveToggle);
    return result;
}

Engine::Rx::Observable<Engine::Rx::Unit> SortDialog::ConfirmObservable() const {
    return OnClickAsObservable(confirmButton.Get());
}

// An unknown key falls back to the acquisition pair, so there is a valid pair to refer to.
const SortDialog::TogglePair& SortDialog::Toggles(SortType type) const {
    switch (type) {
    case SortType::Release:
        return releaseToggles;
    case SortType::Possessions:
        return possessionsToggles;
    case SortType::LastUseTime:
        return lastUseToggles;
    case SortType::AcquisitionTime:
    default:
        return acquisitionToggles;
    }
}

// None switches both off, and a missing switch is skipped.
void SortDialog::SetPair(const TogglePair& pair, Sort sort) {
    // The switch that goes off first, so a group never sees two on.
    const bool ascending = sort == Sort::Asc;
    const bool descending = sort == Sort::Desc;
    ExToggle* asc = pair[0].Get();
    ExToggle* desc = pair[1].Get();
    if (asc && !ascending) asc->SetIsOn(false);
    if (desc && !descending) desc->SetIsOn(false);
    if (asc && ascending) asc->SetIsOn(true);
    if (desc && descending) desc->SetIsOn(true);
}

// Ascending is checked first and wins should both be on.
SortDialog::Sort SortDialog::ReadPair(const TogglePair& pair) {
    if (IsOnOfSortDialog(pair[0])) return Sort::Asc;
    if (IsOnOfSortDialog(pair[1])) return Sort::Desc;
    return Sort::None;
}

}  // namespace Tamsine::UI::Filter
