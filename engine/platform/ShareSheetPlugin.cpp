#include "engine/platform/ShareSheetPlugin.h"

#include <string_view>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "engine/platform/AndroidJavaException.h"
#include "engine/platform/StandInFiles.h"

namespace Engine::Platform {

namespace {

const std::string& ShareArgument(const std::string& method, std::span<const AndroidValue> args, std::size_t index) {
    const auto* text = std::get_if<std::string>(&args[index]);
    if (!text)
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + method + " argument " +
                                   std::to_string(index) + " is " + std::string(AndroidTypeName(args[index])) +
                                   ", not String");
    return *text;
}

const std::vector<std::uint8_t>& BytesArgument(const std::string& method, std::span<const AndroidValue> args,
                                               std::size_t index) {
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&args[index]);
    if (!bytes)
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + method + " argument " +
                                   std::to_string(index) + " is " + std::string(AndroidTypeName(args[index])) +
                                   ", not byte[]");
    return *bytes;
}

// The sheet keeps files under their own name only; anything that could leave the folder is refused.
std::string PlainFileName(const std::string& method, const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        throw AndroidJavaException("java.lang.IllegalArgumentException: " + method + " needs a plain file name");
    return name;
}

std::size_t ExpectedArguments(const std::string& method) {
    if (method == "ShareText") return 2;
    if (method == "ShareImage" || method == "ShareFile" || method == "SharePng") return 3;
    return 0;
}

}  // namespace

std::vector<AndroidClassRegistration> ShareSheetPlugin::Register() {
    std::vector<AndroidClassRegistration> registrations;
    registrations.push_back(AndroidBridge::Register(TextClassName, shared_from_this()));
    registrations.push_back(AndroidBridge::Register(ImageClassName, shared_from_this()));
    return registrations;
}

std::filesystem::path ShareSheetPlugin::ShareFolder() { return StandInFiles::Folder() / "share"; }

std::optional<std::string> ShareSheetPlugin::Failure() const {
    return failure_ ? *failure_ : Settings::Get("ShareFailure");
}

std::string ShareSheetPlugin::Result() const {
    const std::string result = result_ ? *result_ : Settings::GetOr("ShareResult", ResultShared);
    if (result == ResultShared || result == ResultNotShared || result == ResultUndetermined) return result;
    Debug::LogWarning("Setting \"ShareResult\" names no share result; \"shared\" is used.");
    return ResultShared;
}

AndroidValue ShareSheetPlugin::CallStatic(const std::string& method, std::span<const AndroidValue> args) {
    const std::size_t expected = ExpectedArguments(method);
    if (expected == 0) throw AndroidJavaException("java.lang.NoSuchMethodError: " + method);
    if (args.size() != expected)
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + method + " takes " + std::to_string(expected) +
                                   " arguments");
    if (method == "ShareFile" || method == "SharePng") return ShareFile(method, args);
    Share share{method, ShareArgument(method, args, 0), ShareArgument(method, args, 1), std::nullopt,
                std::nullopt, std::nullopt, std::nullopt, false};
    if (expected == 3) share.picturePath = ShareArgument(method, args, 2);
    const auto failure = Failure();
    share.failed = failure.has_value();
    shares_.push_back(std::move(share));
    if (failure) throw AndroidJavaException(*failure);
    return {};
}

AndroidValue ShareSheetPlugin::ShareFile(const std::string& method, std::span<const AndroidValue> args) {
    Share share{method, "", ShareArgument(method, args, 0), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                false};
    const bool fromBytes = method == "SharePng";
    std::filesystem::path source;
    std::string fileName;
    if (fromBytes) {
        BytesArgument(method, args, 1);
        fileName = PlainFileName(method, ShareArgument(method, args, 2));
        share.mimeType = "image/png";
    } else {
        source = ShareArgument(method, args, 1);
        share.mimeType = ShareArgument(method, args, 2);
        fileName = PlainFileName(method, source.filename().string());
    }
    if (const auto failure = Failure()) {
        share.failed = true;
        shares_.push_back(std::move(share));
        throw AndroidJavaException(*failure);
    }
    try {
        const auto folder = ShareFolder();
        StandInFiles::CreateOwnerOnlyFolder(folder);
        const auto copy = folder / fileName;
        if (fromBytes) {
            const auto& png = std::get<std::vector<std::uint8_t>>(args[1]);
            StandInFiles::WriteAtomically(copy, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        } else {
            std::error_code error;
            if (!std::filesystem::is_regular_file(source, error) ||
                !std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing, error))
                throw AndroidJavaException("java.io.FileNotFoundException: " + source.string());
        }
        share.filePath = copy.string();
    } catch (const AndroidJavaException&) {
        share.failed = true;
        shares_.push_back(std::move(share));
        throw;
    } catch (const std::exception& error) {
        share.failed = true;
        shares_.push_back(std::move(share));
        throw AndroidJavaException(std::string("java.io.IOException: ") + error.what());
    }
    share.result = Result();
    const std::string result = *share.result;
    shares_.push_back(std::move(share));
    return result;
}

}  // namespace Engine::Platform
