#ifndef OV_WORLD_MANAGER_H
#define OV_WORLD_MANAGER_H

#include <cstdint>
#include <string>

#include <orvane/core/Manager.h>
#include <orvane/geometry/Box.h>
#include <orvane/geometry/Circle.h>
#include <orvane/geometry/Line.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/SceneGraph.h>

namespace ov {

/// Owns the world: moves objects each step, resolves collisions, delivers
/// collision and out-of-world events, deletes marked objects, and keeps the
/// boundary and the view that follows an object.
class WorldManager : public Manager {
 public:
  /// The one world manager, made on first use.
  static WorldManager &getInstance();
  /// Does nothing; shutDown() destroys the objects.
  ~WorldManager();

  /// Empties the world: boundary and view at (0, 0), no slack, nothing followed. 0, or
  /// -1 when the scene graph cannot start. Starting it again only logs and returns 0.
  int startUp() override;
  /// Destroys every object, active or not, and empties the scene graph.
  void shutDown() override;

  /// Every type but keyboard, mouse and step events (other managers send those) and
  /// collision and out-of-world events (sent to the objects concerned without asking).
  bool isValid(std::string event_type) const override;

  /// Puts a new object into the world; Object's constructor calls it. 0, or -1 when the
  /// world is not started (the object stays out of the world) or a list refuses it.
  int insertObject(Object *p_o);
  /// Takes an object out of the world, the view and the deletions; Object's destructor
  /// calls it. 0, or -1 (logged) when it was missing from a list.
  int removeObject(Object *p_o);

  /// The active objects, then the inactive ones with include_inactive, in the world's
  /// order. The list is a copy; the world keeps owning the objects.
  ObjectList getAllObjects(bool include_inactive = false) const;
  /// How many objects the world holds, inactive ones too, without a list.
  int getObjectCount() const;
  /// The object with the id, active or not, or null. The world owns it.
  Object *objectWithId(int id) const;
  /// The active objects of the type; empty for a type nobody has.
  ObjectList objectsOfType(std::string type);
  /// The solid objects (HARD or SOFT) other than p_o whose world boxes would meet p_o's
  /// box if it stood at where (cells).
  ObjectList getCollisions(const Object *p_o, Vector where) const;
  /// The active objects whose world boxes meet the box (cells, edges included).
  ObjectList objectsInBox(Box box) const;
  /// The active objects whose world boxes meet the cell centred on where (cells).
  ObjectList objectsAtPosition(Vector where) const;
  /// The active objects with a corner of their world box inside the circle (cells).
  ObjectList objectsInCircle(Circle circle) const;
  /// The active objects whose world boxes the segment (cells) crosses or lies in.
  ObjectList objectsOnLine(Line line) const;

  /// Marks the object for destruction at the end of the current step (marking twice is
  /// harmless). 0, or -1 (logged) when the list cannot grow.
  int markForDelete(Object *p_o);
  /// Marks every object of the list; -1 when any one failed, else 0.
  int markForDelete(ObjectList list);
  /// True when the object is marked for destruction at the end of this step.
  bool isMarkedForDelete(const Object *p_o) const;

  /// One step of the world: moves each active object by its velocity (moveObject()),
  /// moves it along its path, applies its acceleration, then destroys the objects marked
  /// for deletion. Objects made or (de)activated during the step wait for the next one.
  void update();
  /// Moves the object to where (cells) as the collision rules allow: a solid mover and
  /// every solid object it would meet get a collision event; HARD against HARD (or SOFT
  /// against a no_soft mover) blocks the move; a HARD mover avoiding collisions slides
  /// along. Sends an out-of-world event when the move leaves the boundary and moves a view
  /// that follows the object. 0 when it moved, -1 when it was blocked.
  int moveObject(Object *p_o, Vector where);

  ///@{
  /// Whether place questions use the world's index (on by default); off, they walk the
  /// whole world (the same answers, slower).
  void setUseIndex(bool new_use_index);
  bool getUseIndex() const;
  ///@}
  ///@{
  /// Whether the world takes its shortcuts for crowded screens (on by default): a step
  /// passes over still objects (Object::isStill()), and draw() tests objects against the
  /// view's edges found once. Off, everything is worked out in full: the same world and
  /// the same draws, slower.
  void setShortcuts(bool new_shortcuts);
  bool getShortcuts() const;
  ///@}
  /// Moves whenever a change can alter which cells a solid object blocks.
  std::uint64_t getChangeCount() const;
  /// A 64-bit hash of every object's id, position and velocity, in the world's
  /// order (active objects, then inactive ones), and of the object count: two
  /// runs whose worlds agree exactly give the same value.
  std::uint64_t getChecksum() const;

  /// The world's index of its objects, owned by the world manager.
  SceneGraph &getSceneGraph();

  ///@{
  /// The world's boundary, in cells: leaving it sends an out-of-world event, and the view
  /// stays inside it. The game manager sets it to the window's size at start-up.
  void setBoundary(Box new_boundary);
  Box getBoundary() const;
  ///@}
  ///@{
  /// The part of the world the window shows, in cells.
  void setView(Box new_view);
  Box getView() const;
  ///@}
  ///@{
  /// How far, as a fraction (0 to 1) of the view's size, a followed object may move from
  /// the view's centre before the view scrolls. Values outside 0 to 1 are kept, with a
  /// warning in the log.
  void setViewSlack(Vector new_view_slack);
  Vector getViewSlack() const;
  ///@}
  /// Centres the view on where (cells), kept within the boundary.
  void setViewPosition(Vector where);
  /// Makes the view follow the object, centred on it now; null stops following. 0, or -1
  /// when the object is not in the world (nothing changes).
  int setViewFollowing(Object *p_new_view_following);
  /// The object the view follows, or null. The world owns it.
  Object *getViewFollowing() const;

  /// Draws the visible objects whose boxes meet the view, altitude 0 first, and every
  /// visible view object.
  void draw();

 private:
  friend class Object;
  void countMoving(int change) { moving_objects += change; }
  WorldManager();
  WorldManager(const WorldManager &) = delete;
  void operator=(const WorldManager &) = delete;

  template <typename Hit>
  ObjectList activeObjectsWhere(Hit hits) const;
  bool slide(Object *p_o, const ObjectList &collisions, Vector &where, ObjectList &new_collisions);
  void followMove(Vector where);
  void moveObjects();

  SceneGraph scene_graph;
  ObjectList deletions;
  ObjectList stepping;  // The step's copy of the active list; its storage is kept.
  Object *p_view_following;
  bool shortcuts;
  long moving_objects;  // Objects that a step may move (Object::noteMotion() counts them).
  Box boundary;
  Box view;
  Vector view_slack;
};

}  // namespace ov

#endif
