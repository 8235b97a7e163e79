/*
 * Sends each click as an empty Unit value, dropping the event data, and completes the stream in
 * OnDestroy.
 */
#include "app/home/ObjectTapHandler.h"

namespace Tamsine::Home {

ObjectTapHandler::ObjectTapHandler() = default;
ObjectTapHandler::~ObjectTapHandler() = default;

void ObjectTapHandler::OnPointerClick(Engine::PointerEventData&) { onTapped.OnNext(Engine::Rx::Unit{}); }

void ObjectTapHandler::OnDestroy() { onTapped.OnCompleted(); }

}  // namespace Tamsine::Home
