#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/coord/UiEvent.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Observer.h"
#include "engine/rx/ReactiveProperty.h"

namespace Engine {
class Texture2D;
}

namespace Tamsine::UI {

// The page overview of a post of several pictures.
class IMultiCoordPreviewView {
public:
    using TextureValue = Engine::Rx::ReadOnlyReactiveProperty<std::shared_ptr<Engine::Texture2D>>;
    // The page's picture as it is rendered; none for an index without a page.
    using GetTexture = std::function<std::optional<TextureValue>(std::int32_t index)>;

    virtual ~IMultiCoordPreviewView() = default;

    // One page item per page, `selectedIndex` selected; "{0}/{1}" pages of the maximum; the add
    // and duplicate buttons below the maximum; save from 2 pages, save-draft from 1.
    virtual void Setup(std::int32_t pageCount, std::int32_t selectedIndex, std::int32_t maxCount,
                       GetTexture getTexture) = 0;
    // Removes that page item and selects the same index or the new last page.
    virtual void OnRemove(std::int32_t index) = 0;
    // Adds a page item after index and keeps index selected.
    virtual void OnDuplicate(std::int32_t index) = 0;
    virtual void OnMove(std::int32_t from, std::int32_t to) = 0;

    // The close button or the back key.
    virtual Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() = 0;
    // The selected page (edit button) or the page count (add button).
    virtual Engine::Rx::Observable<std::int32_t> EditObservable() = 0;
    virtual Engine::Rx::Observable<std::int32_t> DeleteButtonObservable() = 0;
    virtual Engine::Rx::Observable<std::int32_t> DuplicateButtonObservable() = 0;
    // (page, page - 1) or (page, page + 1).
    virtual Engine::Rx::Observable<std::pair<std::int32_t, std::int32_t>> MoveObservable() = 0;
    // The code each button carries.
    virtual Engine::Rx::Observable<Coord::UiEvent> SaveButtonObservable() = 0;
    virtual Engine::Rx::Observable<Coord::UiEvent> SaveDraftButtonObservable() = 0;
};

}  // namespace Tamsine::UI
