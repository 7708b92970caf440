#include <orvane/world/WorldManager.h>

#include <cmath>
#include <cstring>
#if defined(_MSC_VER)
#include <xmmintrin.h>
#endif

#include <orvane/core/LogManager.h>
#include <orvane/events/EventCollision.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventOut.h>
#include <orvane/events/EventStep.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/world/utility.h>
#include "core/object_delivery.h"

namespace ov {

namespace {

// The display draws world cells from the view's corner on the pixel grid, so that
// a still or scrolling view is drawn at whole pixels and its frames can be kept.
void showViewCorner() { DisplayManager::getInstance().setViewCorner(drawnViewCorner()); }

// The frame statistics count the world's objects.
void showObjectCount() {
  DisplayManager::getInstance().setObjectCount(WorldManager::getInstance().getObjectCount());
}

// How the managers below hand an event to one of the world's objects.
bool deliverToObject(Object *p_o, const Event *p_event) {
  if (!p_o->isActive())
    return false;
  p_o->eventHandler(p_event);
  return true;
}

const std::uint64_t FNV_OFFSET = 14695981039346656037ULL;
const std::uint64_t FNV_PRIME = 1099511628211ULL;

void mix(std::uint64_t *p_hash, const void *p_bytes, std::size_t size) {
  const unsigned char *p = static_cast<const unsigned char *>(p_bytes);
  for (std::size_t i = 0; i < size; i++)
    *p_hash = (*p_hash ^ p[i]) * FNV_PRIME;
}

// Floats go in by their bits: the checksum is for exact equality.
void mixFloat(std::uint64_t *p_hash, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  mix(p_hash, &bits, sizeof bits);
}

}  // namespace

// Made before any object, since every object inserts itself here: the managers'
// interest lists can reach objects from then on.
WorldManager::WorldManager() : p_view_following(nullptr), shortcuts(true), moving_objects(0) {
  setType("WorldManager");
  object_delivery::set(deliverToObject);
  // Made first, so that it outlives the world at exit: an object destroyed then
  // still tells the display the new count.
  DisplayManager::getInstance();
}

WorldManager::~WorldManager() {}

WorldManager &WorldManager::getInstance() {
  static WorldManager world_manager;
  return world_manager;
}

int WorldManager::startUp() {
  if (isStarted()) {
    LogManager::getInstance().writeLog("WorldManager::startup(): already started.");
    return 0;
  }
  deletions.clear();
  boundary.setCorner(Vector(0, 0));
  view.setCorner(Vector(0, 0));
  view_slack = Vector(0, 0);
  p_view_following = nullptr;
  if (scene_graph.startUp() == -1) {
    LogManager::getInstance().writeLog(
        "WorldManager::startUp(): Error! Unable to startup Scenegraph");
    return -1;
  }
  Manager::startUp();
  showViewCorner();
  showObjectCount();
  LogManager::getInstance().writeLog(5, "WorldManager::startUp(): successfully started.");
  return 0;
}

void WorldManager::shutDown() {
  Manager::shutDown();
  ObjectList all = getAllObjects(true);
  for (ObjectListIterator li(&all); !li.isDone(); li.next())
    delete li.currentObject();
  deletions.clear();
  scene_graph.shutDown();
  showObjectCount();
  LogManager::getInstance().writeLog(5, "WorldManager::shutDown(): Successfully stopped.");
}

bool WorldManager::isValid(std::string event_type) const {
  if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT || event_type == STEP_EVENT) {
    LogManager::getInstance().writeLog("WorldManager::isValid(): WorldManager does not handle %s",
                                       event_type.c_str());
    return false;
  }
  if (event_type == OUT_EVENT || event_type == COLLISION_EVENT) {
    LogManager::getInstance().writeLog("WorldManager::isValid(): Event %s handled automatically.",
                                       event_type.c_str());
    return false;
  }
  return true;
}

int WorldManager::insertObject(Object *p_o) {
  if (!isStarted()) {
    LogManager &log = LogManager::getInstance();
    log.writeLog(2, "WorldManager::insertObject(): Warning! Not adding Object %d", p_o->getId());
    log.writeLog(2, "                              because WorldManager not started.");
    return -1;
  }
  int result = scene_graph.insertObject(p_o);
  showObjectCount();
  return result;
}

int WorldManager::removeObject(Object *p_o) {
  // A destroyed object can no longer be followed: never keep a dangling pointer.
  if (p_o == p_view_following)
    p_view_following = nullptr;
  // Nor deleted twice, if it was marked and then destroyed some other way.
  deletions.remove(p_o);
  int result = scene_graph.removeObject(p_o);
  showObjectCount();
  return result;
}

int WorldManager::getObjectCount() const {
  return scene_graph.activeList().getCount() + scene_graph.inactiveList().getCount();
}

ObjectList WorldManager::getAllObjects(bool include_inactive) const {
  ObjectList all = scene_graph.activeObjects();
  if (include_inactive)
    all += scene_graph.inactiveObjects();
  return all;
}

namespace {

// The first object of the lists that passes the test, walking them in place.
template <typename Test>
Object *firstOf(const ObjectList &a, const ObjectList &b, Test test) {
  for (const ObjectList *p_list : {&a, &b})
    for (ObjectListIterator li(p_list); !li.isDone(); li.next())
      if (test(li.currentObject()))
        return li.currentObject();
  return nullptr;
}

}  // namespace

Object *WorldManager::objectWithId(int id) const {
  return firstOf(scene_graph.activeList(), scene_graph.inactiveObjects(),
                 [id](const Object *p_o) { return p_o->getId() == id; });
}

ObjectList WorldManager::objectsOfType(std::string object_type) {
  return scene_graph.objectsOfType(object_type);
}

ObjectList WorldManager::getCollisions(const Object *p_o, Vector where) const {
  return scene_graph.getCollisions(p_o, where);
}

void WorldManager::setUseIndex(bool new_use_index) { scene_graph.setUseIndex(new_use_index); }

bool WorldManager::getUseIndex() const { return scene_graph.getUseIndex(); }

std::uint64_t WorldManager::getChangeCount() const { return scene_graph.getChangeCount(); }

std::uint64_t WorldManager::getChecksum() const {
  ObjectList all = getAllObjects(true);
  std::uint64_t hash = FNV_OFFSET;
  for (ObjectListIterator it(&all); !it.isDone(); it.next()) {
    const Object *p_o = it.currentObject();
    int id = p_o->getId();
    mix(&hash, &id, sizeof id);
    mixFloat(&hash, p_o->getPosition().getX());
    mixFloat(&hash, p_o->getPosition().getY());
    mixFloat(&hash, p_o->getVelocity().getX());
    mixFloat(&hash, p_o->getVelocity().getY());
  }
  int count = all.getCount();
  mix(&hash, &count, sizeof count);
  return hash;
}

template <typename Hit>
ObjectList WorldManager::activeObjectsWhere(Hit hits) const {
  ObjectList found;
  const ObjectList &active = scene_graph.activeList();
  for (ObjectListIterator li(&active); !li.isDone(); li.next())
    if (hits(getWorldBox(li.currentObject())))
      found.insert(li.currentObject());
  return found;
}

ObjectList WorldManager::objectsInBox(Box box) const { return scene_graph.objectsInBox(box); }

ObjectList WorldManager::objectsAtPosition(Vector where) const {
  return objectsInBox(Box(Vector(where.getX() - 0.5f, where.getY() - 0.5f), 0.99f, 0.99f));
}

ObjectList WorldManager::objectsInCircle(Circle circle) const {
  return activeObjectsWhere([&](const Box &b) { return circleIntersectsBox(circle, b); });
}

ObjectList WorldManager::objectsOnLine(Line line) const {
  return activeObjectsWhere([&](const Box &b) { return lineIntersectsBox(line, b); });
}

int WorldManager::markForDelete(Object *p_o) {
  for (ObjectListIterator li(&deletions); !li.isDone(); li.next())
    if (li.currentObject() == p_o)
      return 0;
  if (deletions.insert(p_o) != 0) {
    LogManager::getInstance().writeLog(
        "WorldManager::markForDelete(): Error! unable to add Object %p to deletions list",
        (void *)p_o);
    return -1;
  }
  return 0;
}

bool WorldManager::isMarkedForDelete(const Object *p_o) const {
  for (ObjectListIterator li(&deletions); !li.isDone(); li.next())
    if (li.currentObject() == p_o)
      return true;
  return false;
}

int WorldManager::markForDelete(ObjectList list) {
  int result = 0;
  for (ObjectListIterator li(&list); !li.isDone(); li.next())
    if (markForDelete(li.currentObject()) == -1)
      result = -1;
  return result;
}

namespace {

inline void prefetch(const char *p_byte) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p_byte);
#elif defined(_MSC_VER)
  _mm_prefetch(p_byte, _MM_HINT_T0);
#else
  (void)p_byte;
#endif
}

// Walking a crowded screen's objects each frame mostly waits for memory: each
// object sits somewhere of its own on the heap, out of the caches since the
// last frame. Asking for the objects a few places ahead while working on this
// one has their memory on its way in parallel, not one object after another.
class ObjectsAhead {
 public:
  explicit ObjectsAhead(const ObjectList &list) : li(&list) {
    for (int i = 0; i < DISTANCE; i++)
      next();
  }
  void next() {
    if (li.isDone())
      return;
    // The object's own fields and the first of a derived class's.
    const char *p_bytes = reinterpret_cast<const char *>(li.currentObject());
    for (std::size_t offset = 0; offset < sizeof(Object) + 64; offset += 64)
      prefetch(p_bytes + offset);
    li.next();
  }

 private:
  static const int DISTANCE = 8;
  ObjectListIterator li;
};

}  // namespace

void WorldManager::update() {
  // With no object that the walk could move, it would change nothing.
  if (!shortcuts || moving_objects > 0)
    moveObjects();
  // Each destructor takes its object out of the deletions list.
  while (!deletions.isEmpty()) {
    ObjectListIterator li(&deletions);
    delete li.currentObject();
  }
  deletions.clear();
}

void WorldManager::moveObjects() {
  // Walk a copy: objects made or (de)activated during the step wait for the next one.
  stepping.clear();
  stepping += scene_graph.activeList();
  ObjectsAhead ahead(stepping);
  for (ObjectListIterator li(&stepping); !li.isDone(); li.next()) {
    ahead.next();
    Object *p_o = li.currentObject();
    if (shortcuts && p_o->isStill())
      continue;  // Nothing below would change it.
    Vector new_pos = p_o->predictPosition();
    if (new_pos != p_o->getPosition())
      moveObject(p_o, new_pos);
    p_o->moveAlongPath();
    p_o->applyAcceleration();
  }
}

void WorldManager::setShortcuts(bool new_shortcuts) { shortcuts = new_shortcuts; }

bool WorldManager::getShortcuts() const { return shortcuts; }

namespace {

Object *firstHard(const ObjectList &list) {
  for (ObjectListIterator li(&list); !li.isDone(); li.next())
    if (li.currentObject()->getSolidness() == HARD)
      return li.currentObject();
  return nullptr;
}

}  // namespace

// Turns a HARD mover that would hit a HARD obstacle along the obstacle's face.
// False when the slid-to place is blocked by HARD objects too.
bool WorldManager::slide(Object *p_o, const ObjectList &collisions, Vector &where,
                         ObjectList &new_collisions) {
  Vector normal = getNormal(p_o, firstHard(collisions));
  Vector perp(normal.getY(), normal.getX());
  Vector dir = p_o->getDirection();
  Vector new_dir(dir.getX() * std::fabs(perp.getX()), dir.getY() * std::fabs(perp.getY()));
  if (std::fabs(normal.getX()) == 1 && std::fabs(normal.getY()) == 1)  // A corner.
    new_dir.setX(-new_dir.getX());
  new_dir.normalize();
  new_dir.scale(p_o->getSpeed());
  Vector where2 = p_o->getPosition() + new_dir;
  ObjectList collisions2 = getCollisions(p_o, where2);
  if (firstHard(collisions2)) {
    LogManager::getInstance().writeLog(
        5, "WorldManager::moveObject(): Double collision. Object (avoid obstacles) cannot move.");
    return false;
  }
  new_collisions = collisions2;
  where = where2;
  return true;
}

int WorldManager::moveObject(Object *p_o, Vector where) {
  if (p_o->isSolid()) {
    ObjectList collisions = getCollisions(p_o, where);
    if (!collisions.isEmpty() && p_o->getSolidness() == HARD && p_o->getAvoidCollisions() &&
        firstHard(collisions)) {
      if (!slide(p_o, collisions, where, collisions))
        return -1;
    }
    if (!collisions.isEmpty()) {
      bool do_move = true;
      for (ObjectListIterator li(&collisions); !li.isDone(); li.next()) {
        Object *p_other = li.currentObject();
        EventCollision c(p_o, p_other, where);
        p_o->eventHandler(&c);
        p_other->eventHandler(&c);
        // Read after the handlers ran: a handler may change the outcome.
        if (p_o->getSolidness() == HARD && p_other->getSolidness() == HARD)
          do_move = false;
        if (p_o->getNoSoft() && p_other->getSolidness() == SOFT)
          do_move = false;
      }
      if (!do_move)
        return -1;
    }
  }

  Box orig_box = getWorldBox(p_o);
  p_o->setPosition(where);
  Box new_box = getWorldBox(p_o);

  if (boxIntersectsBox(orig_box, boundary) && !boxIntersectsBox(new_box, boundary)) {
    EventOut ov;
    p_o->eventHandler(&ov);
  }

  if (p_o == p_view_following)
    followMove(p_o->getPosition());
  return 0;
}

SceneGraph &WorldManager::getSceneGraph() { return scene_graph; }

void WorldManager::setBoundary(Box new_boundary) { boundary = new_boundary; }

Box WorldManager::getBoundary() const { return boundary; }

void WorldManager::setView(Box new_view) {
  view = new_view;
  showViewCorner();
}

Box WorldManager::getView() const { return view; }

void WorldManager::setViewSlack(Vector new_view_slack) {
  float x = new_view_slack.getX(), y = new_view_slack.getY();
  if (x < 0 || x > 1 || y < 0 || y > 1)
    LogManager::getInstance().writeLog(
        "WorldManager::setViewSlack(): Warning! view slack units out of range [0-1]");
  view_slack = new_view_slack;
}

Vector WorldManager::getViewSlack() const { return view_slack; }

void WorldManager::setViewPosition(Vector where) {
  float h = view.getHorizontal(), v = view.getVertical();
  float x = where.getX() - h / 2;
  float y = where.getY() - v / 2;
  if (x + h > boundary.getHorizontal())
    x = boundary.getHorizontal() - h;
  if (x < 0)
    x = 0;
  if (y + v > boundary.getVertical())
    y = boundary.getVertical() - v;
  if (y < 0)
    y = 0;
  view.setCorner(Vector(x, y));
  showViewCorner();
}

int WorldManager::setViewFollowing(Object *p_new_view_following) {
  if (!p_new_view_following) {
    p_view_following = nullptr;
    return 0;
  }
  if (!firstOf(scene_graph.activeList(), scene_graph.inactiveObjects(),
               [p_new_view_following](const Object *p_o) { return p_o == p_new_view_following; }))
    return -1;
  p_view_following = p_new_view_following;
  setViewPosition(p_view_following->getPosition());
  return 0;
}

Object *WorldManager::getViewFollowing() const { return p_view_following; }

// Scrolls just enough to bring the followed position back to the slack box's edge.
void WorldManager::followMove(Vector p) {
  float h = view.getHorizontal(), v = view.getVertical();
  Vector c(view.getCorner().getX() + h / 2, view.getCorner().getY() + v / 2);
  float left = c.getX() - h * view_slack.getX() / 2;
  float right = c.getX() + h * view_slack.getX() / 2;
  float top = c.getY() - v * view_slack.getY() / 2;
  float bottom = c.getY() + v * view_slack.getY() / 2;
  if (p.getX() < left)
    c.setX(c.getX() - (left - p.getX()));
  else if (p.getX() > right)
    c.setX(c.getX() + (p.getX() - right));
  if (p.getY() < top)
    c.setY(c.getY() - (top - p.getY()));
  else if (p.getY() > bottom)
    c.setY(c.getY() + (p.getY() - bottom));
  setViewPosition(c);
}

namespace {

// The view's edges, found once a frame. An object meets the view as
// boxIntersectsBox() decides for its world box, worked out with the same
// arithmetic but without copying boxes for every object of a crowded screen.
class ViewEdges {
 public:
  explicit ViewEdges(const Box &view)
      : left(view.getCorner().getX()),
        top(view.getCorner().getY()),
        right(left + view.getHorizontal()),
        bottom(top + view.getVertical()) {}

  bool meets(const Object *p_o) const {
    Box box = p_o->getBox();
    Vector corner = box.getCorner(), position = p_o->getPosition();
    float x = corner.getX() + position.getX(), y = corner.getY() + position.getY();
    return overlap(x, x + box.getHorizontal(), left, right) &&
           overlap(y, y + box.getVertical(), top, bottom);
  }

 private:
  static bool overlap(float low, float high, float view_low, float view_high) {
    return (view_low <= low && low <= view_high) || (low <= view_low && view_low <= high);
  }

  float left, top, right, bottom;
};

}  // namespace

void WorldManager::draw() {
  showViewCorner();  // Again each frame: the display's cells may have changed size.
  ViewEdges edges(view);
  for (int alt = 0; alt <= MAX_ALTITUDE; alt++) {
    ObjectList visible = scene_graph.visibleObjects(alt);
    ObjectsAhead ahead(visible);
    for (ObjectListIterator li(&visible); !li.isDone(); li.next()) {
      ahead.next();
      Object *p_o = li.currentObject();
      // View objects sit in view cells, so the world box says nothing about them.
      bool meets = shortcuts ? edges.meets(p_o) : boxIntersectsBox(getWorldBox(p_o), view);
      if (meets || p_o->view_object)
        p_o->draw();
    }
  }
}

}  // namespace ov
