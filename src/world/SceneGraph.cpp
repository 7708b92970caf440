/*
 * Files every object of the world in several lists at once: active or inactive, active ones by
 * type, visible ones by altitude layer, and solid ones in a list of their own. The solid and
 * active lists are each mirrored by a SpatialGrid that holds the same members with their world
 * boxes. Collision and box queries use a grid to narrow the candidates when indexing is on, and
 * fall back to scanning the list. Each update method compares against the object's current flags,
 * so it must run before the object stores its new value. change_count rises whenever solid
 * membership or geometry changes, so callers can tell when collision answers may differ.
 */
#include <orvane/world/SceneGraph.h>

#include <orvane/core/Config.h>

#include <orvane/core/LogManager.h>
#include <orvane/geometry/utility.h>
#include <orvane/world/utility.h>

#include "core/loop_state.h"
#include "world/SpatialGrid.h"

namespace ov {

namespace {

// The range is inclusive, so MAX_ALTITUDE itself is a valid layer.
bool validAltitude(int altitude) { return altitude >= 0 && altitude <= MAX_ALTITUDE; }

// Failures during clean-up after the game is over are expected and not reported.
bool gameRunning() { return !loop_state::gameOver(); }

}  // namespace

SceneGraph::SceneGraph()
    : p_solid_grid(new SpatialGrid),
      p_active_grid(new SpatialGrid),
      use_index(true),
      change_count(1) {}

SceneGraph::~SceneGraph() { shutDown(); }

// The grids are refilled from the current lists using the configured bucket size.
int SceneGraph::startUp() {
  type_map.clear();
  rebuildIndex();
  LogManager::getInstance().writeLog(1, "Scenegraph configuration: SIMPLE");
  return 0;
}

void SceneGraph::shutDown() { type_map.clear(); }

// An inactive object goes only into the inactive list. An active one is filed in order: active
// list and grid, type map, solid list and grid, then its visible layer. The first failure returns
// -1 and leaves the earlier filings in place.
int SceneGraph::insertObject(Object *p_o) {
  LogManager &log = LogManager::getInstance();
  if (!p_o->isActive())
    return inactive_objects.insert(p_o);
  if (addActive(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert active Object (id %d)",
                 p_o->getId());
    return -1;
  }
  if (type_map[p_o->getType()].insert(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert Object (id %d) into type map",
                 p_o->getId());
    return -1;
  }
  if (p_o->isSolid() && addSolid(p_o) != 0) {
    log.writeLog("SceneGraph::insertObject(): Error! unable to insert solid Object (id %d)",
                 p_o->getId());
    return -1;
  }
  if (!p_o->isVisible())
    return 0;
  // The altitude is checked only after the object is already in the active, type and solid lists.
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
  // Every step runs even after a failure. Each failed step adds -1, so any failure makes the sum
  // negative.
  int sum = 0;
  if (p_o->isActive()) {
    sum += dropActive(p_o);
    sum += type_map[p_o->getType()].remove(p_o);
    if (p_o->isVisible())
      sum +=
          validAltitude(p_o->getAltitude()) ? visible_objects[p_o->getAltitude()].remove(p_o) : -1;
    if (p_o->isSolid())
      sum += dropSolid(p_o);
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

// These return copies of the lists. activeList and inactiveList give references without copying.
ObjectList SceneGraph::activeObjects() const { return objects; }

ObjectList SceneGraph::inactiveObjects() const { return inactive_objects; }

ObjectList SceneGraph::solidObjects() const { return solid_objects; }

// operator[] creates an empty entry for a type not seen before, which is why this method is not
// const.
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

const ObjectList &SceneGraph::activeList() const { return objects; }

const ObjectList &SceneGraph::inactiveList() const { return inactive_objects; }

void SceneGraph::setUseIndex(bool new_use_index) { use_index = new_use_index; }

bool SceneGraph::getUseIndex() const { return use_index; }

std::uint64_t SceneGraph::getChangeCount() const { return change_count; }

// Visits the members of list whose world boxes pass the test, in the list's
// order, until visit says stop. The index only narrows who is asked; the test
// decides.
template <typename Hit, typename Visit>
static void visitMembersWhere(const ObjectList &list, const SpatialGrid *p_grid, Box box,
                              std::vector<Object *> *p_candidates, Hit hits, Visit visit) {
  // When the grid cannot offer candidates it returns false, and the whole list is scanned instead.
  if (p_grid && p_grid->candidates(box, *p_candidates)) {
    for (Object *p_o : *p_candidates)
      if (hits(p_o) && !visit(p_o))
        return;
    return;
  }
  for (ObjectListIterator li(&list); !li.isDone(); li.next())
    if (hits(li.currentObject()) && !visit(li.currentObject()))
      return;
}

template <typename Visit>
void SceneGraph::visitCollisions(const Object *p_o, Vector where, Visit visit) const {
  Box moved = getWorldBox(p_o, where);
  visitMembersWhere(
      solid_objects, use_index ? p_solid_grid.get() : nullptr, moved, &candidates,
      [&](const Object *p_other) {
        // The object itself is skipped. Its box is placed at where, while every other object is
        // tested at its current position.
        return p_other != p_o && boxIntersectsBox(moved, getWorldBox(p_other));
      },
      visit);
}

ObjectList SceneGraph::getCollisions(const Object *p_o, Vector where) const {
  ObjectList collisions;
  // Returning true keeps the visit going, so every collision is collected.
  visitCollisions(p_o, where, [&](Object *p_other) {
    collisions.insert(p_other);
    return true;
  });
  return collisions;
}

Object *SceneGraph::firstHardCollision(const Object *p_o, Vector where) const {
  Object *p_hard = nullptr;
  // SOFT objects are passed over, and the visit stops at the first HARD one in visit order.
  // nullptr means none was met.
  visitCollisions(p_o, where, [&](Object *p_other) {
    if (p_other->getSolidness() == HARD)
      p_hard = p_other;
    return p_hard == nullptr;
  });
  return p_hard;
}

ObjectList SceneGraph::objectsInBox(Box box) const {
  ObjectList found;
  // Only active objects are searched, using the active grid when indexing is on.
  visitMembersWhere(
      objects, use_index ? p_active_grid.get() : nullptr, box, &candidates,
      [&](const Object *p_o) { return boxIntersectsBox(getWorldBox(p_o), box); },
      [&](Object *p_o) {
        found.insert(p_o);
        return true;
      });
  return found;
}

// Files every listed object again, in list order, with the configured bucket size.
void SceneGraph::rebuildIndex() {
  Config &config = Config::getInstance();
  p_solid_grid->reset(config.getGridWidth(), config.getGridHeight());
  p_active_grid->reset(config.getGridWidth(), config.getGridHeight());
  for (ObjectListIterator li(&solid_objects); !li.isDone(); li.next())
    p_solid_grid->insert(li.currentObject(), getWorldBox(li.currentObject()));
  for (ObjectListIterator li(&objects); !li.isDone(); li.next())
    p_active_grid->insert(li.currentObject(), getWorldBox(li.currentObject()));
  // A rebuild may reorder the grid, so it counts as a change.
  change_count++;
}

// Each list and its index change together, so the index holds exactly the list's members.
int SceneGraph::addActive(Object *p_o) {
  // The grid is touched only after the list accepts the object, which keeps the two in step.
  if (objects.insert(p_o) != 0)
    return -1;
  p_active_grid->insert(p_o, getWorldBox(p_o));
  return 0;
}

int SceneGraph::dropActive(Object *p_o) {
  if (objects.remove(p_o) != 0)
    return -1;
  p_active_grid->remove(p_o);
  return 0;
}

int SceneGraph::addSolid(Object *p_o) {
  // The count rises even if the insert then fails.
  change_count++;
  if (solid_objects.insert(p_o) != 0)
    return -1;
  p_solid_grid->insert(p_o, getWorldBox(p_o));
  return 0;
}

int SceneGraph::dropSolid(Object *p_o) {
  change_count++;
  if (solid_objects.remove(p_o) != 0)
    return -1;
  p_solid_grid->remove(p_o);
  return 0;
}

// An object missing from the list its flag puts it in is not in the world (made
// before the world started): filing it elsewhere would let the world keep, and
// later destroy, a pointer its owner deletes. Such an object is left alone.
int SceneGraph::deactivate(Object *p_o) {
  LogManager &log = LogManager::getInstance();
  std::string type_text = p_o->getType();
  const char *type = type_text.c_str();
  int result = 0;
  // Failing to leave the active list means the object was not filed as active, so nothing else is
  // changed.
  if (dropActive(p_o) != 0) {
    if (gameRunning())
      log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for objects!", type);
    return -1;
  }
  // A failure here lowers the result without logging.
  if (type_map[type_text].remove(p_o) != 0)
    result--;
  // The remove runs only for a visible object with a valid altitude. After the game is over,
  // failures here and below neither log nor change the result.
  if (p_o->isVisible() && validAltitude(p_o->getAltitude()) &&
      visible_objects[p_o->getAltitude()].remove(p_o) != 0 && gameRunning()) {
    log.writeLog(
        "SceneGraph::updateActive(): remove visible object (%s) failed for visible_objects!", type);
    result = -1;
  }
  if (p_o->isSolid() && dropSolid(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for solid_objects!", type);
    result = -1;
  }
  // The object joins the inactive list last, after leaving every active-only list.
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
  // If the object is not in the inactive list, it is left where it is.
  if (inactive_objects.remove(p_o) != 0) {
    if (gameRunning())
      log.writeLog("SceneGraph::updateActive(): remove object (%s) failed for inactive_objects!",
                   type);
    return -1;
  }
  if (addActive(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): insert Object (%s) failed for objects!", type);
    result = -1;
  }
  // This returns at once, leaving the object already in the active list and grid.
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
  if (p_o->isSolid() && addSolid(p_o) != 0 && gameRunning()) {
    log.writeLog("SceneGraph::updateActive(): insert object (%s) failed for solid_objects!", type);
    result = -1;
  }
  return result;
}

// This must be called before the object's own flag changes; afterwards it is a no-op returning 0.
int SceneGraph::updateActive(Object *p_o, bool new_active) {
  if (new_active == p_o->isActive())
    return 0;
  return new_active ? activate(p_o) : deactivate(p_o);
}

int SceneGraph::updateVisible(Object *p_o, bool new_visible) {
  // Visible layers hold only active objects, so an inactive object's visibility is recorded when
  // it is activated.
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
  // The old layer is read from the object, so this must run before the object stores new_alt.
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
  // Switching between HARD and SOFT keeps the object in the solid list but still counts as a
  // change.
  change_count++;  // HARD and SOFT block differently.
  bool becomes_solid = (new_solidness == HARD || new_solidness == SOFT);
  // A failed drop is only logged, and the method still returns 0.
  if (p_o->isSolid() && new_solidness == SPECTRAL) {
    if (dropSolid(p_o) != 0 && gameRunning())
      LogManager::getInstance().writeLog(
          "SceneGraph::updateSolidness(): unable to remove solid object (%s)",
          p_o->getType().c_str());
  } else if (!p_o->isSolid() && becomes_solid) {
    if (addSolid(p_o) != 0 && gameRunning()) {
      LogManager::getInstance().writeLog(
          "SceneGraph::updateSolidness(): Error! unable to insert solid object");
      return -1;
    }
  }
  return 0;
}

int SceneGraph::updateType(Object *p_o, std::string new_type) {
  // The type map lists active objects only: an inactive one joins it, under
  // the type it has then, when it is activated.
  if (!p_o->isActive())
    return 0;
  LogManager &log = LogManager::getInstance();
  // The old type is read from the object, so this must be called before the object takes new_type.
  std::string old_type = p_o->getType();
  if (type_map[old_type].remove(p_o) != 0) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to remove Object (%d) type %s",
                 p_o->getId(), old_type.c_str());
    return -1;
  }
  if (type_map[new_type].insert(p_o) != 0) {
    log.writeLog("SceneGraph::updateType(): Error! Unable to insert Object (%d) type %s",
                 p_o->getId(), new_type.c_str());
    return -1;
  }
  return 0;
}

int SceneGraph::updatePosition(Object *p_o, Vector new_position) {
  Box moved = getWorldBox(p_o, new_position);
  // The active grid is moved for any object. The solid grid, and the change count, only for
  // objects it already holds.
  p_active_grid->move(p_o, moved);
  if (p_solid_grid->contains(p_o)) {
    p_solid_grid->move(p_o, moved);
    change_count++;
  }
  return 0;
}

// Also counts as a change when the object is not in the world: a search's
// blocked cells depend on the searcher's own box.
int SceneGraph::updateBox(Object *p_o, Box new_box) {
  Box moved = new_box;
  // The box is relative to the object, so its corner is shifted by the position: corner (-1, -1)
  // at position (5, 3) becomes (4, 2).
  moved.setCorner(new_box.getCorner() + p_o->getPosition());
  p_active_grid->move(p_o, moved);
  p_solid_grid->move(p_o, moved);
  change_count++;
  return 0;
}

}  // namespace ov
