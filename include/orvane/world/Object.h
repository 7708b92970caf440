#ifndef OV_OBJECT_H
#define OV_OBJECT_H

#include <string>
#include <vector>

#include <orvane/core/text.h>
#include <orvane/events/Event.h>
#include <orvane/geometry/Box.h>
#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Animation.h>
#include <orvane/graphics/Path.h>
#include <orvane/graphics/Shape.h>

namespace ov {

class PathFind;

enum Solidness : int {
  HARD,      ///< Blocks other HARD objects.
  SOFT,      ///< Collides but blocks only movers with no_soft set.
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
const int ATTRIBUTE_COUNT = 18;

const int MAX_ALTITUDE = 4;
const int MAX_OBJ_EVENTS = 100;

/// The base of everything in the world. Construction puts an object into the
/// world; only the world manager destroys it (see WorldManager::markForDelete).
class Object {
 public:
  Object();
  virtual ~Object();

  virtual int setPosition(Vector new_position);
  virtual int eventHandler(const Event *p_event);
  virtual int draw();
  /// The attributes selected by attr as "key:value," items: "ALL", "" for the
  /// modified ones, or selection tokens such as "POSITION,ID,".
  virtual std::string serialize(std::string attr);
  /// Applies such items through the setters; always 0.
  virtual int deserialize(std::string text);
  virtual bool isModified() const;
  virtual bool isModified(ObjectAttribute attribute) const;

  int getId() const;
  void setId(int new_id);
  std::string getType() const;
  void setType(std::string new_type);
  bool isActive() const;
  int setActive(bool active = true);
  bool isVisible() const;
  int setVisible(bool visible = true);
  Box getBox() const;  ///< Relative to the position.
  void setBox(Box new_box);
  Vector getPosition() const;
  Vector getDirection() const;
  void setDirection(Vector new_direction);
  float getSpeed() const;
  void setSpeed(float new_speed);
  Vector getVelocity() const;
  void setVelocity(Vector new_velocity);
  Vector getAcceleration() const;
  void setAcceleration(Vector new_acceleration);
  int getAltitude() const;
  int setAltitude(int new_altitude);
  Solidness getSolidness() const;
  int setSolidness(Solidness new_solid);
  bool isSolid() const;
  bool getNoSoft() const;
  void setNoSoft(bool new_no_soft = true);
  Animation getAnimation() const;
  /// With take_box, the box becomes the animation's box too.
  void setAnimation(Animation new_animation, bool take_box);
  /// Shows the sprite loaded under the label and takes its size as the box.
  int setSprite(std::string sprite_label);
  Shape getShape() const;
  void setShape(Shape new_shape);
  Path getPath() const;
  void setPath(Path new_path);
  bool getFollowPath() const;
  void setFollowPath(bool new_follow_path = true);
  bool getAvoidCollisions() const;
  void setAvoidCollisions(bool new_avoid_collisions = true);
  PathFind *getPathFind() const;  ///< The pending search, if any.

  /// Starts a search for a path to the position, or to the target (arriving
  /// where the boxes meet); the default eventHandler adopts the path found.
  void pathTo(Vector position);
  void pathTo(Object *p_target);

  /// Kinematics, driven by the world manager once per step.
  Vector predictPosition() const;
  void applyAcceleration();
  void setDirectionTo(Vector target);
  void moveAlongPath();

  int registerInterest(std::string event_type);
  int unregisterInterest(std::string event_type);

  std::string toString() const;

 protected:
  void setModified(ObjectAttribute attribute, bool value = true);
  /// Gives this object's id back to the counter and sets its id to 0, for
  /// objects made in such numbers that they should not use up ids.
  void releaseId();
  /// Whether serialize(attr) writes the attribute; clears its flag if so.
  bool writes(const std::string &attr, ObjectAttribute attribute);

  /// Grows with the interests registered, up to MAX_OBJ_EVENTS: most objects
  /// have one or two, and a full array of names would make each object kilobytes.
  int event_count;
  std::vector<std::string> event_name;

 private:
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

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
};

/// The nodes from first to last as "x;y|" each, whatever the current node.
std::string toString(Path path);

}  // namespace ov

#endif
