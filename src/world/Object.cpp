/*
 * Implements the world object. Each object takes an id and inserts itself into the world manager
 * when built; when destroyed it removes itself, its event interests and its path searches. Setters
 * that change placement go through the scene graph first, and for active, visible, altitude and
 * solidness a refusal leaves the field unchanged. Every change sets a per-attribute modified flag,
 * which serialize reads and clears, while deserialize feeds text back through the same setters.
 * Motion setters call noteMotion to keep the world's count of possibly moving objects exact; path
 * finding runs through the path manager and ends in a path event.
 */
#include <orvane/world/Object.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <orvane/core/AttributeText.h>
#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/events/EventJoystick.h>
#include <orvane/events/EventKeyboard.h>
#include <orvane/events/EventMouse.h>
#include <orvane/events/EventPath.h>
#include <orvane/events/EventStep.h>
#include <orvane/events/SearchStatus.h>
#include <orvane/geometry/utility.h>
#include <orvane/input/InputManager.h>
#include <orvane/network/NetworkManager.h>
#include <orvane/resources/ResourceManager.h>
#include <orvane/world/PathFind.h>
#include <orvane/world/PathManager.h>
#include <orvane/world/WorldManager.h>
#include "world/step_interests.h"

namespace ov {

namespace {

// Shared by every object: the id the next object takes. It stops at the
// largest int rather than overflowing, so past that every new object shares it.
int next_id = 1;

int takeId() {
  int taken = next_id;
  if (next_id < INT_MAX)
    next_id++;
  return taken;
}

// The manager that keeps the interest lists for an event type. Step events
// are kept here in the world, and the game manager hands each step to them.
Manager &managerFor(const std::string &event_type) {
  if (event_type == STEP_EVENT)
    return stepInterests();
  if (InputManager::getInstance().isValid(event_type))  // Keyboard, text, mouse, joystick.
    return InputManager::getInstance();
  if (isNetworkEvent(event_type))
    return NetworkManager::getInstance();
  // Every type not matched above lands with the world manager.
  return WorldManager::getInstance();
}

// An animation read from text finds its sprite among those the resource manager loaded.
Sprite *findLoadedSprite(std::string label) {
  return ResourceManager::getInstance().getSprite(label);
}

// Between a node's x and y in path text. Not whitespace, "," or ":", which
// the text reader strips or splits at, and nothing a number is written with.
const char PATH_SEPARATOR = ';';

// The selection token of each attribute, in the order of ObjectAttribute.
const char *const ATTRIBUTE_TOKEN[ATTRIBUTE_COUNT] = {
    "ID,",        "ACTIVE,",       "VISIBLE,",  "EVENTS,",    "BOX,",         "POSITION,",
    "TYPE,",      "ANIMATION,",    "ALTITUDE,", "SOLIDNESS,", "NO_SOFT,",     "SPEED,",
    "DIRECTION,", "ACCELERATION,", "SHAPE,",    "PATH,",      "FOLLOW_PATH,", "AVOID_COLLISIONS,"};

// One "key:value," item; the key comes with its colon.
std::string item(const std::string &key, const std::string &value) { return key + value + ","; }

// Example: i = 2 gives "event_name[2]", the key serialize writes and applyAttributes reads back.
std::string eventNameKey(int i) { return "event_name[" + std::to_string(i) + "]"; }

// The nodes of a path text. A node without its separator ends the reading;
// the nodes read before it are kept.
std::vector<Vector> readPathNodes(const std::string &value) {
  std::vector<Vector> nodes;
  std::string::size_type start = 0;
  std::string::size_type end;
  // Only pieces ending in '|' are read: "1;2|3;4|" gives nodes (1,2) and (3,4), and any text after
  // the last '|' is ignored.
  while ((end = value.find('|', start)) != std::string::npos) {
    // Looked for within this node only, so that a broken node does not borrow
    // the separator of the next one.
    std::string::size_type separator = value.find(PATH_SEPARATOR, start);
    if (separator == std::string::npos || separator > end) {
      LogManager &log = LogManager::getInstance();
      // Logs the rest of the text from the broken node on.
      log.writeLog("Object::deserialize(): malformed node %s.", value.substr(start).c_str());
      log.writeLog("\tNot added.");
      break;
    }
    // x lies between the node's start and the separator, y between the separator and '|': "1.5;2|"
    // gives x "1.5" and y "2".
    nodes.push_back(Vector(toFloat(value.substr(start, separator - start)),
                           toFloat(value.substr(separator + 1, end - separator - 1))));
    start = end + 1;
  }
  return nodes;
}

}  // namespace

// Each node is written as x;y followed by '|', the form readPathNodes reads back: nodes (1,2) and
// (3,4) give "1;2|3;4|", and an empty path gives "".
std::string toString(Path path) {
  std::string text;
  for (const Vector &node : path.getNodes())
    text += toString(node.getX()) + PATH_SEPARATOR + toString(node.getY()) + "|";
  return text;
}

Object::Object()
    : event_count(0),
      id(takeId()),
      type("(Undefined)"),
      active(true),
      visible(true),
      box(Vector(-0.5f, -0.5f), 0.99f, 0.99f),
      position(1, 1),
      speed(0),
      altitude(MAX_ALTITUDE / 2),
      solidness(HARD),
      no_soft(false),
      follow_path(false),
      avoid_collisions(false),
      p_path_find(nullptr),
      counted_moving(false),
      view_object(false) {
  // Every flag starts set, so a new object counts as modified in every attribute until serialize
  // clears them.
  for (bool &flag : modified)
    flag = true;
  // An undefined shape is skipped by draw().
  shape.setType(UNDEFINED_SHAPE);
  animation.setSpriteFinder(findLoadedSprite);
  // The world gets the object only once every field has its value.
  WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
  // Backwards, because unregisterInterest erases from event_name and shrinks event_count; each
  // index visited stays valid.
  for (int i = event_count - 1; i >= 0; i--)
    unregisterInterest(event_name[i]);
  PathManager::getInstance().dropSearch(p_path_find);
  PathManager::getInstance().forgetTarget(
      this);  // No search may keep aiming at a destroyed object.
  // Gives back this object's share of the moving count so the world's total stays right.
  if (counted_moving)
    WorldManager::getInstance().countMoving(-1);
  WorldManager::getInstance().removeObject(this);
}

// The attribute must be a valid index: unlike isModified(attribute), nothing is checked here.
void Object::setModified(ObjectAttribute attribute, bool value) { modified[attribute] = value; }

// True at the first set flag; each flag checked up to then is logged at level 20.
bool Object::isModified() const {
  for (int i = 0; i < ATTRIBUTE_COUNT; i++) {
    LogManager::getInstance().writeLog(20, "Object::isModified(): %d is %s", i,
                                       modified[i] ? "true" : "false");
    if (modified[i])
      return true;
  }
  return false;
}

// Asks serialSelects whether attr selects this attribute, given its token and modified flag; when
// it does, the flag is cleared, so a written attribute no longer counts as modified.
bool Object::writes(const std::string &attr, ObjectAttribute attribute) {
  if (!serialSelects(attr, ATTRIBUTE_TOKEN[attribute], isModified(attribute)))
    return false;
  setModified(attribute, false);
  return true;
}

bool Object::isModified(ObjectAttribute attribute) const {
  // An out-of-range attribute reads as unmodified.
  if (attribute < 0 || attribute >= ATTRIBUTE_COUNT)
    return false;
  return modified[attribute];
}

int Object::getId() const { return id; }

void Object::setId(int new_id) {
  if (new_id == id)
    return;
  // Keeps new objects off ids taken here: with next_id 5, setId(10) makes it 11, while setId(3)
  // leaves it alone; at INT_MAX it holds INT_MAX.
  if (new_id >= next_id)
    next_id = new_id < INT_MAX ? new_id + 1 : INT_MAX;
  id = new_id;
  setModified(ID);
}

void Object::releaseId() {
  // Only the id handed out last can go back without being handed out twice.
  if (id == next_id - 1)
    next_id = id;
  id = 0;
  setModified(ID);
}

std::string Object::getType() const { return type; }

void Object::setType(std::string new_type) {
  // The scene graph is told while the object still holds its old type.
  WorldManager::getInstance().getSceneGraph().updateType(this, new_type);
  type = new_type;
  setModified(TYPE);
}

bool Object::isActive() const { return active; }

int Object::setActive(bool new_active) {
  // An unchanged value returns 0 without touching the scene graph or the flag; a -1 from the scene
  // graph leaves the object as it was. setVisible works the same way.
  if (new_active == active)
    return 0;
  if (WorldManager::getInstance().getSceneGraph().updateActive(this, new_active) == -1)
    return -1;
  active = new_active;
  setModified(ACTIVE);
  return 0;
}

bool Object::isVisible() const { return visible; }

int Object::setVisible(bool new_visible) {
  if (new_visible == visible)
    return 0;
  if (WorldManager::getInstance().getSceneGraph().updateVisible(this, new_visible) == -1)
    return -1;
  visible = new_visible;
  setModified(VISIBLE);
  return 0;
}

void Object::setBox(Box new_box) {
  if (new_box == box)
    return;
  // Re-inserting puts the object at the end of its lists, changing its order.
  // An object that is not in the world (made before the world started) stays out.
  SceneGraph &scene_graph = WorldManager::getInstance().getSceneGraph();
  // removeObject returning 0 shows whether the object was in the world.
  bool in_world = scene_graph.removeObject(this) == 0;
  scene_graph.updateBox(this, new_box);
  box = new_box;
  if (in_world)
    scene_graph.insertObject(this);
  setModified(BOX);
}

int Object::setPosition(Vector new_position) {
  if (new_position == position)
    return 0;
  // The scene graph sees the new position before the field changes; this setter always returns 0.
  WorldManager::getInstance().getSceneGraph().updatePosition(this, new_position);
  position = new_position;
  setModified(POSITION);
  // A new position can change mayMove, since a position that is not a number counts as possibly
  // moving.
  noteMotion();
  return 0;
}

Vector Object::getDirection() const { return direction; }

void Object::setDirection(Vector new_direction) {
  direction = new_direction;
  setModified(DIRECTION);
  noteMotion();
}

float Object::getSpeed() const { return speed; }

void Object::setSpeed(float new_speed) {
  // No equality check: the flag is set even for the same speed.
  speed = new_speed;
  setModified(SPEED);
  noteMotion();
}

Vector Object::getVelocity() const {
  // Direction scaled by speed: direction (1,0) with speed 2 gives (2,0).
  Vector velocity = direction;
  velocity.scale(speed);
  return velocity;
}

void Object::setVelocity(Vector new_velocity) {
  // Splits a velocity back into speed and direction: (3,4) gives speed 5 and direction (0.6,0.8).
  speed = new_velocity.getMagnitude();
  new_velocity.normalize();
  direction = new_velocity;
  setModified(SPEED);
  setModified(DIRECTION);
  noteMotion();
}

Vector Object::getAcceleration() const { return acceleration; }

void Object::setAcceleration(Vector new_acceleration) {
  acceleration = new_acceleration;
  setModified(ACCELERATION);
  noteMotion();
}

int Object::getAltitude() const { return altitude; }

int Object::setAltitude(int new_altitude) {
  if (new_altitude == altitude)
    return 0;
  // The range is inclusive, 0 to MAX_ALTITUDE; an out-of-range value is refused before the scene
  // graph is asked.
  if (new_altitude < 0 || new_altitude > MAX_ALTITUDE) {
    LogManager::getInstance().writeLog(
        "Object::setAltitude(): Altitude %d not in range [%d,%d].  Ignored.", new_altitude, 0,
        MAX_ALTITUDE);
    return -1;
  }
  if (WorldManager::getInstance().getSceneGraph().updateAltitude(this, new_altitude) == -1)
    return -1;
  altitude = new_altitude;
  setModified(ALTITUDE);
  return 0;
}

Solidness Object::getSolidness() const { return solidness; }

int Object::setSolidness(Solidness new_solid) {
  if (new_solid == solidness)
    return 0;
  // Any value outside the three named ones, such as a number cast from text, is refused.
  if (new_solid != HARD && new_solid != SOFT && new_solid != SPECTRAL) {
    LogManager::getInstance().writeLog(
        "Object::setSolidness(): Solidness %d not one of HARD, SOFT or SPECTRAL.", (int)new_solid);
    return -1;
  }
  if (WorldManager::getInstance().getSceneGraph().updateSolidness(this, new_solid) == -1)
    return -1;
  solidness = new_solid;
  setModified(SOLIDNESS);
  return 0;
}

// SPECTRAL is the only value that is not solid.
bool Object::isSolid() const { return solidness == HARD || solidness == SOFT; }

bool Object::getNoSoft() const { return no_soft; }

void Object::setNoSoft(bool new_no_soft) {
  no_soft = new_no_soft;
  setModified(NO_SOFT);
}

Animation Object::getAnimation() const { return animation; }

void Object::setAnimation(Animation new_animation, bool take_box) {
  animation = new_animation;
  // An animation without a sprite finder gets the resource manager lookup, so it can find sprites
  // by label.
  if (!animation.getSpriteFinder())
    animation.setSpriteFinder(findLoadedSprite);
  setModified(ANIMATION);
  if (take_box) {
    // The object keeps its place in the drawing order (unlike setBox).
    WorldManager::getInstance().getSceneGraph().updateBox(this, animation.getBox());
    box = animation.getBox();
    setModified(BOX);
  }
}

int Object::setSprite(std::string sprite_label) {
  Sprite *p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
  // A missing label leaves the animation and box as they were.
  if (!p_sprite) {
    LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                       sprite_label.c_str());
    return -1;
  }
  animation.setSprite(p_sprite);
  setBox(animation.getBox());
  return 0;
}

Shape Object::getShape() const { return shape; }

void Object::setShape(Shape new_shape) {
  shape = new_shape;
  setModified(SHAPE);
}

Path Object::getPath() const { return path; }

void Object::setPath(Path new_path) {
  path = new_path;
  setModified(PATH);
}

bool Object::getFollowPath() const { return follow_path; }

void Object::setFollowPath(bool new_follow_path) {
  follow_path = new_follow_path;
  noteMotion();
  // Turns toward the current node at once, so following starts with the right heading.
  if (!path.isDone())
    setDirectionTo(path.currentNode());
  setModified(FOLLOW_PATH);
}

bool Object::getAvoidCollisions() const { return avoid_collisions; }

void Object::setAvoidCollisions(bool new_avoid_collisions) {
  avoid_collisions = new_avoid_collisions;
  setModified(AVOID_COLLISIONS);
}

// One step ahead: position (1,1) with velocity (2,0) predicts (3,1).
Vector Object::predictPosition() const { return position + getVelocity(); }

// The usual still object, told without working out a velocity: no path, no
// acceleration, no speed or no direction, at a place that is a number (one
// that is not never compares equal to itself, so the step would try to move it).
bool Object::mayMove() const {
  return follow_path || !acceleration.isZero() || !(speed == 0 && direction.isZero()) ||
         !(position == position);
}

// Unlike mayMove, this works out the velocity: speed 0 with direction (1,0) counts as still here,
// though mayMove says it may move.
bool Object::isStill() const {
  if (follow_path || !acceleration.isZero())
    return false;
  if (speed == 0 && direction.isZero())
    return position == position;
  return predictPosition() == position;
}

// Keeps the world's count of objects that a step may move: with none, it
// passes over the step's walk altogether.
void Object::noteMotion() {
  bool moving = mayMove();
  // The count changes only when this object's state flips, so repeated calls leave it alone;
  // counted_moving records the share already counted.
  if (moving == counted_moving)
    return;
  counted_moving = moving;
  WorldManager::getInstance().countMoving(moving ? 1 : -1);
}

void Object::applyAcceleration() {
  if (acceleration.isZero())
    return;
  // Adds the acceleration once per call: velocity (1,0) and acceleration (0,1) give (1,1), a speed
  // of about 1.414.
  setVelocity(getVelocity() + acceleration);
}

void Object::setDirectionTo(Vector target) {
  // A unit direction toward target; the speed is left as it is.
  Vector new_direction = target - position;
  new_direction.normalize();
  setDirection(new_direction);
}

void Object::moveAlongPath() {
  if (!follow_path)
    return;
  // Can pass several nodes in one call. With speed 4, a node 2.5 away is within 3, so the object
  // jumps onto it and goes on; a node 5 away only turns the object toward it.
  while (!path.isDone()) {
    Vector node = path.currentNode();
    // A node within three quarters of a step is reached by a jump, not by motion.
    if ((double)distance(position, node) > 3.0 * (double)speed / 4.0) {
      setDirectionTo(node);
      return;
    }
    setPosition(node);
    path.next();
    setModified(PATH);
  }
  // At the end of the path the direction is cleared and following stops; the speed is kept.
  setDirection(Vector(0, 0));
  setFollowPath(false);
}

int Object::registerInterest(std::string event_type) {
  if (event_count == MAX_OBJ_EVENTS) {
    LogManager::getInstance().writeLog(
        "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
        MAX_OBJ_EVENTS, event_type.c_str());
    return -1;
  }
  // The name is recorded only when the manager accepts; duplicates are left for the manager to
  // judge.
  if (managerFor(event_type).registerInterest(this, event_type) == -1)
    return -1;
  event_name.push_back(event_type);
  event_count++;
  setModified(EVENTS);
  return 0;
}

int Object::unregisterInterest(std::string event_type) {
  int found = -1;
  // Only the first matching name is removed.
  for (int i = 0; i < event_count && found < 0; i++)
    if (event_name[i] == event_type)
      found = i;
  if (found < 0) {
    LogManager::getInstance().writeLog(
        "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
    return -1;
  }
  // A manager refusal leaves the name listed.
  if (managerFor(event_type).unregisterInterest(this, event_type) == -1)
    return -1;
  event_name.erase(event_name.begin() + found);
  event_count--;
  setModified(EVENTS);
  return 0;
}

PathFind *Object::getPathFind() const { return p_path_find; }

bool Object::isMarkedForDelete() const {
  return WorldManager::getInstance().isMarkedForDelete(this);
}

void Object::pathTo(Vector where) {
  PathManager &path_manager = PathManager::getInstance();
  // Any earlier search is dropped first, so an object runs at most one search here.
  path_manager.dropSearch(p_path_find);
  p_path_find = path_manager.startSearch(this, where);
  // When no search starts, nothing else changes and any path being followed is kept.
  if (!p_path_find)
    return;
  if (follow_path) {  // Stop, without aiming anywhere, until the new path is found.
    follow_path = false;
    setModified(FOLLOW_PATH);
    noteMotion();
  }
  // Collision avoidance is turned on while the search runs and stays on afterwards.
  setAvoidCollisions(true);
}

void Object::pathTo(Object *p_target) {
  if (!p_target)
    return;
  pathTo(p_target->getPosition());
  // Links the search to the target object after it has started.
  if (p_path_find)
    p_path_find->setTarget(p_target);
  else
    LogManager::getInstance().writeLog("Object::pathTo(): path find not allocated!");
}

int Object::eventHandler(const Event *p_event) {
  // Only path events are handled, returning 1; other events return 0.
  if (p_event->getType() != PATH_EVENT)
    return 0;
  const EventPath *p_path_event = dynamic_cast<const EventPath *>(p_event);
  if (!p_path_event) {
    LogManager::getInstance().writeLog(
        "Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
    return 0;
  }
  // On a found path the object follows it; for any other status the search is dropped all the
  // same.
  if (p_path_event->getStatus() == PATH_FOUND) {
    setPath(p_path_event->getPath());
    setFollowPath(true);
  }
  PathManager::getInstance().dropSearch(p_path_find);
  return 1;
}

int Object::draw() {
  // The result is the animation's; the shape's drawing has no effect on it.
  int result = animation.draw(position);
  // The shape, when there is one, is drawn over the animation.
  if (shape.getType() != UNDEFINED_SHAPE)
    shape.draw(position);
  return result;
}

std::string Object::serialize(std::string attr) {
  LogManager &log = LogManager::getInstance();
  log.writeLog(20, "Object::serialize(): attr is '%s'", attr.c_str());
  // Tokens end in ',', as in "POSITION,", so a selection without it is warned about.
  if (!attr.empty() && attr != "ALL" && attr.back() != ',')
    log.writeLog("Object::serialize(): Warning! Attribute '%s' missing trailing ','", attr.c_str());

  // Table order, except that DIRECTION precedes SPEED and FOLLOW_PATH precedes PATH.
  std::string text;
  if (writes(attr, ID))
    text += item("id:", ov::toString(id));
  if (writes(attr, ACTIVE))
    text += item("is_active:", ov::toString(active));
  if (writes(attr, VISIBLE))
    text += item("is_visible:", ov::toString(visible));
  if (writes(attr, EVENTS)) {
    text += item("event_count:", ov::toString(event_count));
    for (int i = 0; i < event_count; i++)
      text += item(eventNameKey(i) + ":", event_name[i]);
  }
  if (writes(attr, BOX)) {
    text += item("box-corner-x:", ov::toString(box.getCorner().getX()));
    text += item("box-corner-y:", ov::toString(box.getCorner().getY()));
    text += item("box-horizontal:", ov::toString(box.getHorizontal()));
    text += item("box-vertical:", ov::toString(box.getVertical()));
  }
  if (writes(attr, POSITION)) {
    text += item("pos-x:", ov::toString(position.getX()));
    text += item("pos-y:", ov::toString(position.getY()));
  }
  if (writes(attr, TYPE))
    text += item("type:", type);
  // The animation writes its own items for the same selection.
  if (writes(attr, ANIMATION))
    text += animation.serialize(attr);
  if (writes(attr, ALTITUDE))
    text += item("altitude:", ov::toString(altitude));
  if (writes(attr, SOLIDNESS))
    text += item("solidness:", ov::toString((int)solidness));
  if (writes(attr, NO_SOFT))
    text += item("no_soft:", ov::toString(no_soft));
  if (writes(attr, DIRECTION)) {
    text += item("x_direction:", ov::toString(direction.getX()));
    text += item("y_direction:", ov::toString(direction.getY()));
  }
  if (writes(attr, SPEED))
    text += item("speed:", ov::toString(speed));
  if (writes(attr, ACCELERATION)) {
    text += item("x_acceleration:", ov::toString(acceleration.getX()));
    text += item("y_acceleration:", ov::toString(acceleration.getY()));
  }
  if (writes(attr, SHAPE)) {
    text += item("shape:", ov::toString((int)shape.getType()));
    text += item("size:", ov::toString(shape.getSize()));
    text += item("color:", ov::toString((int)shape.getColor()));
    text += item("opacity:", ov::toString((int)shape.getOpacity()));
  }
  if (writes(attr, FOLLOW_PATH))
    text += item("follow_path:", ov::toString(follow_path));
  if (writes(attr, PATH)) {
    text += item("path:", ov::toString(path));
    text += item("path_index:", ov::toString(path.getIndex()));
  }
  if (writes(attr, AVOID_COLLISIONS))
    text += item("avoid_collisions:", ov::toString(avoid_collisions));
  return text;
}

int Object::deserialize(std::string text) { return applyAttributes(AttributeText(text), text); }

// Keys that are absent or empty leave their field as it is; every value goes through its setter,
// so flags, the scene graph and the moving count follow.
int Object::applyAttributes(const AttributeText &attributes, std::string text) {
  LogManager &log = LogManager::getInstance();
  std::string value;

  if (!(value = attributes.get("id")).empty()) {
    log.writeLog(20, "Object::deserialize(): id is %d", toInt(value));
    setId(toInt(value));
  }
  if (!(value = attributes.get("is_active")).empty()) {
    log.writeLog(20, "Object::deserialize(): is_active is %s", value.c_str());
    setActive(value == "true");
  }
  if (!(value = attributes.get("is_visible")).empty()) {
    log.writeLog(20, "Object::deserialize(): is_visible is %s", value.c_str());
    setVisible(value == "true");
  }
  if (!(value = attributes.get("event_count")).empty()) {
    // Existing interests are dropped before the text's are registered.
    for (int i = event_count - 1; i >= 0; i--)
      unregisterInterest(event_name[i]);
    int count = toInt(value);
    log.writeLog(20, "Object::deserialize(): event_count is %d", count);
    // An object holds at most MAX_OBJ_EVENTS names, so one index more is
    // enough to report a text that lists too many; a huge count from a broken
    // text would otherwise mean billions of lookups.
    int last = count < MAX_OBJ_EVENTS + 1 ? count : MAX_OBJ_EVENTS + 1;
    for (int i = 0; i < last; i++) {
      std::string name = attributes.get(eventNameKey(i));
      // A missing name is skipped: count 3 with names at 0 and 2 registers two, and
      // registerInterest refuses those past MAX_OBJ_EVENTS.
      if (name.empty())
        continue;
      log.writeLog(20, "Object::deserialize(): event_name[%d] is '%s'", i, name.c_str());
      registerInterest(name);
    }
  }

  // Whole cells only: a fraction in the text is dropped.
  const char *const box_keys[4] = {"box-corner-x", "box-corner-y", "box-horizontal",
                                   "box-vertical"};
  int box_values[4] = {0, 0, 0, 0};
  int box_found = 0;
  for (int i = 0; i < 4; i++) {
    if ((value = attributes.get(box_keys[i])).empty())
      continue;
    box_values[i] = toInt(value);
    log.writeLog(20, "Object::deserialize(): %s is %d", box_keys[i], box_values[i]);
    box_found++;
  }
  // All four parts are needed; a partial box keeps the current one.
  if (box_found == 4)
    setBox(Box(Vector((float)box_values[0], (float)box_values[1]), (float)box_values[2],
               (float)box_values[3]));
  else
    log.writeLog("Object::deserialize(): box not complete, so ignoring.");

  std::string pos_x = attributes.get("pos-x");
  std::string pos_y = attributes.get("pos-y");
  if (!pos_x.empty())
    log.writeLog(20, "Object::deserialize(): pos-x is %.2f", toFloat(pos_x));
  if (!pos_y.empty())
    log.writeLog(20, "Object::deserialize(): pos-y is %.2f", toFloat(pos_y));
  // Both coordinates are needed; one alone is only logged.
  if (!pos_x.empty() && !pos_y.empty())
    setPosition(Vector(toFloat(pos_x), toFloat(pos_y)));
  else
    log.writeLog("Object::deserialize(): position not complete, so ignoring.");

  if (!(value = attributes.get("type")).empty()) {
    log.writeLog(20, "Object::deserialize(): type is %s", value.c_str());
    setType(value);
  }

  // Here the whole text is passed, not the parsed attributes.
  animation.deserialize(text);  // It reads its own items from the whole text.

  if (!(value = attributes.get("altitude")).empty()) {
    log.writeLog(20, "Object::deserialize(): altitude is %d", toInt(value));
    setAltitude(toInt(value));
  }
  if (!(value = attributes.get("solidness")).empty()) {
    log.writeLog(20, "Object::deserialize(): solidness is %d", toInt(value));
    setSolidness((Solidness)toInt(value));
  }
  if (!(value = attributes.get("no_soft")).empty()) {
    log.writeLog(20, "Object::deserialize(): no_soft is %s", value.c_str());
    setNoSoft(value == "true");
  }
  if (!(value = attributes.get("x_direction")).empty()) {
    log.writeLog(20, "Object::deserialize(): x_direction is %.2f", toFloat(value));
    // Each component is set on its own and keeps the other, so x then y gives the full direction.
    setDirection(Vector(toFloat(value), direction.getY()));
  }
  if (!(value = attributes.get("y_direction")).empty()) {
    log.writeLog(20, "Object::deserialize(): y_direction is %.2f", toFloat(value));
    setDirection(Vector(direction.getX(), toFloat(value)));
  }
  if (!(value = attributes.get("speed")).empty()) {
    log.writeLog(20, "Object::deserialize(): speed is %.2f", toFloat(value));
    setSpeed(toFloat(value));
  }
  if (!(value = attributes.get("x_acceleration")).empty()) {
    log.writeLog(20, "Object::deserialize(): x_acceleration is %.2f", toFloat(value));
    setAcceleration(Vector(toFloat(value), acceleration.getY()));
  }
  if (!(value = attributes.get("y_acceleration")).empty()) {
    log.writeLog(20, "Object::deserialize(): y_acceleration is %.2f", toFloat(value));
    setAcceleration(Vector(acceleration.getX(), toFloat(value)));
  }

  // All four or nothing, so that a shape is never half replaced.
  Shape new_shape = shape;
  int shape_found = 0;
  if (!(value = attributes.get("shape")).empty()) {
    log.writeLog(20, "Object::deserialize(): shape is '%s'", value.c_str());
    new_shape.setType((ShapeType)toInt(value));
    shape_found++;
  }
  if (!(value = attributes.get("size")).empty()) {
    log.writeLog(20, "Object::deserialize(): size is '%s'", value.c_str());
    new_shape.setSize(toFloat(value));
    shape_found++;
  }
  if (!(value = attributes.get("color")).empty()) {
    log.writeLog(20, "Object::deserialize(): color is '%s'", value.c_str());
    new_shape.setColor((Color)toInt(value));
    shape_found++;
  }
  if (!(value = attributes.get("opacity")).empty()) {
    log.writeLog(20, "Object::deserialize(): opacity is '%s'", value.c_str());
    new_shape.setOpacity((unsigned char)toInt(value));
    shape_found++;
  }
  if (shape_found == 4)
    setShape(new_shape);

  if (!(value = attributes.get("path")).empty()) {
    Path new_path;
    // A partly broken path text still yields the nodes read before the break.
    new_path.setNodes(readPathNodes(value));
    setPath(new_path);
  }
  // Read after the path, so setFollowPath aims at the new path's current node.
  if (!(value = attributes.get("follow_path")).empty()) {
    log.writeLog(20, "Object::deserialize(): follow_path is %s", value.c_str());
    setFollowPath(value == "true");
  }
  if (!(value = attributes.get("avoid_collisions")).empty()) {
    log.writeLog(20, "Object::deserialize(): avoid_collisions is %s", value.c_str());
    setAvoidCollisions(value == "true");
  }
  // Always 0; setters that refuse a value only log.
  return 0;
}

std::string Object::toString() const {
  // Id, type and position joined by ", ".
  return ov::toString(id) + ", " + type + ", " + position.toString();
}

}  // namespace ov
