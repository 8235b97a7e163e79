// chatprobe's object store and sound: the uploads the local server takes (held on request, written
// to --store), the downloads it serves, the partner's voice uploads, and the null sink's output
// written to --sink at exit.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/audio/AudioClipWavEncoder.h"
#include "app/utility/ZipUtility.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Exceptions.h"
#include "engine/net/HttpClient.h"
#include "localserver/Server.h"
#include "tools/chatprobe/ChatScene.h"
#include "tools/chatprobe/ScriptWords.h"

namespace ChatProbe {

namespace {

// The object store's paths: PUTs go to /put/K, the same bodies are served at /file/K.
constexpr const char* PutPrefix = "/put/";
constexpr const char* FilePrefix = "/file/";
// The one entry a voice archive holds, as the app packs it.
constexpr const char* VoiceEntryName = "voice.wav";

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw Engine::IOException("cannot write " + path.string());
}

}  // namespace

std::optional<int> ChatScene::StoreCommand(const std::vector<std::string>& words) {
    if (words[0] != "upload") return std::nullopt;
    Arity(words, 1, 1);
    if (words[1] != "hold" && words[1] != "release") Malformed("upload takes hold or release: " + words[1]);
    server->http().HoldPuts(words[1] == "hold");
    return 1;
}

void ChatScene::PrintHttpEvents() {
    if (!printing) return;
    std::vector<HttpEvent> events;
    {
        std::lock_guard lock(httpMutex);
        events.swap(httpEvents);
    }
    for (const HttpEvent& event : events) {
        if (event.method == "PUT" && event.path.starts_with(PutPrefix) && event.status == 200) {
            const auto stored = server->http().Upload(event.path);
            // A later PUT to the same path may have replaced it; what is kept is what was taken.
            if (!stored) continue;
            const int number = ++putsTaken;
            const std::string type = stored->contentType.empty() ? "-" : stored->contentType;
            harness.Event("put " + std::to_string(number) + " " + type + " " + std::to_string(stored->body.size()));
            if (storeFolder.empty() || storeFailure) continue;
            try {
                WriteFile(storeFolder / (std::to_string(number) + ".bin"), stored->body);
                WriteFile(storeFolder / (std::to_string(number) + ".type"), stored->contentType);
            } catch (const Engine::IOException& error) {
                storeFailure = error.Message();
            }
        } else if (event.method == "GET" && event.path.starts_with(FilePrefix)) {
            harness.Event("get " + server->httpBaseUrl() + event.path);
        }
    }
}

void ChatScene::PeerVoice(const std::string& mid, const std::string& file) {
    const auto room = chats->RoomOf(mid, selfMid);
    if (!room) Malformed("peer " + mid + " voice: " + mid + " shares no room with the signed-in user");
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || !std::filesystem::is_regular_file(file, error)) Malformed("peer voice: no readable file " + file);
    if (size > MaxPeerVoiceBytes) Malformed("peer voice: " + file + " is larger than 16 MiB");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) Malformed("peer voice: cannot read " + file);
    if (!peerHttp) peerHttp = std::make_unique<Engine::Net::HttpClient>();
    std::erase_if(peerSends, [](const Engine::Task<void>& send) { return send.IsCompleted(); });
    const std::string url = server->httpBaseUrl() + FilePrefix + "peer-" + std::to_string(++peerUploads);
    const std::string put = server->httpBaseUrl() + PutPrefix + "peer-" + std::to_string(peerUploads);
    // Packed as the app packs voice, under the room's password, then uploaded and sent.
    peerSends.push_back([](ChatScene* self, std::shared_ptr<bool> alive, std::vector<std::uint8_t> bytes,
                           std::string password, std::string putUrl, std::string fileUrl,
                           std::string from) -> Engine::Task<void> {
        auto packing = Tamsine::ZipUtility::FileToZipBytes(VoiceEntryName, std::move(bytes), std::move(password));
        const Tamsine::ZipUtility::Bytes archive = co_await packing;
        // The scene may have gone while the archive was made.
        if (!*alive || !self->peerHttp) co_return;
        auto uploading = self->peerHttp->PutAsync(putUrl, std::string(archive.begin(), archive.end()), "audio/wav");
        const Engine::Net::HttpResponse response = co_await uploading;
        if (!*alive) co_return;
        if (!response.IsSuccess()) {
            if (!self->storeFailure) self->storeFailure = "the partner's voice upload failed: " + std::to_string(response.statusCode);
            co_return;
        }
        pb::MessageContent content;
        content.set_type(pb::ChatMessageType_Enum_MSG_VOICE);
        content.set_content(fileUrl);
        self->chats->PeerMessage(from, self->selfMid, content);
    }(this, alive, std::move(wav), room->voiceEncrypt, put, url, mid));
}

void ChatScene::CollectSink() {
    if (sinkFile.empty()) return;
    const std::vector<float> taken = Engine::AudioOutput::TakeNullSinkSamples();
    sinkSamples.insert(sinkSamples.end(), taken.begin(), taken.end());
}

void ChatScene::WriteSink() {
    if (sinkFile.empty()) return;
    CollectSink();
    const int channels = Engine::AudioOutput::Channels;
    sinkSamples.resize(sinkSamples.size() / channels * channels);
    // A run that played nothing still writes a valid file: one silent frame.
    if (sinkSamples.empty()) sinkSamples.assign(channels, 0.0f);
    try {
        const auto clip = Engine::AudioClip::Create("sink", channels, Engine::AudioOutput::SampleRate, std::move(sinkSamples));
        Tamsine::Audio::AudioClipWavEncoder::ExportWav(clip, sinkFile, false);
    } catch (const Engine::Exception& error) {
        std::fprintf(stderr, "chatprobe: --sink: %s\n", error.Message().c_str());
    }
}

}  // namespace ChatProbe
