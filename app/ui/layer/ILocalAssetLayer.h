#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "engine/rx/Observable.h"
#include "engine/tasks/Task.h"
#include "framework/asset/IProgress.h"

namespace Tamsine {

// The screen facade as the local content download uses it: the download gauge on the System layer
// and the common dialog. Main thread.
class ILocalAssetLayer {
public:
    // A common dialog being filled in; buttons are numbered from 0 in the order added.
    class IDialog {
    public:
        virtual ~IDialog() = default;
        virtual IDialog& AddTitle(const std::string& text) = 0;
        virtual IDialog& AddBody(const std::string& text) = 0;
        virtual IDialog& AddPositiveButton(const std::string& label) = 0;
        // A positive button (0), then a negative one (1).
        virtual IDialog& SetupTwoButton(const std::string& okText, const std::string& ngText) = 0;
        // The pressed button's index, -1 when the dialog closed without one; ends with the dialog.
        virtual Engine::Rx::Observable<std::int32_t> ButtonObs() const = 0;
    };

    // The open download gauge; several handles may share one screen.
    class IAssetDownload {
    public:
        virtual ~IAssetDownload() = default;
        // The gauge follows `progress`, and disposes it when it closes.
        virtual void Setup(std::shared_ptr<Brivel::Asset::IProgress> progress) = 0;
        // Closes the screen at once; nothing when it is closed already.
        virtual void Close() = 0;
    };

    virtual ~ILocalAssetLayer() = default;

    // Whether a screen of the kind is open on the layer.
    virtual bool Exists(LayerType layer, SubLayerType subLayer) = 0;
    // Opens the AssetDownload screen on the System layer, or brings the open one to the front;
    // null when it cannot be shown.
    virtual Engine::Task<std::shared_ptr<IAssetDownload>> AddAssetDownloadAsync() = 0;
    // A new common dialog on the layer; null when none can be shown.
    virtual Engine::Task<std::shared_ptr<IDialog>> AddDialogAsync(LayerType layer) = 0;
};

}  // namespace Tamsine
