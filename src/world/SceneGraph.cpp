#include <orvane/world/SceneGraph.h>

#include <orvane/core/GameManager.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/utility.h>

namespace ov {

namespace {

bool validAltitude(int altitude) { return altitude >= 0 && altitude <= MAX_ALTITUDE; }

// Failures during clean-up after the game is over are expected and not reported.
bool gameRunning() { return !GameManager::getInstance().getGameOver(); }

}  // namespace

SceneGraph::SceneGraph() {}

SceneGraph::~SceneGraph() { shutDown(); }

int SceneGraph::startUp() {
  type_map.clear();
  LogManager::getInstance().writeLog(1, "Scenegraph configuration: SIMPLE");
  return 0;
}

void SceneGraph::shutDown() { type_map.clear(); }

int SceneGraph::insertObject(Object *p_o) {
  LogManager &log = LogManager::getInstance();
  if (!p_o->isActive())
    return inactive_objects.insert(p_o);
  if (objects.insert(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                 p_o->getId());
    return -1;
  }
  if (type_map[p_o->getType()].insert(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
                 p_o->getId());
    return -1;
  }
  if (p_o->isSolid() && solid_objects.insert(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                 p_o->getId());
    return -1;
  }
  if (!p_o->isVisible())
    return 0;
  if (!validAltitude(p_o->getAltitude())) {
    log.writeLog("SceneGraph::insertObject(): Warning! Altitude %d not in range [%d,%d]",
                 p_o->getAltitude(), 0, MAX_ALTITUDE);
    return -1;
  }
  if (visible_objects[p_o->getAltitude()].insert(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert visible object (id %d)",
                 p_o->getId());
    return -1;
  }
  return 0;
}

int SceneGraph::removeObject(Object *p_o) {
  int sum = 0;
  if (p_o->isActive()) {
    sum += objects.remove(p_o);
    sum += type_map[p_o->getType()].remove(p_o);
    if (p_o->isVisible())
      sum +=
          validAltitude(p_o->getAltitude()) ? visible_objects[p_o->getAltitude()].remove(p_o) : -1;
    if (p_o->isSolid())
      sum += solid_objects.remove(p_o);
  } else {
    sum += inactive_objects.remove(p_o);
  }
  if (sum < 0) {
    LogManager::getInstance().writeLog(
        "SceneGraph::removeObject(): Error removing Object (id %d)! Pointer is %p.", p_o->getId(),
        (void *)p_o);
    return -1;
  }
  return 0;
}

ObjectList SceneGraph::activeObjects() const { return objects; }

ObjectList SceneGraph::inactiveObjects() const { return inactive_objects; }

ObjectList SceneGraph::solidObjects() const { return solid_objects; }

ObjectList SceneGraph::objectsOfType(std::string type) { return type_map[type]; }

ObjectList SceneGraph::visibleObjects(int altitude) const {
  if (!validAltitude(altitude)) {
    LogManager::getInstance().writeLog(
        "SceneGraph::visibleObjects(): Warning! altitude %d not in [%d,%d].", altitude, 0,
        MAX_ALTITUDE);
    return ObjectList();
  }
  return visible_objects[altitude];
}

ObjectList SceneGraph::getCollisions(const Object *p_o, Vector where) const {
  ObjectList collisions;
  Box moved = getWorldBox(p_o, where);
  for (ObjectListIterator li(&solid_objects); !li.isDone(); li.next()) {
    Object *p_other = li.currentObject();
    if (p_other != p_o && boxIntersectsBox(moved, getWorldBox(p_other)))
      collisions.insert(p_other);
  }
  return collisions;
}

// An object missing from the list its flag puts it in is not in the world (made
// before the world started): filing it elsewhere would let the world keep, and
// later destroy, a pointer its owner deletes. Such an object is left alone.
int SceneGraph::deactivate(Object *p_o) {
  LogManager &log = LogManager::getInstance();
  std::string type_text = p_o->getType();
  const char *type = type_text.c_str();
  int result = 0;
  if (objects.remove(p_o) != 0) {
    if (gameRunning())
      log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for objects!", type);
    return -1;
  }
  if (type_map[type_text].remove(p_o) != 0)
    result--;
  if (p_o->isVisible() && validAltitude(p_o->getAltitude()) &&
      visible_objects[p_o->getAltitude()].remove(p_o) != 0 && gameRunning()) {
    log.writeLog(
        "SceneGraph::updateActive(): remove visible object (%s) failed for visible_objects!", type);
    result = -1;
  }
  if (p_o->isSolid() && solid_objects.remove(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for solid_objects!", type);
    result = -1;
  }
  if (inactive_objects.insert(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): insert object (%s) failed for inactive_objects!",
                 type);
    result = -1;
  }
  return result;
}

int SceneGraph::activate(Object *p_o) {
  LogManager &log = LogManager::getInstance();
  std::string type_text = p_o->getType();
  const char *type = type_text.c_str();
  int result = 0;
  if (inactive_objects.remove(p_o) != 0) {
    if (gameRunning())
      log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!",
                   type);
    return -1;
  }
  if (objects.insert(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): insert Object (%s) failed for objects!", type);
    result = -1;
  }
  if (type_map[type_text].insert(p_o) != 0) {
    log.writeLog("SceneGraph::updateActive(): Error! insert Object (%s) failed for type map!",
                 type);
    return -1;
  }
  if (p_o->isVisible() && validAltitude(p_o->getAltitude()) &&
      visible_objects[p_o->getAltitude()].insert(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): insert Object (%s) failed for visible_objects!",
                 type);
    result = -1;
  }
  if (p_o->isSolid() && solid_objects.insert(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): insert object (%s) failed for solid_objects!", type);
    result = -1;
  }
  return result;
}

int SceneGraph::updateActive(Object *p_o, bool new_active) {
  if (new_active == p_o->isActive())
    return 0;
  return new_active ? activate(p_o) : deactivate(p_o);
}

int SceneGraph::updateVisible(Object *p_o, bool new_visible) {
  if (!p_o->isActive() || new_visible == p_o->isVisible())
    return 0;
  if (!validAltitude(p_o->getAltitude()))
    return -1;
  LogManager &log = LogManager::getInstance();
  std::string type = p_o->getType();
  ObjectList &layer = visible_objects[p_o->getAltitude()];
  if (!new_visible) {
    if (layer.remove(p_o) != 0 && gameRunning()) {
      log.writeLog("SceneGraph::updateVisible(): unable to remove visible object (%s)",
                   type.c_str());
      return -1;
    }
  } else if (layer.insert(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateVisible(): unable to add visible object (%s)", type.c_str());
    return -1;
  }
  return 0;
}

int SceneGraph::updateAltitude(Object *p_o, int new_alt) {
  if (!p_o->isActive())
    return 0;
  LogManager &log = LogManager::getInstance();
  if (!validAltitude(new_alt)) {
    log.writeLog("SceneGraph::updateAltitude(): New altitude %d not in [%d,%d]!  No update.",
                 new_alt, 0, MAX_ALTITUDE);
    return -1;
  }
  int old_alt = p_o->getAltitude();
  if (!validAltitude(old_alt)) {
    log.writeLog(
        "SceneGraph::updateAltitude(): Old altitude %d not in [%d,%d]! This is unxepected. No "
        "update.",
        old_alt, 0, MAX_ALTITUDE);
    return -1;
  }
  if (p_o->isVisible()) {
    if (visible_objects[old_alt].remove(p_o) != 0 && gameRunning()) {
      log.writeLog("SceneGraph::updateAltitude(): remove from old altitude (%d) failed!", old_alt);
      return -1;
    }
    if (visible_objects[new_alt].insert(p_o) != 0) {
      log.writeLog("SceneGraph::updateAltitude()): insert visible object at altitude %d failed!",
                   new_alt);
      return -1;
    }
  }
  return 0;
}

int SceneGraph::updateSolidness(Object *p_o, Solidness new_solidness) {
  if (!p_o->isActive())
    return 0;
  bool becomes_solid = (new_solidness == HARD || new_solidness == SOFT);
  if (p_o->isSolid() && new_solidness == SPECTRAL) {
    if (solid_objects.remove(p_o) != 0 && gameRunning())
      LogManager::getInstance().writeLog(
          "SceneGraph::updateSolidness(): unable to remove solid object (%s)",
          p_o->getType().c_str());
  } else if (!p_o->isSolid() && becomes_solid) {
    if (solid_objects.insert(p_o) != 0 && gameRunning()) {
      LogManager::getInstance().writeLog(
          "SceneGraph::updateSolidness(): Error! unable to insert solid object");
      return -1;
    }
  }
  return 0;
}

int SceneGraph::updateType(Object *p_o, std::string new_type) {
  LogManager &log = LogManager::getInstance();
  std::string old_type = p_o->getType();
  if (type_map[old_type].remove(p_o) != 0) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                 p_o->getId(), old_type.c_str());
    return -1;
  }
  if (type_map[new_type].insert(p_o) != 0) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s",
                 p_o->getId(), old_type.c_str());
    return -1;
  }
  return 0;
}

int SceneGraph::updatePosition(Object *, Vector) { return 0; }

}  // namespace ov
