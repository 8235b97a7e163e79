#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/audio/AudioGroup.h"
#include "app/audio/BgmAsset.h"
#include "app/audio/IAudioClipRepository.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "framework/asset/AssetWaiter.h"
#include "framework/asset/TextAsset.h"

namespace Tamsine {

// The audio player's sounds from the content packages: background music with its loop region from
// "audio/bgm/NAME", short sounds from "audio/se/NAME" and "audio/jingle/NAME". Loaded tunes are
// kept until the next trim, short sounds up to a count per group after it. Until a manifest is
// loaded (the readiness test says no) every request yields null without asking for anything.
// The facade connects this waiter and its two inner waiters to the package handler. Main thread.
class SoundWaiter final : public Brivel::Asset::AssetWaiter<Engine::Object>,
                          public Audio::IAudioClipRepository<Audio::AudioGroup> {
public:
    using ClipWaiter = Brivel::Asset::AssetWaiter<Engine::AudioClip>;
    using TextWaiter = Brivel::Asset::AssetWaiter<Brivel::Asset::TextAsset>;
    using Clip = std::shared_ptr<Engine::AudioClip>;
    // Clips of a short-sound group by name, oldest first.
    using ClipList = std::vector<std::pair<std::string, Clip>>;

    // The package folder of each group.
    static const std::map<Audio::AudioGroup, std::string>& AssetPaths();
    // The clips of each group a trim keeps.
    static const std::map<Audio::AudioGroup, int>& CacheCount();

    // `isValid` may be empty: nothing is ever ready then.
    explicit SoundWaiter(std::function<bool()> isValid);
    ~SoundWaiter() override;

    const std::shared_ptr<ClipWaiter>& AudioWaiter() const { return audioWaiter_; }
    const std::shared_ptr<TextWaiter>& LoopPointWaiter() const { return loopPointWaiter_; }

    bool IsValid() const { return isValid_ && isValid_(); }

    // The waiter's own loads by name stay callable beside the repository's loads by group.
    using Brivel::Asset::AssetWaiter<Engine::Object>::LoadAsync;

    // One tune or null. A tune kept from before is answered at once; otherwise the clip, then its
    // "NAME_loop" text from the same package.
    Engine::Rx::Observable<std::shared_ptr<BgmAsset>> LoadBgmAsync(const std::string& assetName,
                                                                   const std::string& valiant) override;
    // One clip of the Se or Jingle group, or null (for any other group too). A kept clip with its
    // audio data loaded is answered at once.
    Engine::Rx::Observable<Clip> LoadAsync(Audio::AudioGroup group, const std::string& assetName,
                                           const std::string& valiant) override;
    // Keeps clips that are at hand already under their own names, loading their audio data.
    // NotSupportedException for a group other than Se and Jingle.
    void SetCache(Audio::AudioGroup group, const std::vector<Clip>& clips);
    // Forgets every tune; unloads and forgets the oldest short sounds beyond each group's count.
    void Compress() override;

    // The kept clips of a group, oldest first; empty for a group without clips.
    const ClipList& Clips(Audio::AudioGroup group) const;
    const std::map<std::string, std::shared_ptr<BgmAsset>>& BgmAssets() const { return bgmAssets_; }

private:
    void StoreClip(Audio::AudioGroup group, const std::string& name, const Clip& clip);

    std::map<std::string, std::shared_ptr<BgmAsset>> bgmAssets_;
    // Jingle, then Se.
    std::vector<std::pair<Audio::AudioGroup, ClipList>> audioClips_;
    std::shared_ptr<ClipWaiter> audioWaiter_;
    std::shared_ptr<TextWaiter> loopPointWaiter_;
    std::function<bool()> isValid_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tamsine
