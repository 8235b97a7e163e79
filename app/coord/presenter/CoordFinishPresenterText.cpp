// The finish presenter's text maker: text, hashtag and balloon texts, their panels and the
// hashtag suggestions.
#include "app/coord/presenter/CoordFinishPresenter.h"

#include "app/ui/coord/CoordText.h"

namespace Tamsine::Coord {

Engine::Task<void> CoordFinishPresenter::OpenTextMaker(const DecoItem*, bool) { co_return; }

void CoordFinishPresenter::OnTapTextField(const std::string&) {}

void CoordFinishPresenter::OnTextChange(Dragger*, std::int32_t, const std::string&, Engine::Color, Engine::Color,
                                        TextSize, HAlign, bool) {}

Engine::Task<UI::CoordTextColor*> CoordFinishPresenter::OpenCoordTextColorView(UI::CoordText*, bool) {
    co_return nullptr;
}

Engine::Task<UI::CoordTextOption*> CoordFinishPresenter::OpenCoordTextSizeView(UI::CoordText*) { co_return nullptr; }

Engine::Task<UI::CoordTextOption*> CoordFinishPresenter::OpenCoordTextAlignView(UI::CoordText*) { co_return nullptr; }

void CoordFinishPresenter::AdjustTextKeyboard(AbstractSubLayer*, float) {}

UI::CoordText* CoordFinishPresenter::CoordText() const { return coordText.Get(); }

void CoordFinishPresenter::CloseTextMaker(bool) {}

void CoordFinishPresenter::OnTagDataList(const HashTag::HashTagService::TagData&) {}

Engine::Task<void> CoordFinishPresenter::SearchHashTagForMaker(std::string) { co_return; }

}  // namespace Tamsine::Coord
