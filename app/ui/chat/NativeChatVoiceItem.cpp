/*
 * Plays a voice message in its list cell and keeps the icons, slider and time in step. A press of
 * the voice button starts PlayVoice, which opens a playing scope, loads the clip if needed, then
 * copies the source's position into the record each frame until the source stops, changes clip or
 * goes away. A second press is handled by the scope, whose pause makes that loop end. isPlaying
 * covers the whole run, loading included, and blocks rebinding and a second start.
 */
#include "app/ui/chat/NativeChatVoiceItem.h"

#include <cmath>
#include <cstdio>

#include "app/ui/chat/NativeChatMessageBalloon.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ControlEventExtension.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/rx/Operators.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/Slider.h"
#include "framework/core/R7Debug.h"

namespace Tamsine::UI::Chat {

using Brivel::AsyncScrollListView::AsyncListItemData;
using Brivel::AsyncScrollListView::RowKind;

RowKind NativeChatVoiceItem::DataType() const { return RowKind::Of<Data>(); }

void NativeChatVoiceItem::Initialize(Engine::AudioSource* source, GetAudioClipFunc loader) {
    audioSource = source;
    getAudioClip = std::move(loader);
}

void NativeChatVoiceItem::OnCreate() {
    created.Clear();
    created.Add(ControlEventExtension::OnHoldAsObservable(menuButton.Get()).Subscribe([this](Engine::Rx::Unit) {
        // The row is looked up when the hold happens, so this one subscription serves whichever
        // record is bound by then.
        if (const auto row = current) menuOpen.OnNext(row->messageId);
    }));
    ResetPlayTime();
}

Engine::Task<void> NativeChatVoiceItem::UpdateData(std::shared_ptr<AsyncListItemData> data) {
    // A playing cell keeps its row; the list does not hand it another.
    if (isPlaying) co_return;
    current = std::dynamic_pointer_cast<Data>(data);
    const auto row = current;
    if (!row) co_return;
    // Must come before the click subscription and BindMessage, as both add to this collection;
    // clearing it later would drop them.
    disposables.Clear();
    if (ExButton* button = voiceButton.Get()) {
        button->gameObject()->SetActive(true);
        button->SetInteractable(true);
        disposables.Add(OnClickAsObservable(button).Subscribe([this](Engine::Rx::Unit) {
            // The press that pauses also arrives here; isPlaying leaves it to the scope's handler.
            if (isPlaying || !current) return;
            PlayVoice(current).Forget();
        }));
    }
    if (row->voiceClip)
        ShowPosition(row->voiceTimeSec, row->voiceClip->length());
    else
        ResetPlayTime();
    if (NativeChatMessageBalloon* balloon = messageBalloon.Get()) balloon->Setup(row->own);
    BindMessage(row, Engine::TextAnchor::UpperRight, Engine::TextAnchor::UpperLeft);
    ForceRebuild();
    co_return;
}

// Rewinds the bound record as well as the display, so the next play starts from the beginning.
void NativeChatVoiceItem::ResetPlayTime() {
    if (current) current->voiceTimeSec = 0;
    if (Engine::Slider* bar = slider.Get()) bar->SetValueWithoutNotify(0);
    if (ExTmpText* text = playTimeText.Get()) text->SetText(FormatPlayTime(0));
}

Engine::Disposable NativeChatVoiceItem::PlayingScope() {
    isPlaying = true;
    // Cleared for each scope, or a pause from an earlier run would keep this one from starting.
    pauseRequested = false;
    ShowPlaying(true);
    Engine::ObjectRef<NativeChatVoiceItem> self(this);
    Engine::Disposable pause = OnClickAsObservable(voiceButton.Get()).Take(1).Subscribe([self](Engine::Rx::Unit) {
        if (!self) return;
        self->ShowPlaying(false);
        // Recorded before the source is checked, so a press during loading still counts.
        self->pauseRequested = true;
        Engine::AudioSource* source = self->audioSource.Get();
        // While the clip still loads the source may be another message's: that one plays on.
        const auto& shown = self->current;
        if (!source || !shown || !shown->voiceClip || source->clip() != shown->voiceClip) return;
        source->Pause();
        // The position paused at, not the one of the frame before: the next play resumes there.
        if (const auto& row = self->current; row && row->voiceClip && source->clip() == row->voiceClip) {
            row->voiceTimeSec = source->time();
            self->ShowPosition(row->voiceTimeSec, row->voiceClip->length());
        }
    });
    // The cell is held by a checked reference, because the scope may be disposed after the cell is
    // destroyed.
    return Engine::Disposable::Create([self, pause]() mutable {
        pause.Dispose();
        if (!self) return;
        self->ShowPlaying(false);
        self->isPlaying = false;
    });
}

// The record is held by the coroutine itself, so it stays valid across each wait even if the cell
// is destroyed. Members are touched after a wait only once self has been checked.
Engine::Task<void> NativeChatVoiceItem::PlayVoice(std::shared_ptr<Data> item) {
    if (!item) co_return;
    const Engine::ObjectRef<NativeChatVoiceItem> self(this);
    Engine::Disposable scope = PlayingScope();
    const Engine::CancellationToken token = GetCancellationTokenOnDestroy();
    try {
        if (!item->voiceClip && getAudioClip)
            item->voiceClip = co_await getAudioClip(item->voiceUrl, item->voicePassword, token);
    } catch (const Engine::OperationCanceledException&) {
        scope.Dispose();
        co_return;
    } catch (const std::exception& error) {
        // The address and the password stay out of the log: both open the message.
        Brivel::R7Debug::LogWarning("A voice message could not be loaded (" + item->messageId + "): " + error.what());
    }
    // Still null after a failed load: the block below is skipped, the scope closes and the next
    // press tries again.
    const std::shared_ptr<Engine::AudioClip> clip = item->voiceClip;
    Engine::AudioSource* source = self ? audioSource.Get() : nullptr;
    // Paused before the clip arrived: it does not start by itself later.
    if (clip && source && clip->length() > 0 && !pauseRequested) {
        source->Stop();
        // Swapping the clip is what ends the loop of another cell playing on the same source. The
        // position is set afterwards because it belongs to the new clip.
        source->SetClip(clip);
        source->SetTime(item->voiceTimeSec);
        source->Play();
        const float length = clip->length();
        try {
            for (;;) {
                // Fetched again on each pass, since the cell or the source may have gone during
                // the wait for a frame.
                source = self ? audioSource.Get() : nullptr;
                if (!source || !source->isPlaying() || source->clip() != clip) break;
                const float position = source->time();
                item->voiceTimeSec = position;
                if (current == item) ShowPosition(position, length);
                co_await Engine::Tasks::NextFrame(token);
            }
        } catch (const Engine::OperationCanceledException&) {
            scope.Dispose();
            co_return;
        }
        // A pause or a takeover also ends the loop, so the last position decides whether the clip
        // is finished.
        if (self && IsAtEnd(item->voiceTimeSec, length)) {
            item->voiceTimeSec = 0;
            if (current == item) ResetPlayTime();
        }
    }
    scope.Dispose();
}

void NativeChatVoiceItem::ShowPosition(float seconds, float lengthSec) {
    // A clip without length gives 0 instead of a division by zero; 30 of 120 seconds gives 0.25.
    const float ratio = lengthSec > 0 && std::isfinite(seconds) ? seconds / lengthSec : 0;
    if (Engine::Slider* bar = slider.Get()) bar->SetValueWithoutNotify(std::isfinite(ratio) ? std::fmin(std::fmax(ratio, 0.0f), 1.0f) : 0);
    if (ExTmpText* text = playTimeText.Get()) text->SetText(FormatPlayTime(seconds));
}

void NativeChatVoiceItem::ShowPlaying(bool playing) {
    if (Engine::GameObject* icon = playIcon.Get()) icon->SetActive(!playing);
    if (Engine::GameObject* icon = pauseIcon.Get()) icon->SetActive(playing);
}

std::string NativeChatVoiceItem::FormatPlayTime(float seconds) {
    // Positions come from a clip of at most a few minutes; the bound only keeps the cast defined.
    const double whole = std::isfinite(seconds) ? std::floor(std::fmin(std::fmax(seconds, 0.0f), 5999.0f)) : 0;
    // 75.9 is floored to 75 and shows as 01:15; the upper bound 5999 shows as 99:59.
    const int total = static_cast<int>(whole);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", total / 60, total % 60);
    return text;
}

// Rounding allows for a last reading taken shortly before the end: 9.6 of 10.2 compares 10 with 10
// and is the end, 9.4 gives 9 and is not.
bool NativeChatVoiceItem::IsAtEnd(float positionSec, float lengthSec) {
    return std::nearbyint(positionSec) == std::nearbyint(lengthSec);
}

void NativeChatVoiceItem::OnDestroy() {
    // The hold and click handlers capture this directly, so their subscriptions must end with the
    // cell; the base call below disposes the click one.
    created.Dispose();
    current.reset();
    // Lets go of whoever forwards the holds.
    menuOpen.OnCompleted();
    NativeChatMessageCell::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
