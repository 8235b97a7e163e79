/*
 * Passes text, pictures and files to the Java share plug-ins through static calls. ShareText and
 * ShareImage are done when the call returns and report nothing. ShareFile and ShareTexture take
 * the string the plug-in returns, and Answer turns it into a ShareResult for a task that runs the
 * callback one frame later. A plug-in call that throws never gets as far as Answer, so the
 * callback does not run then.
 */
#include "app/utility/device/SocialShare.h"

#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/render/Texture2D.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"

namespace Tamsine {

namespace {

// One static call; the class handle is released also when the call fails.
template <class Result = void, class... Args>
Result CallSharePlugin(const char* className, const char* method, const Args&... args) {
    Engine::Platform::AndroidJavaClass plugin(className);
    try {
        if constexpr (std::is_void_v<Result>) {
            plugin.CallStatic(method, args...);
            plugin.Dispose();
        } else {
            // Kept in a local so that the handle can be released before the value goes back.
            Result result = plugin.CallStatic<Result>(method, args...);
            plugin.Dispose();
            return result;
        }
    } catch (...) {
        plugin.Dispose();
        throw;
    }
}

// Anything the sheet did not say plainly counts as undetermined.
SocialShare::ShareResult ParseResult(const std::string& text) {
    if (text == "shared") return SocialShare::ShareResult::Shared;
    if (text == "not") return SocialShare::ShareResult::NotShared;
    return SocialShare::ShareResult::Undetermined;
}

// Both parameters are taken by value: the task outlives its caller, so references would dangle
// after the wait.
Engine::Task<void> AnswerNextFrame(SocialShare::ShareCallback callback, SocialShare::ShareResult result) {
    co_await Engine::Tasks::NextFrame();
    // An empty callback is allowed; the answer is then dropped.
    if (callback) callback(result);
}

void Answer(SocialShare::ShareCallback callback, const std::string& result) {
    auto answer = AnswerNextFrame(std::move(callback), ParseResult(result));
    answer.Forget();
}

}  // namespace

void SocialShare::ShareText(const std::string& title, const std::string& message) {
    CallSharePlugin(TextPluginClass, "ShareText", title, message);
}

void SocialShare::ShareImage(const std::string& title, const std::string& message, const std::string& textureUrl) {
    CallSharePlugin(ImagePluginClass, "ShareImage", title, message, textureUrl);
}

void SocialShare::ShareFile(const std::string& text, const std::string& path, const std::string& mimeType,
                            ShareCallback callback) {
    Answer(std::move(callback), CallSharePlugin<std::string>(ImagePluginClass, "ShareFile", text, path, mimeType));
}

void SocialShare::ShareTexture(const std::string& text, const Engine::Texture2D& texture, const std::string& fileName,
                               ShareCallback callback) {
    auto png = texture.EncodeToPNG();
    // Tested before the plug-in call, so a failed encoding opens no sheet.
    if (png.empty()) throw Engine::IOException("The picture to share could not be encoded.");
    Answer(std::move(callback), CallSharePlugin<std::string>(ImagePluginClass, "SharePng", text, png, fileName));
}

}  // namespace Tamsine
