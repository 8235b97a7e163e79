/*
 * Lets the user pick a picture from the device's gallery and turns it into a texture, asking for
 * read permission first. A refused permission leads to a dialog that can open the device settings,
 * and the pick then yields null. A chosen path goes to LoadPicture, which checks the size before
 * and after reading and then decodes. Callers get null for a refusal, a cancelled pick and an
 * unreadable picture alike.
 */
#include "app/ui/popup/GalleryImageLoader.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/ui/layer/DialogLayer.h"
#include "app/ui/layer/LayerHandler.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/rx/Operators.h"
#include "engine/scene/Component.h"
#include "framework/core/R7Debug.h"

namespace Tamsine {

namespace {

const char* const SettingsBodyOfGallery = "ご利用端末の設定画面より\n権限の変更が必要です";
const char* const SettingsLabelOfGallery = "設定";
const char* const CancelLabelOfGallery = "キャンセル";

Engine::Platform::Gallery& GalleryOfLoader() { return Engine::Platform::Gallery::Instance(); }

}  // namespace

GalleryImageLoader::Status GalleryImageLoader::CheckPermission(Engine::Platform::GalleryPermissionType type) {
    return PermissionOf(type);
}

// Asks the user at most once per call. Still ShouldAsk after the request counts as Failed, for
// which PickCore ends without a dialog; a state that is neither ShouldAsk nor Granted counts as
// FailedByPermission and brings up the settings dialog.
GalleryImageLoader::Status GalleryImageLoader::PermissionOf(Engine::Platform::GalleryPermissionType type) {
    using Engine::Platform::GalleryPermission;
    GalleryPermission state = GalleryOfLoader().CheckPermission(type);
    if (state == GalleryPermission::ShouldAsk) {
        state = GalleryOfLoader().RequestPermission(type);
        if (state == GalleryPermission::ShouldAsk) return Status::Failed;
    }
    return state == GalleryPermission::Granted ? Status::Success : Status::FailedByPermission;
}

Engine::Task<std::shared_ptr<Engine::Texture2D>> GalleryImageLoader::GetTextureFromGallery() {
    // The handler is read here and passed as an argument; the coroutine works with that copy and
    // reads no field of the loader after it has been suspended.
    return PickCore(layerHandler_);
}

Engine::Task<std::shared_ptr<Engine::Texture2D>> GalleryImageLoader::PickCore(LayerHandler* layerHandler) {
    const Status status = PermissionOf(Engine::Platform::GalleryPermissionType::Read);
    if (status == Status::Failed) co_return nullptr;
    if (status == Status::FailedByPermission) {
        Engine::Task<void> popup = OpenPopupCore(layerHandler);
        // Waits only until the dialog has been set up, not until a button is pressed, so null can
        // be returned while the dialog is still open. The user has to start a new pick after
        // changing the setting.
        co_await popup;
        co_return nullptr;
    }
    Engine::Task<std::optional<std::string>> picking = GalleryOfLoader().PickImage("", "image/*");
    std::optional<std::string> path = co_await picking;
    if (!path || path->empty()) co_return nullptr;
    co_return LoadPicture(*path);
}

std::shared_ptr<Engine::Texture2D> GalleryImageLoader::LoadPicture(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        Brivel::R7Debug::LogWarning("The picked picture cannot be read: " + error.message());
        return nullptr;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > Engine::ImageCodec::MaxEncodedBytes) {
        Brivel::R7Debug::LogWarning("The picked picture is larger than " +
                                    std::to_string(Engine::ImageCodec::MaxEncodedBytes) + " bytes.");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    // One byte past the cap tells a file that grew since it was measured.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Asking for one byte more than the measured size normally runs into the end of the file,
    // which sets the eof and fail bits. Only the bad bit is tested, as testing for failure would
    // refuse ordinary files.
    if (in.bad()) {
        Brivel::R7Debug::LogWarning("The picked picture cannot be read.");
        return nullptr;
    }
    // Cuts the buffer to what was really read, so the spare byte does not reach the decoder.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > Engine::ImageCodec::MaxEncodedBytes) {
        Brivel::R7Debug::LogWarning("The picked picture grew past the size limit while it was read.");
        return nullptr;
    }
    std::shared_ptr<Engine::Texture2D> texture =
        Engine::Texture2D::Create(1, 1, Engine::TextureFormat::RGBA32, true);
    // Refused pictures (no PNG or JPEG, corrupt, over the side or pixel caps) are logged there.
    if (!texture->LoadImage(bytes, true)) return nullptr;
    return texture;
}

Engine::Task<void> GalleryImageLoader::OpenPopupForOpeningSettings() { return OpenPopupCore(layerHandler_); }

// The handler must not be null, as it is used without a check.
Engine::Task<void> GalleryImageLoader::OpenPopupCore(LayerHandler* layerHandler) {
    Engine::Task<UI::DialogLayer*> adding = layerHandler->AddDialog(LayerType::Front);
    UI::DialogLayer* dialog = co_await adding;
    // The dialog can be missing or already closed by the time the wait ends; nothing is added to
    // it then.
    if (!dialog || dialog->Closed()) co_return;
    dialog->AddBody(SettingsBodyOfGallery);
    if (GalleryOfLoader().CanOpenSettings()) {
        dialog->AddPositiveButton(SettingsLabelOfGallery).AddNegativeButton(CancelLabelOfGallery);
        // Index 0 is taken as the settings button, which is added first, so the order of the two
        // buttons matters. The subscription ends with the dialog.
        Engine::TakeUntilDestroy(dialog->ButtonObs(), *dialog).Subscribe([](std::int32_t index) {
            if (index == 0) GalleryOfLoader().OpenSettings();
        });
    } else {
        // Where settings cannot be opened the dialog only informs, so nothing listens to its
        // button here.
        dialog->AddPositiveButton("OK");
    }
}

}  // namespace Tamsine
