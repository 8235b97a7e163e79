#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/layer/ILocalAssetLayer.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

// A screen facade for tests and tools that draws nothing: every screen opens at once, dialogs are
// kept with their texts and buttons until pressed, and the download gauge's values are recorded.
// Main thread.
class RecordingLocalAssetLayer final : public ILocalAssetLayer {
public:
    struct Dialog {
        LayerType layer = LayerType::Front;
        std::string title;
        std::string body;
        std::vector<std::string> buttons;
        bool open = true;
        // The button that closed it; -1 while open or when closed without one.
        std::int32_t pressed = -1;
    };

    RecordingLocalAssetLayer();
    ~RecordingLocalAssetLayer() override;
    RecordingLocalAssetLayer(const RecordingLocalAssetLayer&) = delete;
    RecordingLocalAssetLayer& operator=(const RecordingLocalAssetLayer&) = delete;

    // Only the download screen on the System layer is known.
    bool Exists(LayerType layer, SubLayerType subLayer) override;
    Engine::Task<std::shared_ptr<IAssetDownload>> AddAssetDownloadAsync() override;
    Engine::Task<std::shared_ptr<IDialog>> AddDialogAsync(LayerType layer) override;

    // Presses button `index` of the newest open dialog; false when there is none or it lacks the
    // button.
    bool Press(std::int32_t index);
    // Closes the newest open dialog without a button; false when none is open.
    bool CloseDialog();

    // Every dialog opened, oldest first.
    std::vector<Dialog> Dialogs() const;
    // A dialog as soon as its first buttons are added (texts come before buttons).
    Engine::Rx::Observable<Dialog> DialogObservable() const { return dialogSubject_; }
    // The gauge's value at each set-up, then each change it follows.
    Engine::Rx::Observable<float> ProgressObservable() const { return progressSubject_; }
    const std::vector<float>& ProgressValues() const { return progressValues_; }
    bool AssetDownloadOpen() const { return gauge_ != nullptr; }
    // How often the download screen was opened anew, and set up.
    int AssetDownloadOpenCount() const { return openCount_; }
    int AssetDownloadSetupCount() const { return setupCount_; }

private:
    class RecordedDialog;
    class RecordedGauge;

    std::vector<std::shared_ptr<RecordedDialog>> dialogs_;
    std::shared_ptr<RecordedGauge> gauge_;
    Engine::Rx::Subject<Dialog> dialogSubject_;
    Engine::Rx::Subject<float> progressSubject_;
    std::vector<float> progressValues_;
    int openCount_ = 0;
    int setupCount_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
