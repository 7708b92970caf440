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
  static WorldManager &getInstance();
  ~WorldManager();

  int startUp() override;
  void shutDown() override;
  bool isValid(std::string event_type) const override;

  int insertObject(Object *p_o);
  int removeObject(Object *p_o);

  ObjectList getAllObjects(bool include_inactive = false) const;
  /// How many objects the world holds, inactive ones too, without a list.
  int getObjectCount() const;
  Object *objectWithId(int id) const;
  ObjectList objectsOfType(std::string type);
  ObjectList getCollisions(const Object *p_o, Vector where) const;
  ObjectList objectsInBox(Box box) const;
  ObjectList objectsAtPosition(Vector where) const;
  ObjectList objectsInCircle(Circle circle) const;
  ObjectList objectsOnLine(Line line) const;

  /// Marked objects are destroyed at the end of the current step.
  int markForDelete(Object *p_o);
  int markForDelete(ObjectList list);

  void update();
  int moveObject(Object *p_o, Vector where);  ///< 0 if it moved, -1 if not.

  /// Place questions use an index of the world by default; off, they walk the
  /// whole world (the same answers, slower).
  void setUseIndex(bool new_use_index);
  bool getUseIndex() const;
  /// Moves whenever a change can alter which cells a solid object blocks.
  std::uint64_t getChangeCount() const;
  /// A 64-bit hash of every object's id, position and velocity, in the world's
  /// order (active objects, then inactive ones), and of the object count: two
  /// runs whose worlds agree exactly give the same value.
  std::uint64_t getChecksum() const;

  SceneGraph &getSceneGraph();

  /// The view.
  void setBoundary(Box new_boundary);
  Box getBoundary() const;
  void setView(Box new_view);
  Box getView() const;
  void setViewSlack(Vector new_view_slack);
  Vector getViewSlack() const;
  void setViewPosition(Vector where);
  int setViewFollowing(Object *p_new_view_following);
  Object *getViewFollowing() const;
  void draw();

 private:
  WorldManager();
  WorldManager(const WorldManager &) = delete;
  void operator=(const WorldManager &) = delete;

  template <typename Hit>
  ObjectList activeObjectsWhere(Hit hits) const;
  bool slide(Object *p_o, const ObjectList &collisions, Vector &where, ObjectList &new_collisions);
  void followMove(Vector where);

  SceneGraph scene_graph;
  ObjectList deletions;
  ObjectList stepping;  // The step's copy of the active list; its storage is kept.
  Object *p_view_following;
  Box boundary;
  Box view;
  Vector view_slack;
};

}  // namespace ov

#endif
