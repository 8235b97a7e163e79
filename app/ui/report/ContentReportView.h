#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/control/ExButton.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/report/ContentReportToggle.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "proto/report.pb.h"

namespace Tamsine::UI {

// The reason picker of a report: exactly one reason is checked from opening on; the report button
// tells the checked one. The caller sends the report and closes the dialog.
class ContentReportView : public AbstractSubLayer {
public:
    enum class ReportType : std::int32_t { Comment = 0, User = 1, Post = 2, Message = 3 };
    ENGINE_ENUM_IN_CLASS(ReportType, Comment, User, Post, Message)

    // Set by the template: the reason rows in layout order.
    std::vector<Engine::ObjectRef<ContentReportToggle>> toggles;
    Engine::ObjectRef<ExButton> reportButton;

    ContentReportView();
    ~ContentReportView() override;

    // The stamp reason only fits posts; the other types hide its row.
    void Setup(ReportType type);
    // The checked reason on each tap of the report button.
    Engine::Rx::Observable<pb::ReportReason> SelectReportObs() const;
    // The toggle that became selected.
    Engine::Rx::Observable<ContentReportToggle*> ToggleObs() const { return onToggleSubject; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void Select(ContentReportToggle* chosen);

    Engine::Rx::Subject<ContentReportToggle*> onToggleSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
