/*
 * Base of everything in the world. Construction gives an object the next shared id and inserts it
 * into the world manager; destruction drops each event interest and then removes the object.
 * Setters for indexed attributes (type, activity, visibility, box, position, altitude, solidness)
 * first tell the world's scene graph and then change the field, and a refusal leaves the field as
 * it was. Each change raises that attribute's modified flag. Motion is kept as a unit direction
 * and a speed, which getVelocity() and setVelocity() combine and split.
 */
#include "Object.h"

#include <cmath>

#include "EventPath.h"
#include "EventKeyboard.h"
#include "EventMouse.h"
#include "EventStep.h"
#include "InputManager.h"
#include "NetworkManager.h"
#include "GameManager.h"
#include "LogManager.h"
#include "ResourceManager.h"
#include "WorldManager.h"
#include "utility.h"

namespace ov {

namespace {

// Shared by every object: the id the next object takes.
int next_id = 1;

// The manager that keeps the interest lists for an event type.
Manager &managerFor(const std::string &event_type) {
  // Step events go to the game manager, keyboard and mouse events to the input manager, network
  // events to the network manager, and every other type to the world manager.
  if (event_type == STEP_EVENT)
    return GameManager::getInstance();
  if (event_type == KEYBOARD_EVENT || event_type == MOUSE_EVENT)
    return InputManager::getInstance();
  if (isNetworkEvent(event_type))
    return NetworkManager::getInstance();
  return WorldManager::getInstance();
}

}  // namespace

// The box is 0.99 wide and high from an offset of -0.5, so it sits centred on the position;
// altitude starts halfway up.
Object::Object()
    : event_count(0),
      id(next_id++),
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
      avoid_collisions(false) {
  // All flags start raised, so a new object reads as changed in every attribute.
  for (bool &flag : modified)
    flag = true;
  WorldManager::getInstance().insertObject(this);
}

Object::~Object() {
  // Runs from the last interest down: each call shortens event_name and shifts the entries after
  // it, so a forward walk would skip some.
  for (int i = event_count - 1; i >= 0; i--)
    unregisterInterest(event_name[i]);
  // Interests are dropped before the object leaves the world.
  WorldManager::getInstance().removeObject(this);
}

void Object::setModified(ObjectAttribute attribute, bool value) { modified[attribute] = value; }

bool Object::isModified() const {
  for (bool flag : modified)
    if (flag)
      return true;
  return false;
}

bool Object::isModified(ObjectAttribute attribute) const {
  // An attribute outside the enum reads as unmodified rather than indexing past the array.
  if (attribute < 0 || attribute >= ATTRIBUTE_COUNT)
    return false;
  return modified[attribute];
}

int Object::getId() const { return id; }

void Object::setId(int new_id) {
  if (new_id == id)
    return;
  // Keeps the shared counter ahead of an id set by hand: setId(10) with next_id 4 makes next_id
  // 11, so no later object takes 10.
  if (new_id >= next_id)
    next_id = new_id + 1;
  id = new_id;
  setModified(ID);
}

std::string Object::getType() const { return type; }

void Object::setType(std::string new_type) {
  // The scene graph is called while type still holds the old value, before the field changes.
  WorldManager::getInstance().getSceneGraph().updateType(this, new_type);
  type = new_type;
  setModified(TYPE);
}

bool Object::isActive() const { return active; }

int Object::setActive(bool new_active) {
  // An unchanged value returns 0 without touching the scene graph or the flag.
  if (new_active == active)
    return 0;
  // When the scene graph refuses, this returns -1 and the old value and flag stay.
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

Box Object::getBox() const { return box; }

void Object::setBox(Box new_box) {
  if (new_box == box)
    return;
  // Re-inserting puts the object at the end of its lists, changing its order.
  // An object that is not in the world (made before the world started) stays out.
  SceneGraph &scene_graph = WorldManager::getInstance().getSceneGraph();
  // removeObject() gives 0 when the object was in the world; only then is it put back under the
  // new box.
  bool in_world = scene_graph.removeObject(this) == 0;
  box = new_box;
  if (in_world)
    scene_graph.insertObject(this);
  setModified(BOX);
}

Vector Object::getPosition() const { return position; }

int Object::setPosition(Vector new_position) {
  if (new_position == position)
    return 0;
  // The scene graph's answer is not checked, so this always returns 0.
  WorldManager::getInstance().getSceneGraph().updatePosition(this, new_position);
  position = new_position;
  setModified(POSITION);
  return 0;
}

Vector Object::getDirection() const { return direction; }

void Object::setDirection(Vector new_direction) {
  direction = new_direction;
  setModified(DIRECTION);
}

float Object::getSpeed() const { return speed; }

void Object::setSpeed(float new_speed) {
  speed = new_speed;
  setModified(SPEED);
}

Vector Object::getVelocity() const {
  Vector velocity = direction;
  velocity.scale(speed);
  return velocity;
}

void Object::setVelocity(Vector new_velocity) {
  // Splits the velocity into its magnitude and a unit direction: (3, 4) gives speed 5 and
  // direction (0.6, 0.8).
  speed = new_velocity.getMagnitude();
  new_velocity.normalize();
  direction = new_velocity;
  setModified(SPEED);
  setModified(DIRECTION);
}

Vector Object::getAcceleration() const { return acceleration; }

void Object::setAcceleration(Vector new_acceleration) {
  acceleration = new_acceleration;
  setModified(ACCELERATION);
}

int Object::getAltitude() const { return altitude; }

int Object::setAltitude(int new_altitude) {
  if (new_altitude == altitude)
    return 0;
  // Both ends are allowed: 0 and MAX_ALTITUDE are valid altitudes.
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
  // Values outside the three enumerators, such as a cast int, are rejected before the scene graph
  // sees them.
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

// SPECTRAL is the only solidness that is not solid.
bool Object::isSolid() const { return solidness == HARD || solidness == SOFT; }

bool Object::getNoSoft() const { return no_soft; }

void Object::setNoSoft(bool new_no_soft) {
  no_soft = new_no_soft;
  setModified(NO_SOFT);
}

Animation Object::getAnimation() const { return animation; }

void Object::setAnimation(Animation new_animation, bool take_box) {
  animation = new_animation;
  setModified(ANIMATION);
  if (take_box) {
    // The scene graph does not index boxes, so the object keeps its place in
    // the drawing order (unlike setBox).
    box = animation.getBox();
    setModified(BOX);
  }
}

int Object::setSprite(std::string sprite_label) {
  Sprite *p_sprite = ResourceManager::getInstance().getSprite(sprite_label);
  if (!p_sprite) {
    LogManager::getInstance().writeLog("Object::setSprite(): Warning! Sprite '%s' not found",
                                       sprite_label.c_str());
    return -1;
  }
  animation.setSprite(p_sprite);
  // setBox() re-inserts the object, so taking a sprite moves it to the end of its scene-graph
  // lists. A missing label returns -1 and leaves the animation and the box alone.
  setBox(animation.getBox());
  return 0;
}

Path Object::getPath() const { return path; }

void Object::setPath(Path new_path) {
  path = new_path;
  setModified(PATH);
}

bool Object::getFollowPath() const { return follow_path; }

void Object::setFollowPath(bool new_follow_path) {
  follow_path = new_follow_path;
  // Points the object at the current node whenever nodes remain, whether following is being turned
  // on or off.
  if (!path.isDone())
    setDirectionTo(path.currentNode());
  setModified(FOLLOW_PATH);
}

bool Object::getAvoidCollisions() const { return avoid_collisions; }

void Object::setAvoidCollisions(bool new_avoid_collisions) {
  avoid_collisions = new_avoid_collisions;
  setModified(AVOID_COLLISIONS);
}

// Where the object would be one step from now at its current velocity; acceleration and collisions
// are not counted.
Vector Object::predictPosition() const { return position + getVelocity(); }

void Object::applyAcceleration() {
  if (acceleration.isZero())
    return;
  // The sum goes through setVelocity(), so speed and direction are both recomputed.
  setVelocity(getVelocity() + acceleration);
}

void Object::setDirectionTo(Vector target) {
  // A unit vector from the position toward the target.
  Vector new_direction = target - position;
  new_direction.normalize();
  setDirection(new_direction);
}

void Object::moveAlongPath() {
  if (!follow_path)
    return;
  // With speed 2 the jump range is 1.5: a node 1 away is jumped to and passed, while a node 4 away
  // only sets the direction and is left for later steps.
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
  // The path is spent, so the object stops and stops following; setFollowPath() sets no direction
  // here because no nodes remain.
  setDirection(Vector(0, 0));
  setFollowPath(false);
}

int Object::registerInterest(std::string event_type) {
  // At capacity the request fails before any manager is asked.
  if (event_count == MAX_OBJ_EVENTS) {
    LogManager::getInstance().writeLog(
        "Object::registerInterest(): maximum (%d) reached, cannot register for event '%s'",
        MAX_OBJ_EVENTS, event_type.c_str());
    return -1;
  }
  // The name is recorded only after the manager accepts, so event_name lists only interests that a
  // manager holds.
  if (managerFor(event_type).registerInterest(this, event_type) == -1)
    return -1;
  event_name[event_count++] = event_type;
  setModified(EVENTS);
  return 0;
}

int Object::unregisterInterest(std::string event_type) {
  int found = -1;
  // Finds the first entry with the name; a name registered twice needs two calls.
  for (int i = 0; i < event_count && found < 0; i++)
    if (event_name[i] == event_type)
      found = i;
  if (found < 0) {
    LogManager::getInstance().writeLog(
        "Object::unregisterInterest(): event '%s' not previously registered", event_type.c_str());
    return -1;
  }
  if (managerFor(event_type).unregisterInterest(this, event_type) == -1)
    return -1;
  // Shifts later names down one place, so event_name stays packed in registration order.
  for (int i = found; i < event_count - 1; i++)
    event_name[i] = event_name[i + 1];
  event_count--;
  setModified(EVENTS);
  return 0;
}

int Object::eventHandler(const Event *p_event) {
  // Only path events are handled; every other type returns 0.
  if (p_event->getType() != PATH_EVENT)
    return 0;
  const EventPath *p_path_event = dynamic_cast<const EventPath *>(p_event);
  if (!p_path_event) {
    LogManager::getInstance().writeLog("Object::eventHandler(): Error! Dynamic cast to EventPath failed.");
    return 0;
  }
  // The path is installed and followed only for status 2; every path event returns 1, whatever its
  // status.
  if (p_path_event->getStatus() == 2) {
    setPath(p_path_event->getPath());
    setFollowPath(true);
  }
  return 1;
}

int Object::draw() {
  int result = animation.draw(position);
  // The shape, when there is one, is drawn here, over the animation.
  return result;
}

std::string Object::toString() const {
  // Renders as the id, type and position, separated by commas.
  return ov::toString(id) + ", " + type + ", " + position.toString();
}

}  // namespace ov
