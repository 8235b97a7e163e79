/*
 * Holds the active palette in one process-wide state and turns its changes into observables of
 * single entries. Each entry subscriber listens on two levels: to replacements of the active
 * palette, and to the changes of one id in whichever palette is active. Values are read back
 * through the store's getters, so the state must hold the new palette before the change is
 * announced.
 */
#include "engine/ui/ColorPaletteStore.h"

#include "engine/core/Application.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"

namespace Engine {

namespace {

struct PaletteStoreState {
    std::shared_ptr<ColorPalette> active;
    Rx::Subject<std::shared_ptr<ColorPalette>> activeChanged;
    // Declared last, so it is destroyed first, while the members its callback touches still exist;
    // the reset publishes nothing.
    PlayerLoopRegistration shutdown = Application::OnShutdown([this] { active.reset(); });
};

PaletteStoreState& PaletteStore() {
    static PaletteStoreState state;
    return state;
}

// The value of `id` in the active palette, now and whenever it changes.
template <class T>
Rx::Observable<T> ObservePaletteEntry(std::string id, std::optional<T> (*get)(std::string_view)) {
    return Rx::Create<T>([id = std::move(id), get](const Rx::Observer<T>& observer) {
        auto entryChanges = std::make_shared<SerialDisposable>();
        auto publish = [id, get, observer] {
            if (auto value = get(id)) observer.OnNext(*value);
        };
        auto follow = [id, entryChanges, publish](const std::shared_ptr<ColorPalette>& palette) {
            // Filling the slot drops the subscription to the previous palette; with a null palette
            // it stays empty and publish finds no value, so the observer keeps its last one.
            entryChanges->SetDisposable(palette ? palette->Changed()
                                                      .Where([id](const std::string& changed) { return changed == id; })
                                                      .Subscribe([publish](const std::string&) { publish(); })
                                                : Disposable());
            publish();
        };
        Disposable paletteChanges = PaletteStore().activeChanged.Subscribe(follow);
        follow(PaletteStore().active);
        return Disposable::Create([entryChanges, paletteChanges] {
            // The outer subscription goes first, so that no palette change can refill the slot
            // after it is disposed.
            paletteChanges.Dispose();
            entryChanges->Dispose();
        });
    });
}

}  // namespace

std::shared_ptr<ColorPalette> ColorPaletteStore::ActivePalette() { return PaletteStore().active; }

void ColorPaletteStore::SetActivePalette(std::shared_ptr<ColorPalette> palette) {
    auto& state = PaletteStore();
    // Compares pointers, not contents: loading the same name again makes a new object and counts
    // as a change.
    if (state.active == palette) return;
    state.active = std::move(palette);
    state.activeChanged.OnNext(state.active);
}

bool ColorPaletteStore::SetActivePalette(std::string_view name) {
    auto palette = ColorPalette::Load(name);
    // A failed load leaves the current palette active.
    if (!palette) return false;
    SetActivePalette(std::move(palette));
    return true;
}

std::optional<Color> ColorPaletteStore::GetColor(std::string_view id) {
    const auto& active = PaletteStore().active;
    return active ? active->GetColor(id) : std::nullopt;
}

std::optional<Gradient> ColorPaletteStore::GetGradient(std::string_view id) {
    const auto& active = PaletteStore().active;
    return active ? active->GetGradient(id) : std::nullopt;
}

Rx::Observable<Color> ColorPaletteStore::ObserveColor(std::string id) {
    return ObservePaletteEntry<Color>(std::move(id), &ColorPaletteStore::GetColor);
}

Rx::Observable<Gradient> ColorPaletteStore::ObserveGradient(std::string id) {
    return ObservePaletteEntry<Gradient>(std::move(id), &ColorPaletteStore::GetGradient);
}

Rx::Observable<std::shared_ptr<ColorPalette>> ColorPaletteStore::ActivePaletteObservable() {
    return PaletteStore().activeChanged.StartWith(PaletteStore().active);
}

}  // namespace Engine
