#pragma once

#include "app/ui/control/ExButton.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MonoBehaviour.h"
#include "proto/report.pb.h"

namespace Tamsine::UI {

// One reason row of the report dialog: its check mark is its state.
class ContentReportToggle : public Engine::MonoBehaviour {
public:
    // Set by the template.
    pb::ReportReason reportReason = pb::SPAM;
    Engine::ObjectRef<Engine::GameObject> checkObject;
    Engine::ObjectRef<ExButton> button;

    pb::ReportReason Reason() const { return reportReason; }
    bool IsChecked() const;
    void SetCheck(bool on);
    // The toggle itself on each tap.
    Engine::Rx::Observable<ContentReportToggle*> ClickObs() const;
};

}  // namespace Tamsine::UI
