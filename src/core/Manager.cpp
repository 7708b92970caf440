/*
 * Keeps, for each event type, a list of interested objects and hands events to them. Event names
 * and their lists sit in the parallel arrays event_name and obj_list, whose first event_list_count
 * slots are in use. registerInterest fills or opens a slot, unregisterInterest empties and closes
 * one, and onEvent walks the matching list. It reaches objects only through the function stored
 * with object_delivery::set.
 */
#include <orvane/core/Manager.h>

#include <algorithm>
#include <new>

#include <orvane/core/Event.h>
#include <orvane/core/LogManager.h>
#include "core/object_delivery.h"

namespace ov {

namespace object_delivery {

namespace {
// Constant initialization happens before any dynamic initialization, so a set() made from another
// file's static constructor is never overwritten with null afterwards.
Deliver registered = nullptr;  // Constant-initialized.
}  // namespace

void set(Deliver deliver) { registered = deliver; }
Deliver get() { return registered; }

}  // namespace object_delivery

namespace {

// -1 for no object, or when the list cannot grow.
int insert(std::vector<Object *> &list, Object *p_o) {
  if (!p_o)
    return -1;
  // push_back leaves the list unchanged when it throws bad_alloc, so a failed insert adds nothing.
  try {
    list.push_back(p_o);
  } catch (const std::bad_alloc &) {
    return -1;
  }
  return 0;
}

}  // namespace

Manager::Manager() : type("Manager"), event_list_count(0), is_started(false) {}

Manager::~Manager() {}

// Here every type is rejected, so with this isValid registerInterest returns -1 and onEvent
// returns 0.
bool Manager::isValid(std::string) const { return false; }

int Manager::startUp() {
  // A second start only warns; the flag stays true and 0 is still returned.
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
      return insert(obj_list[i], p_o);  // No duplicate check: twice registered, twice called.
  // When all MAX_EVENTS slots are taken, only a new type fails; types already present still accept
  // objects.
  if (event_list_count == MAX_EVENTS)
    return -1;
  std::vector<Object *> &list = obj_list[event_list_count];
  // The slot past the count may still hold a copy left by unregisterInterest's shift, which copies
  // rather than moves.
  list.clear();
  if (insert(list, p_o) != 0)
    return -1;
  // The name is stored and the count raised only after the insert succeeded, so a failure leaves
  // the arrays as they were.
  event_name[event_list_count] = event_type;
  event_list_count++;
  return 0;
}

int Manager::unregisterInterest(Object *p_o, std::string event_type) {
  for (int i = 0; i < event_list_count; i++) {
    if (event_name[i] != event_type)
      continue;
    std::vector<Object *> &list = obj_list[i];
    std::vector<Object *>::iterator found = std::find(list.begin(), list.end(), p_o);
    if (found == list.end())
      return -1;
    list.erase(found);   // The first occurrence only.
    if (list.empty()) {  // Give up the slot, keeping the order of the rest.
      // Example: slots [A, B, C], B's list empties at i = 1; C moves to slot 1 and the count drops
      // to 2.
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
  LogManager &log = LogManager::getInstance();
  std::string event_type = p_event->getType();
  // Checked before isValid so that an undefined event gets its own warning.
  if (event_type == UNDEFINED_EVENT) {
    log.writeLog(1, "Manager(%s)::onEvent(): Warning! Event type %s is undefined.", type.c_str(),
                 event_type.c_str());
    return 0;
  }
  if (!isValid(event_type)) {
    log.writeLog(1, "Manager(%s)::onEvent(): Error! Event type %s not valid.", type.c_str(),
                 event_type.c_str());
    return 0;
  }
  object_delivery::Deliver deliver = object_delivery::get();
  int count = 0;
  // Returns how many deliveries reported the object as handled; an object registered twice counts
  // twice.
  for (int i = 0; i < event_list_count; i++) {
    if (event_name[i] != event_type)
      continue;
    if (!deliver) {  // Only a list filled with objects that were never made.
      log.writeLog(1, "Manager(%s)::onEvent(): Error! No object delivery registered.",
                   type.c_str());
      return 0;
    }
    // Walk a copy, so handlers may register and unregister while we deliver.
    std::vector<Object *> interested = obj_list[i];
    for (Object *p_o : interested)
      if (deliver(p_o, p_event))
        count++;
  }
  return count;
}

}  // namespace ov
