// EventTrigger: fields and the streams' end.
#include "engine/ui/event_trigger.h"

#include "engine/core/field_reader.h"

namespace engine {

void EventTrigger::OnDestroy() {
  for (auto* s : {&down_, &up_, &click_, &beginDrag_, &drag_, &endDrag_}) s->OnCompleted();
}

void EventTrigger::ReadFields(FieldReader& reader) { handlesDrag_ = reader.Bool("handlesDrag", handlesDrag_); }

}  // namespace engine
