/*
 * Stands in for the real screens by keeping dialogs and a gauge in memory. A dialog is listed when
 * created, announced once it has buttons, and answered through Press or CloseDialog, which feed
 * its button stream. A gauge takes ownership of the progress it is given and copies its values
 * into the owner's list and stream. Callers can hold dialogs and gauges longer than the owner, so
 * both share its `alive_` flag and use `owner_` only while that is true.
 */
#include "app/ui/layer/RecordingLocalAssetLayer.h"

#include <algorithm>
#include <utility>

#include "engine/tasks/Tasks.h"

namespace Tamsine {

class RecordingLocalAssetLayer::RecordedDialog final : public ILocalAssetLayer::IDialog {
public:
    RecordedDialog(RecordingLocalAssetLayer& owner, LayerType layer) : owner_(owner), alive_(owner.alive_) {
        dialog.layer = layer;
    }

    IDialog& AddTitle(const std::string& text) override {
        dialog.title = text;
        // Changing a text drops the buttons, so the next button added announces the dialog again
        // with its new text.
        dialog.buttons.clear();
        return *this;
    }
    IDialog& AddBody(const std::string& text) override {
        dialog.body = text;
        dialog.buttons.clear();
        return *this;
    }
    IDialog& AddPositiveButton(const std::string& label) override {
        AddButtons({label});
        return *this;
    }
    IDialog& SetupTwoButton(const std::string& okText, const std::string& ngText) override {
        // Both labels go in with one call, so the announcement carries both; `okText` gets index 0
        // and `ngText` index 1 on a dialog without buttons.
        AddButtons({okText, ngText});
        return *this;
    }
    Engine::Rx::Observable<std::int32_t> ButtonObs() const override { return buttons_; }

    // Answers the button stream once and ends it.
    void Finish(std::int32_t index) {
        if (!dialog.open) return;
        // State changes before the stream fires, so a handler that calls Press or CloseDialog no
        // longer finds this dialog open, and a second Finish does nothing.
        dialog.open = false;
        dialog.pressed = index;
        buttons_.OnNext(index);
        buttons_.OnCompleted();
    }

    Dialog dialog;

private:
    void AddButtons(std::vector<std::string> labels) {
        const bool first = dialog.buttons.empty();
        dialog.buttons.insert(dialog.buttons.end(), labels.begin(), labels.end());
        // Only the step from no buttons to some is announced; a second AddPositiveButton extends
        // the list silently. An observer may call Press right here, before the dialog's creator
        // has subscribed to ButtonObs.
        if (first && *alive_) owner_.dialogSubject_.OnNext(dialog);
    }

    RecordingLocalAssetLayer& owner_;
    std::shared_ptr<bool> alive_;
    // Late subscribers still learn the button.
    Engine::Rx::ReplaySubject<std::int32_t> buttons_{1};
};

class RecordingLocalAssetLayer::RecordedGauge final : public ILocalAssetLayer::IAssetDownload {
public:
    explicit RecordedGauge(RecordingLocalAssetLayer& owner) : owner_(owner), alive_(owner.alive_) {}
    ~RecordedGauge() override { Release(); }

    void Setup(std::shared_ptr<Brivel::Asset::IProgress> value) override {
        if (closed_ || !*alive_) {
            // Ownership passes with the call, so a progress that will not be followed is still
            // disposed.
            if (value) value->Dispose();
            return;
        }
        Release();
        progress_ = std::move(value);
        // A null progress counts as a set-up too, but records no value.
        ++owner_.setupCount_;
        if (!progress_) return;
        Record(progress_->Value());
        subscription_ = progress_->OnChangedValue().Subscribe([this](float changed) { Record(changed); });
    }

    void Close() override {
        if (closed_) return;
        closed_ = true;
        Release();
        // The reset comes last because it may drop the final reference and destroy this gauge. The
        // comparison keeps a gauge from clearing an owner slot that holds another one.
        if (*alive_ && owner_.gauge_.get() == this) owner_.gauge_.reset();
    }

private:
    void Record(float value) {
        if (!*alive_) return;
        // Stored before it is sent, so an observer reading ProgressValues already finds the new
        // value.
        owner_.progressValues_.push_back(value);
        owner_.progressSubject_.OnNext(value);
    }

    void Release() {
        // The subscription's callback captures a bare `this`, so it has to end here, also when the
        // destructor calls.
        subscription_.Dispose();
        subscription_ = {};
        if (auto released = std::exchange(progress_, nullptr)) released->Dispose();
    }

    RecordingLocalAssetLayer& owner_;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<Brivel::Asset::IProgress> progress_;
    Engine::Disposable subscription_;
    bool closed_ = false;
};

RecordingLocalAssetLayer::RecordingLocalAssetLayer() = default;

RecordingLocalAssetLayer::~RecordingLocalAssetLayer() {
    *alive_ = false;
    // With `alive_` already false, Close disposes the progress but leaves `gauge_` alone, so the
    // pointer is not cleared in the middle of a call made through it.
    if (gauge_) gauge_->Close();
}

bool RecordingLocalAssetLayer::Exists(LayerType layer, SubLayerType subLayer) {
    return layer == LayerType::System && subLayer == SubLayerType::AssetDownload && gauge_ != nullptr;
}

Engine::Task<std::shared_ptr<ILocalAssetLayer::IAssetDownload>> RecordingLocalAssetLayer::AddAssetDownloadAsync() {
    // While a gauge is open, callers share it and the open count stays put; after its Close the
    // next call makes a new one.
    if (!gauge_) {
        gauge_ = std::make_shared<RecordedGauge>(*this);
        ++openCount_;
    }
    return Engine::Tasks::FromResult(std::shared_ptr<IAssetDownload>(gauge_));
}

Engine::Task<std::shared_ptr<ILocalAssetLayer::IDialog>> RecordingLocalAssetLayer::AddDialogAsync(LayerType layer) {
    auto dialog = std::make_shared<RecordedDialog>(*this, layer);
    // Dialogs stay in the list after closing, which is what lets Dialogs report the whole history.
    dialogs_.push_back(dialog);
    return Engine::Tasks::FromResult(std::shared_ptr<IDialog>(dialog));
}

bool RecordingLocalAssetLayer::Press(std::int32_t index) {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
        if (!(*it)->dialog.open) continue;
        // Only the newest open dialog is considered. If it has one button, Press(1) returns false
        // even when an older open dialog has two.
        if (index < 0 || static_cast<std::size_t>(index) >= (*it)->dialog.buttons.size()) return false;
        const auto pressed = *it;  // a handler may open further dialogs
        pressed->Finish(index);
        return true;
    }
    return false;
}

bool RecordingLocalAssetLayer::CloseDialog() {
    for (auto it = dialogs_.rbegin(); it != dialogs_.rend(); ++it) {
        if (!(*it)->dialog.open) continue;
        const auto closed = *it;
        // Subscribers receive -1 as a value before the stream completes, so they must tell it
        // apart from a button index.
        closed->Finish(-1);
        return true;
    }
    return false;
}

std::vector<RecordingLocalAssetLayer::Dialog> RecordingLocalAssetLayer::Dialogs() const {
    std::vector<Dialog> all;
    all.reserve(dialogs_.size());
    // Copies are returned, so a result does not change when a dialog is pressed later.
    for (const auto& dialog : dialogs_) all.push_back(dialog->dialog);
    return all;
}

}  // namespace Tamsine
