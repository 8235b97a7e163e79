/*
 * Loads music and short sounds through two inner waiters, one for clips and one for loop texts,
 * and keeps what arrives. Each load looks in the kept sounds first, then at IsValid, and only then
 * asks a waiter, so a kept sound is answered even when IsValid is false. Names alone are the keys;
 * the variant matters only to a new request. Compress trims what the loads and SetCache have
 * stored.
 */
#include "app/asset/facade/SoundWaiter.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/rx/Factories.h"
#include "engine/rx/Subjects.h"

namespace Tamsine {

using Audio::AudioGroup;

namespace {

const std::string soundWaiterKey = "audio/";
const std::string loopTextSuffix = "_loop";

// Decides both what LoadAsync may answer with and what Compress may drop: a clip whose data is
// still loading is neither reused nor trimmed.
bool HasAudioData(const SoundWaiter::Clip& clip) {
    return clip && clip->IsAlive() && clip->loadState() == Engine::AudioDataLoadState::Loaded;
}

}  // namespace

const std::map<AudioGroup, std::string>& SoundWaiter::AssetPaths() {
    static const std::map<AudioGroup, std::string> paths{
        {AudioGroup::Bgm, "bgm"}, {AudioGroup::Jingle, "jingle"}, {AudioGroup::Se, "se"}};
    return paths;
}

const std::map<AudioGroup, int>& SoundWaiter::CacheCount() {
    // Every group in audioClips_ needs an entry here, as Compress looks it up with at. Jingle's 0
    // lets a trim drop each loaded jingle.
    static const std::map<AudioGroup, int> counts{{AudioGroup::Bgm, 10}, {AudioGroup::Jingle, 0}, {AudioGroup::Se, 3}};
    return counts;
}

SoundWaiter::SoundWaiter(std::function<bool()> isValid)
    : Brivel::Asset::AssetWaiter<Engine::Object>(""),
      audioClips_{{AudioGroup::Jingle, {}}, {AudioGroup::Se, {}}},
      audioWaiter_(std::make_shared<ClipWaiter>(soundWaiterKey)),
      loopPointWaiter_(std::make_shared<TextWaiter>(soundWaiterKey)),
      isValid_(std::move(isValid)) {}

// Load callbacks hold a weak pointer to this flag and test it before they touch members, since a
// load can finish after the waiter is gone.
SoundWaiter::~SoundWaiter() { *alive_ = false; }

Engine::Rx::Observable<std::shared_ptr<BgmAsset>> SoundWaiter::LoadBgmAsync(const std::string& assetName,
                                                                             const std::string& valiant) {
    using Answer = std::shared_ptr<BgmAsset>;
    if (const auto kept = bgmAssets_.find(assetName);
        kept != bgmAssets_.end() && kept->second && kept->second->Clip && kept->second->Clip->IsAlive())
        return Engine::Rx::Return(kept->second);
    if (!IsValid()) return Engine::Rx::Return(Answer());

    const std::string package = AssetPaths().at(AudioGroup::Bgm) + "/" + assetName;
    // An AsyncSubject hands its last value to late subscribers too, so a load that finishes during
    // this call is not missed.
    Engine::Rx::AsyncSubject<Answer> answer;
    auto finish = [answer](const Answer& value) {
        answer.OnNext(value);
        answer.OnCompleted();
    };
    std::weak_ptr<bool> alive = alive_;
    audioWaiter_->LoadBundleVariantAsync(package, assetName, valiant, false)
        .Subscribe([this, alive, package, assetName, valiant, finish](const Clip& clip) {
            const auto flag = alive.lock();
            if (!clip || !flag || !*flag) {
                finish(nullptr);
                return;
            }
            // Asks the same package for the text, "title_loop" for "title". When it is missing the
            // tune is still made, from an empty string.
            loopPointWaiter_->LoadBundleVariantAsync(package, assetName + loopTextSuffix, valiant, false)
                .Subscribe([this, alive, assetName, clip, finish](const std::shared_ptr<Brivel::Asset::TextAsset>& text) {
                    auto bgm = std::make_shared<BgmAsset>(BgmAsset::Create(clip, text ? text->text() : std::string()));
                    if (const auto flag = alive.lock(); flag && *flag) bgmAssets_[assetName] = bgm;
                    finish(bgm);
                });
        });
    return answer;
}

Engine::Rx::Observable<SoundWaiter::Clip> SoundWaiter::LoadAsync(AudioGroup group, const std::string& assetName,
                                                                 const std::string& valiant) {
    const auto groupClips = std::find_if(audioClips_.begin(), audioClips_.end(),
                                         [group](const auto& entry) { return entry.first == group; });
    if (groupClips == audioClips_.end()) {
        Engine::Debug::LogWarning("[SoundWaiter] The group " + Engine::ToString(group) + " has no short sounds: " +
                                  assetName);
        return Engine::Rx::Return(Clip());
    }
    const ClipList& clips = groupClips->second;
    // A hit does not move the clip within its list, so the order stays that of storing, not of
    // use.
    if (const auto kept = std::find_if(clips.begin(), clips.end(), [&](const auto& entry) { return entry.first == assetName; });
        kept != clips.end() && HasAudioData(kept->second))
        return Engine::Rx::Return(kept->second);
    if (!IsValid()) return Engine::Rx::Return(Clip());

    Engine::Rx::AsyncSubject<Clip> answer;
    std::weak_ptr<bool> alive = alive_;
    audioWaiter_->LoadBundleVariantAsync(AssetPaths().at(group) + "/" + assetName, assetName, valiant, false)
        .Subscribe([this, alive, group, assetName, answer](const Clip& clip) {
            // A null clip is passed on but not kept, so the next call asks again.
            if (const auto flag = alive.lock(); clip && flag && *flag) StoreClip(group, assetName, clip);
            answer.OnNext(clip);
            answer.OnCompleted();
        });
    return answer;
}

void SoundWaiter::SetCache(AudioGroup group, const std::vector<Clip>& clips) {
    const auto groupClips = std::find_if(audioClips_.begin(), audioClips_.end(),
                                         [group](const auto& entry) { return entry.first == group; });
    if (groupClips == audioClips_.end())
        throw Engine::NotSupportedException("The group " + Engine::ToString(group) + " keeps no short sounds.");
    for (const auto& clip : clips) {
        if (!clip) continue;
        StoreClip(group, clip->name(), clip);
        clip->LoadAudioData();
    }
}

void SoundWaiter::StoreClip(AudioGroup group, const std::string& name, const Clip& clip) {
    for (auto& [kept, clips] : audioClips_) {
        if (kept != group) continue;
        // Removing the old entry first keeps names unique and puts the clip at the newest end:
        // storing a into a, b gives b, a.
        std::erase_if(clips, [&](const auto& entry) { return entry.first == name; });
        clips.emplace_back(name, clip);
        return;
    }
}

void SoundWaiter::Compress() {
    bgmAssets_.clear();
    for (auto& [group, clips] : audioClips_) {
        const auto limit = static_cast<std::size_t>(std::max(0, CacheCount().at(group)));
        // Also keeps the unsigned subtraction below from wrapping round.
        if (clips.size() <= limit) continue;
        std::vector<std::string> removed;
        // Only the oldest clips over the limit are considered. With a, b, c, d, e and a limit of 3
        // these are a and b; if b is still loading, a alone goes and four stay.
        for (std::size_t i = 0; i < clips.size() - limit; ++i) {
            if (!HasAudioData(clips[i].second)) continue;
            clips[i].second->UnloadAudioData();
            removed.push_back(clips[i].first);
        }
        // Erased after the loop, so its indexes do not shift.
        std::erase_if(clips, [&](const auto& entry) {
            return std::find(removed.begin(), removed.end(), entry.first) != removed.end();
        });
    }
}

const SoundWaiter::ClipList& SoundWaiter::Clips(AudioGroup group) const {
    // Static, so the returned reference stays valid.
    static const ClipList none;
    for (const auto& [kept, clips] : audioClips_)
        if (kept == group) return clips;
    return none;
}

}  // namespace Tamsine
