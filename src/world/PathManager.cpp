#include <orvane/world/PathManager.h>

#include <algorithm>
#include <new>

#include <orvane/core/Clock.h>
#include <orvane/core/LogManager.h>
#include <orvane/events/EventPath.h>
#include <orvane/world/Object.h>
#include <orvane/world/PathFind.h>
#include "core/loop_state.h"

namespace ov {

PathManager::PathManager() : min_cycle_time(0) { setType("PathManager"); }

PathManager::~PathManager() {}

PathManager &PathManager::getInstance() {
  static PathManager path_manager;
  return path_manager;
}

int PathManager::startUp() {
  LogManager &log = LogManager::getInstance();
  if (isStarted()) {
    log.writeLog("PathManager::startup(): already started.");
    return 0;
  }
  // Searches get at least a tenth of a frame, however late the frame runs.
  min_cycle_time = loop_state::frameTime() / 10;
  Manager::startUp();
  log.writeLog(5, "PathManager::startUp(): successfully started.");
  return 0;
}

void PathManager::shutDown() {
  Manager::shutDown();
  LogManager::getInstance().writeLog(5, "PathManager::shutDown(): successfully stopped.");
}

void PathManager::cycle(int budget_ms) {
  int time = std::max(min_cycle_time, budget_ms);
  Clock clock;
  auto elapsed = [&clock]() { return (int)(clock.split() / 1000); };

  while (!searches.empty() && elapsed() < time) {
    for (std::size_t i = 0; i < searches.size(); i++) {
      PathFind *p_path_find = searches[i];
      int status = p_path_find->cycleOnce();
      if (status != SEARCHING)
        deliver(p_path_find, status);  // May remove and destroy it, shifting the list.
      if (elapsed() > time)
        break;
    }
  }
  if (elapsed() > time)
    LogManager::getInstance().writeLog(5, "PathManager::cycle(): cycle time %d exceeded.", time);
}

// The end of a search goes straight to its object, which usually takes the
// search out and destroys it; the search in its place then waits for the next sweep.
void PathManager::deliver(PathFind *p_path_find, int status) {
  Object *p_o = p_path_find->getObject();
  if (!p_o) {  // Nobody to tell, and nobody who would ever take it out.
    removePathFind(p_path_find);
    return;
  }
  EventPath event(p_path_find->getPath());
  event.setStatus(status);
  p_o->eventHandler(&event);
}

int PathManager::addPathFind(PathFind *p_path_find) {
  if (!p_path_find || std::find(searches.begin(), searches.end(), p_path_find) != searches.end())
    return -1;
  searches.push_back(p_path_find);
  return 0;
}

int PathManager::removePathFind(PathFind *p_path_find) {
  if (!p_path_find)
    return -1;
  auto removed = std::remove(searches.begin(), searches.end(), p_path_find);
  if (removed == searches.end())
    return -1;
  searches.erase(removed, searches.end());
  return 0;
}

void PathManager::setMinCycleTime(int new_min_cycle_time) { min_cycle_time = new_min_cycle_time; }

int PathManager::getMinCycleTime() const { return min_cycle_time; }

PathFind *PathManager::startSearch(Object *p_o, Vector position) {
  PathFind *p_path_find = new (std::nothrow) PathFind(p_o, p_o->getPosition(), position);
  if (!p_path_find) {
    LogManager::getInstance().writeLog(
        "Object::pathTo(): Error! Unable to allocate memory for PathFind.");
    return nullptr;
  }
  addPathFind(p_path_find);
  return p_path_find;
}

void PathManager::dropSearch(PathFind *&p_path_find) {
  if (!p_path_find)
    return;
  removePathFind(p_path_find);
  delete p_path_find;
  p_path_find = nullptr;
}

void PathManager::forgetTarget(const Object *p_o) {
  for (PathFind *p_path_find : searches)
    if (p_path_find->getTarget() == p_o)
      p_path_find->setTarget(nullptr);
}

}  // namespace ov
