#include <orvane/core/Manager.h>

#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/events/Event.h>
#include <orvane/world/Object.h>

// The one member of the manager base that needs to know what an object is:
// it hands an event to the objects on an interest list. The base is declared
// in core, below the events and the world, so it is defined here.

namespace ov {

int Manager::onEvent(const Event *p_event) const {
  std::string event_type = p_event->getType();
  if (event_type == UNDEFINED_EVENT) {
    LogManager::getInstance().writeLog(
        1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", type.c_str(),
        event_type.c_str());
    return 0;
  }
  if (!isValid(event_type)) {
    LogManager::getInstance().writeLog(1, "Manager(%s)::onEvent(): Error! Event type %s not valid.",
                                       type.c_str(), event_type.c_str());
    return 0;
  }
  int count = 0;
  for (int i = 0; i < event_list_count; i++) {
    if (event_name[i] != event_type)
      continue;
    // Walk a copy, so handlers may register and unregister while we deliver.
    std::vector<Object *> interested = obj_list[i];
    for (Object *p_o : interested) {
      if (p_o->isActive()) {
        p_o->eventHandler(p_event);
        count++;
      }
    }
  }
  return count;
}

}  // namespace ov
