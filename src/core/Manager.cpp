#include <orvane/core/Manager.h>

#include <orvane/core/LogManager.h>
#include <orvane/events/Event.h>
#include <orvane/world/Object.h>

namespace ov {

Manager::Manager() : type("Manager"), event_list_count(0), is_started(false) {}

Manager::~Manager() {}

bool Manager::isValid(std::string) const { return false; }

int Manager::startUp() {
  if (is_started)
    LogManager::getInstance().writeLog(1, "Manager::startUp(): Warning! %s already started.",
                                       type.c_str());
  is_started = true;
  return 0;
}

void Manager::shutDown() {
  if (!is_started)
    LogManager::getInstance().writeLog(1, "Manager::shutDown(): Warning! %s not started.",
                                       type.c_str());
  is_started = false;
}

std::string Manager::getType() const { return type; }

void Manager::setType(std::string new_type) { type = new_type; }

bool Manager::isStarted() const { return is_started; }

int Manager::registerInterest(Object *p_o, std::string event_type) {
  if (!isValid(event_type)) {
    LogManager::getInstance().writeLog(
        "Manager(%s)::registerInterest(): Event '%s' not valid for this Manager", type.c_str(),
        event_type.c_str());
    return -1;
  }
  for (int i = 0; i < event_list_count; i++)
    if (event_name[i] == event_type)
      return obj_list[i].insert(p_o);  // No duplicate check: twice registered, twice called.
  if (event_list_count == MAX_EVENTS)
    return -1;
  ObjectList &list = obj_list[event_list_count];
  list.clear();
  if (list.insert(p_o) != 0)
    return -1;
  event_name[event_list_count] = event_type;
  event_list_count++;
  return 0;
}

int Manager::unregisterInterest(Object *p_o, std::string event_type) {
  for (int i = 0; i < event_list_count; i++) {
    if (event_name[i] != event_type)
      continue;
    if (obj_list[i].remove(p_o) != 0)
      return -1;
    if (obj_list[i].isEmpty()) {  // Give up the slot, keeping the order of the rest.
      for (int j = i; j < event_list_count - 1; j++) {
        event_name[j] = event_name[j + 1];
        obj_list[j] = obj_list[j + 1];
      }
      event_list_count--;
    }
    return 0;
  }
  return -1;
}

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
    ObjectList interested = obj_list[i];
    for (ObjectListIterator li(&interested); !li.isDone(); li.next()) {
      Object *p_o = li.currentObject();
      if (p_o->isActive()) {
        p_o->eventHandler(p_event);
        count++;
      }
    }
  }
  return count;
}

}  // namespace ov
