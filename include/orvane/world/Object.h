#ifndef OV_OBJECT_H
#define OV_OBJECT_H

#include <string>
#include <vector>

#include <orvane/core/AttributeText.h>
#include <orvane/core/Event.h>
#include <orvane/core/text.h>
#include <orvane/geometry/Box.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/Path.h>
#include <orvane/graphics/Shape.h>

namespace ov {

class PathFind;

/// How an object takes part in collisions.
enum Solidness : int {
  HARD,      ///< Collides, and blocks other HARD objects.
  SOFT,      ///< Collides, but blocks only movers with no_soft set.
  SPECTRAL,  ///< Never collides.
};

/// Index of each attribute's modified flag.
enum ObjectAttribute : int {
  ID,
  ACTIVE,
  VISIBLE,
  EVENTS,
  BOX,
  POSITION,
  TYPE,
  ANIMATION,
  ALTITUDE,
  SOLIDNESS,
  NO_SOFT,
  SPEED,
  DIRECTION,
  ACCELERATION,
  SHAPE,
  PATH,
  FOLLOW_PATH,
  AVOID_COLLISIONS,
};
/// The number of attributes, and of modified flags, an object has.
const int ATTRIBUTE_COUNT = 18;

/// The highest altitude: objects are drawn from altitude 0 up to this, higher over lower.
const int MAX_ALTITUDE = 4;
/// Most event types one object can register for.
const int MAX_OBJ_EVENTS = 100;

/// The base of everything in the world. Construction puts an object into the
/// world; only the world manager destroys it (see WorldManager::markForDelete).
///
/// Make objects with new: the world owns them from then on. Positions, boxes and
/// velocities are in cells; a velocity is cells per game step. Every setter marks its
/// attribute modified (see serialize()).
class Object {
 public:
  /// A HARD, active, visible object of type "(Undefined)" at (1, 1), altitude 2, with the
  /// next free id and a box of one cell (0.99 x 0.99 around its position), put into the
  /// world at once. Every attribute starts modified.
  Object();
  /// Unregisters every interest, drops the object's path search and takes it out of the
  /// world. Let the world manager call it (WorldManager::markForDelete()).
  virtual ~Object();

  /// Moves the object to new_position (cells) at once, with no collision test (use
  /// WorldManager::moveObject() for a move that collides). Always 0.
  virtual int setPosition(Vector new_position);
  /// Handles an event of a type the object registered for, and the collision,
  /// out-of-world and path events sent to it. Returns 1 when handled, 0 when ignored.
  /// The base takes a found path ("ov-path", status 2) and follows it, and ignores the
  /// rest; an override should pass "ov-path" events on to it.
  virtual int eventHandler(const Event *p_event);
  /// Draws the object at its position: its animation, then its shape over it when it has
  /// one. Called by the world manager each step for visible objects. Returns 0 (also for
  /// an object without a sprite), or -1 when drawing the sprite failed.
  virtual int draw();
  /// The attributes selected by attr as "key:value," items: "ALL", "" for the
  /// modified ones, or selection tokens such as "POSITION,ID,".
  virtual std::string serialize(std::string attr);
  /// Applies such items through the setters; always 0. Items it cannot read are logged
  /// and skipped; a text without items (an empty one too) changes nothing.
  virtual int deserialize(std::string text);
  /// True when any attribute is modified.
  virtual bool isModified() const;
  /// True when the attribute is modified; false for a number outside the attributes.
  virtual bool isModified(ObjectAttribute attribute) const;

  ///@{
  /// The object's id: each new object takes the next free one, from 1 up. Setting an id
  /// at or above the next free one moves the next free one past it.
  int getId() const;
  void setId(int new_id);
  ///@}
  ///@{
  /// A name for the object's kind, such as "Wall"; the world can list objects by type.
  std::string getType() const;
  void setType(std::string new_type);
  ///@}
  ///@{
  /// Whether the object takes part in the world: an inactive object is not moved, drawn,
  /// collided with or sent events. The setter returns 0, or -1 when the world cannot
  /// move the object between its lists (logged).
  bool isActive() const;
  int setActive(bool active = true);
  ///@}
  ///@{
  /// Whether the object is drawn. The setter returns 0, or -1 when the world cannot move
  /// the object between its lists (logged).
  bool isVisible() const;
  int setVisible(bool visible = true);
  ///@}
  ///@{
  /// The object's box, in cells, relative to its position: collisions and drawing order
  /// use it. Changing the box puts the object last in its world lists.
  Box getBox() const;
  void setBox(Box new_box);
  ///@}
  /// The object's position, in cells (set with setPosition()).
  Vector getPosition() const;
  ///@{
  /// The direction of motion, a unit vector or zero.
  Vector getDirection() const;
  void setDirection(Vector new_direction);
  ///@}
  ///@{
  /// The speed, in cells per step.
  float getSpeed() const;
  void setSpeed(float new_speed);
  ///@}
  ///@{
  /// The velocity, direction times speed, in cells per step; setting it sets both.
  Vector getVelocity() const;
  void setVelocity(Vector new_velocity);
  ///@}
  ///@{
  /// Added to the velocity every step, in cells per step per step.
  Vector getAcceleration() const;
  void setAcceleration(Vector new_acceleration);
  ///@}
  ///@{
  /// The drawing layer, 0 to MAX_ALTITUDE; higher layers are drawn over lower ones.
  /// The setter returns 0, or -1 (logged, altitude unchanged) outside that range.
  int getAltitude() const;
  int setAltitude(int new_altitude);
  ///@}
  ///@{
  /// How the object collides. The setter returns 0, or -1 (logged, unchanged) for a
  /// value that is not a Solidness.
  Solidness getSolidness() const;
  int setSolidness(Solidness new_solid);
  ///@}
  /// True for HARD and SOFT objects: those that collide.
  bool isSolid() const;
  ///@{
  /// With no_soft set, SOFT objects block this object as HARD ones do.
  bool getNoSoft() const;
  void setNoSoft(bool new_no_soft = true);
  ///@}
  /// The object's animation (a copy).
  Animation getAnimation() const;
  /// Sets the animation (copied). With take_box, the object's box becomes the
  /// animation's box too, and the object keeps its place in the drawing order.
  void setAnimation(Animation new_animation, bool take_box);
  /// Shows the sprite loaded under the label and takes its size as the box. 0, or -1
  /// (logged, nothing changed) when no sprite has that label. The resource manager keeps
  /// owning the sprite.
  int setSprite(std::string sprite_label);
  ///@{
  /// A shape drawn over the animation, at the object's position (a copy). An object has
  /// none until one is set.
  Shape getShape() const;
  void setShape(Shape new_shape);
  ///@}
  ///@{
  /// The path the object follows when follow_path is set: nodes in cells (a copy).
  Path getPath() const;
  void setPath(Path new_path);
  ///@}
  ///@{
  /// Whether the world moves the object along its path, at its speed, each step. Turning
  /// it on aims the object at the path's current node.
  bool getFollowPath() const;
  void setFollowPath(bool new_follow_path = true);
  ///@}
  ///@{
  /// Whether a HARD object that runs into a HARD one slides along it instead of stopping.
  /// pathTo() turns it on.
  bool getAvoidCollisions() const;
  void setAvoidCollisions(bool new_avoid_collisions = true);
  ///@}
  /// The object's pending path search, or null. The object owns it; it is gone once the
  /// search ends and its "ov-path" event was handled.
  PathFind *getPathFind() const;

  /// Starts a search for a path to the position (cells), dropping any search under way;
  /// the search runs in the loop's spare time, and the default eventHandler adopts the
  /// path found and follows it. Without the path manager nothing starts.
  void pathTo(Vector position);
  /// As pathTo(Vector), to the target object, arriving where the boxes meet; a null
  /// target does nothing. The target is not owned; a destroyed target ends the search.
  void pathTo(Object *p_target);

  /// Where the object would be after one step at its velocity, in cells.
  Vector predictPosition() const;
  /// True when a world step leaves the object as it is: its velocity keeps it in place,
  /// it follows no path and has no acceleration. The world manager skips such objects.
  bool isStill() const;
  /// Adds the acceleration to the velocity; the world manager calls it once per step.
  void applyAcceleration();
  /// Points the direction at target (cells), keeping the speed.
  void setDirectionTo(Vector target);
  /// With follow_path set: jumps to the nodes within three quarters of a step, then aims
  /// at the next one; at the path's end it stops and clears follow_path. The world
  /// manager calls it once per step.
  void moveAlongPath();

  /// Registers for events of a type (such as STEP_EVENT or KEYBOARD_EVENT) with the
  /// manager that sends them. 0, or -1 (logged) when MAX_OBJ_EVENTS are registered or the
  /// manager refuses the type.
  int registerInterest(std::string event_type);
  /// Stops events of the type. 0, or -1 (logged) when the object was not registered.
  int unregisterInterest(std::string event_type);

  /// True once the object is marked for deletion (WorldManager::markForDelete()). A
  /// marked object lives to the end of the step and still receives that step's events:
  /// a handler that must not act for a dying object (a slain monster biting back) asks
  /// this first.
  bool isMarkedForDelete() const;

  /// "id, type, (x,y)", for the log.
  std::string toString() const;

 protected:
  /// Sets or clears the attribute's modified flag.
  void setModified(ObjectAttribute attribute, bool value = true);
  /// Gives this object's id back to the counter and sets its id to 0, for
  /// objects made in such numbers that they should not use up ids.
  void releaseId();
  /// Whether serialize(attr) writes the attribute; clears its flag if so.
  bool writes(const std::string &attr, ObjectAttribute attribute);
  /// What deserialize(text) does, with text already parsed into attributes: a subclass
  /// that reads keys of its own parses once, applies the object's keys with this, then
  /// looks up its own. Always 0.
  int applyAttributes(const AttributeText &attributes, std::string text);

  /// The number of event types registered, up to MAX_OBJ_EVENTS.
  int event_count;
  /// The event types registered, in order. Grows with the interests registered: most
  /// objects have one or two, and a full array of names would make each object kilobytes.
  std::vector<std::string> event_name;

 private:
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;
  bool mayMove() const;
  void noteMotion();
  friend class ViewObject;
  friend class WorldManager;

  int id;
  std::string type;
  bool active;
  bool visible;
  Box box;
  Vector position;
  Vector direction;
  float speed;
  Vector acceleration;
  int altitude;
  Solidness solidness;
  bool no_soft;
  bool modified[ATTRIBUTE_COUNT];
  Animation animation;
  Shape shape;
  Path path;
  bool follow_path;
  bool avoid_collisions;
  PathFind *p_path_find;  // Owned.
  bool counted_moving;    // Counted among the world's objects that a step may move.
  bool view_object;       // A ViewObject (or one derived from it), drawn wherever the view is.
};

/// The nodes from first to last as "x;y|" each, whatever the current node.
std::string toString(Path path);

inline Box Object::getBox() const { return box; }
inline Vector Object::getPosition() const { return position; }

}  // namespace ov

#endif
