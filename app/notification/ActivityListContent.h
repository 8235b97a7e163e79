#pragma once

#include "app/challenge/ChallengeTab.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"

namespace Tamsine::UI::Notification {

// The activity tab of the notification screen: its rows' taps, each as its own stream.
class ActivityListContent : public Engine::MonoBehaviour {
public:
    // A challenge notice tapped: the tab it opens the challenge screen on.
    Engine::Rx::Observable<Challenge::ChallengeTab> OpenChallengeObs() const { return openChallengeSubject; }
    // An achievement notice tapped.
    Engine::Rx::Observable<Engine::Rx::Unit> OpenAchievementObs() const { return openAchievementSubject; }

    // What the notice rows report when tapped.
    void OpenChallenge(Challenge::ChallengeTab tab) { openChallengeSubject.OnNext(tab); }
    void OpenAchievement() { openAchievementSubject.OnNext(Engine::Rx::Unit{}); }

private:
    Engine::Rx::Subject<Challenge::ChallengeTab> openChallengeSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> openAchievementSubject;
};

}  // namespace Tamsine::UI::Notification
