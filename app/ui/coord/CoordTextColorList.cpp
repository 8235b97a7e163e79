/*
 * Fills a colour list with cells from the configuration and keeps one of them marked as chosen.
 * Build makes the cells and wires their buttons to SelectIndex, which moves the frame and
 * publishes the new index; Select calls the same method after a search by colour, and Tap reaches
 * it through a click on the cell's button. A cell's index is its place in the vector, so the click
 * handlers and the published index hold good until the next Build.
 */
#include "app/ui/coord/CoordTextColorList.h"

#include <cmath>

#include "app/config/CoordTextColorConfiguration.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Tamsine::UI {

namespace {

constexpr Engine::Color WhiteOfColorList{1, 1, 1, 1};
constexpr Engine::Color TransparentOfColorList{0, 0, 0, 0};

void SetActiveOfColorList(const Engine::ObjectRef<Engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

bool CoordTextColorList::SameColor(Engine::Color a, Engine::Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    // Alpha weighs as much as the colour channels. One step of 1/255 in a single channel gives
    // about 1.5e-5 and counts as different, while float noise of 1e-6 gives 1e-12 and counts as
    // equal.
    return r * r + g * g + bl * bl + al * al < 1e-10f;
}

void CoordTextColorListItem::Setup(Engine::Color value) {
    color = value;
    const bool white = CoordTextColorList::SameColor(value, WhiteOfColorList);
    // Transparent means four channels near zero. {1, 1, 1, 0} is 3 away from it and 1 away from
    // white, so it falls to the tinted picture.
    const bool none = !white && CoordTextColorList::SameColor(value, TransparentOfColorList);
    SetActiveOfColorList(whiteImage, white);
    SetActiveOfColorList(noneImage, none);
    if (Engine::Image* image = colorImage.Get()) {
        image->gameObject()->SetActive(!white && !none);
        image->SetColor(value);
    }
}

void CoordTextColorListItem::SetSelected(bool selected) { SetActiveOfColorList(frameImage, selected); }

bool CoordTextColorListItem::IsSelected() const { return frameImage && frameImage->activeSelf(); }

void CoordTextColorList::Build(bool withTransparent, float bottomInset) {
    // The old handlers carry indices into the vector that is about to be refilled, so they go
    // first.
    cellSubscriptions.Clear();
    for (const auto& cell : cells)
        if (cell) Engine::Object::Destroy(cell->gameObject());
    cells.clear();
    // With none selected, the closing SelectIndex(0) is a change even if cell 0 was chosen before
    // the rebuild.
    selected.SetValue(-1);

    if (!paddingGrown) {
        // Set before the inset is looked at: the first call settles the padding, even with an
        // inset of zero, and rebuilds don't add it again.
        paddingGrown = true;
        if (Engine::VerticalLayoutGroup* group = verticalLayoutGroup.Get(); group && std::isfinite(bottomInset) && bottomInset > 0) {
            Engine::RectOffset padding = group->padding();
            // The cast drops the fraction, so an inset of 34.7 adds 34.
            padding.bottom += static_cast<int>(bottomInset);
            group->SetPadding(padding);
        }
    }

    if (!listItemPrefab) return;
    Engine::ObjectRef<CoordTextColorList> self(this);
    const auto add = [&](Engine::Transform* parent, Engine::Color color) {
        if (!parent) return;
        CoordTextColorListItem* cell = listItemPrefab.Instantiate(parent);
        cell->gameObject()->SetActive(true);
        cell->Setup(color);
        cell->SetSelected(false);
        const int index = static_cast<int>(cells.size());
        cells.emplace_back(cell);
        if (ExButton* button = cell->selectButton.Get())
            cellSubscriptions.Add(OnClickAsObservable(button).Subscribe([self, index](Engine::Rx::Unit) {
                if (CoordTextColorList* list = self.Get()) list->SelectIndex(index);
            }));
    };
    if (withTransparent) add(basicColorRoot.Get(), TransparentOfColorList);
    if (config) {
        for (const Engine::Color& color : config->BasicColors()) add(basicColorRoot.Get(), color);
        for (const Engine::Color& color : config->PastelColors()) add(pastelColorRoot.Get(), color);
    }
    if (!cells.empty()) SelectIndex(0);
}

void CoordTextColorList::SelectIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) return;
    const int previous = selected.Value();
    if (previous >= 0 && static_cast<std::size_t>(previous) < cells.size() && cells[previous])
        cells[previous]->SetSelected(false);
    if (cells[index]) cells[index]->SetSelected(true);
    // Published after the frames have moved, so a subscriber that looks at the cells finds the new
    // one marked.
    selected.SetValue(index);
}

bool CoordTextColorList::Select(Engine::Color color) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] && SameColor(cells[i]->Color(), color)) {
            SelectIndex(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void CoordTextColorList::Tap(std::size_t index) {
    if (index >= cells.size() || !cells[index]) return;
    ExButton* button = cells[index]->selectButton.Get();
    if (!button) return;
    // Releases the app-wide button lock, so that an earlier press doesn't swallow this one.
    ExButton::SetAnyProcess(false);
    Engine::PointerEventData data;
    data.SetButton(Engine::PointerEventData::InputButton::Left);
    button->OnPointerClick(data);
}

std::vector<Engine::Color> CoordTextColorList::Colors() const {
    std::vector<Engine::Color> colors;
    for (const auto& cell : cells)
        if (cell) colors.push_back(cell->Color());
    return colors;
}

Engine::Color CoordTextColorList::SelectedColor() const {
    const int index = selected.Value();
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size() || !cells[index]) return WhiteOfColorList;
    return cells[index]->Color();
}

void CoordTextColorList::OnDestroy() {
    cellSubscriptions.Dispose();
    selected.Dispose();
}

}  // namespace Tamsine::UI
