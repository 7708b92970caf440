#ifndef OV_SCENE_GRAPH_H
#define OV_SCENE_GRAPH_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>

namespace ov {

class SpatialGrid;

/// The world's index of objects by activity, solidness, visibility per altitude
/// and type. Objects call the update operations before changing their own
/// field, so each update reads the old value from the object.
///
/// The solid and the active objects are also bucketed by place (buckets of
/// "grid_width" x "grid_height" cells), so that questions about a place cost
/// what is near it; the answers are those of walking the lists, in their order.
class SceneGraph {
 public:
  SceneGraph();
  ~SceneGraph();

  int startUp();
  void shutDown();

  int insertObject(Object *p_o);
  int removeObject(Object *p_o);

  ObjectList activeObjects() const;
  ObjectList inactiveObjects() const;
  ObjectList solidObjects() const;
  ObjectList objectsOfType(std::string type);
  ObjectList visibleObjects(int altitude) const;
  ObjectList getCollisions(const Object *p_o, Vector where) const;
  /// The first HARD object of getCollisions(p_o, where), or null; without making the list.
  Object *firstHardCollision(const Object *p_o, Vector where) const;
  ObjectList objectsInBox(Box box) const;  ///< Active objects, in the active list's order.
  const ObjectList &activeList() const;    ///< The active objects without a copy.
  const ObjectList &inactiveList() const;  ///< The inactive objects without a copy.

  /// Off, every question walks the lists (the index is still kept up to date).
  void setUseIndex(bool new_use_index);
  bool getUseIndex() const;
  /// Moves whenever a change can alter which cells a solid object blocks.
  std::uint64_t getChangeCount() const;

  int updateActive(Object *p_o, bool new_active);
  int updateVisible(Object *p_o, bool new_visible);
  int updateAltitude(Object *p_o, int new_alt);
  int updateSolidness(Object *p_o, Solidness new_solidness);
  int updateType(Object *p_o, std::string new_type);
  int updatePosition(Object *p_o, Vector new_position);
  int updateBox(Object *p_o, Box new_box);

 private:
  SceneGraph(const SceneGraph &) = delete;
  SceneGraph &operator=(const SceneGraph &) = delete;

  int deactivate(Object *p_o);
  int activate(Object *p_o);
  template <typename Visit>
  void visitCollisions(const Object *p_o, Vector where, Visit visit) const;
  void rebuildIndex();
  int addActive(Object *p_o);
  int dropActive(Object *p_o);
  int addSolid(Object *p_o);
  int dropSolid(Object *p_o);

  ObjectList objects;
  ObjectList solid_objects;
  ObjectList visible_objects[MAX_ALTITUDE + 1];
  ObjectList inactive_objects;
  std::map<std::string, ObjectList> type_map;
  std::unique_ptr<SpatialGrid> p_solid_grid;
  std::unique_ptr<SpatialGrid> p_active_grid;
  bool use_index;
  std::uint64_t change_count;
  mutable std::vector<Object *> candidates;  // Reused by every question.
};

}  // namespace ov

#endif
