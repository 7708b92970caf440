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
  /// An empty index. The world manager owns the one scene graph.
  SceneGraph();
  /// Forgets every object; destroys none.
  ~SceneGraph();

  /// Empties the type lists and builds the place index with the configured bucket size
  /// (grid_width x grid_height cells). Always 0.
  int startUp();
  /// Empties the type lists.
  void shutDown();

  /// Adds the object to the lists its state puts it in. 0, or -1 (logged) when a list
  /// cannot take it or a visible object's altitude is out of range.
  int insertObject(Object *p_o);
  /// Takes the object out of every list it is in. 0, or -1 (logged) when it was missing
  /// from one of them.
  int removeObject(Object *p_o);

  /// The active objects (a copy), in the world's order.
  ObjectList activeObjects() const;
  /// The inactive objects (a copy).
  ObjectList inactiveObjects() const;
  /// The active HARD and SOFT objects (a copy).
  ObjectList solidObjects() const;
  /// The active objects of the type (a copy); empty for a type nobody has.
  ObjectList objectsOfType(std::string type);
  /// The active, visible objects at the altitude (a copy); empty (logged) for an altitude
  /// outside 0 to MAX_ALTITUDE.
  ObjectList visibleObjects(int altitude) const;
  /// The solid objects other than p_o whose world boxes meet p_o's box placed at where
  /// (cells), in the solid list's order. Used by WorldManager::getCollisions().
  ObjectList getCollisions(const Object *p_o, Vector where) const;
  /// The first HARD object of getCollisions(p_o, where), or null; without making the list.
  Object *firstHardCollision(const Object *p_o, Vector where) const;
  /// The active objects whose world boxes meet the box (cells), in the active list's order.
  ObjectList objectsInBox(Box box) const;
  /// The active objects without a copy; valid until the world next changes.
  const ObjectList &activeList() const;
  /// The inactive objects without a copy; valid until the world next changes.
  const ObjectList &inactiveList() const;

  ///@{
  /// Whether place questions use the index (on by default). Off, every question walks the
  /// lists (the index is still kept up to date).
  void setUseIndex(bool new_use_index);
  bool getUseIndex() const;
  ///@}
  /// Moves whenever a change can alter which cells a solid object blocks.
  std::uint64_t getChangeCount() const;

  /// Moves the object between the active and inactive lists, before it changes its flag.
  /// 0, or -1 (logged) when a list refuses it. Object::setActive() calls it.
  int updateActive(Object *p_o, bool new_active);
  /// Adds or removes the object from its altitude's visible list, before it changes its
  /// flag. 0, or -1 (logged). Object::setVisible() calls it.
  int updateVisible(Object *p_o, bool new_visible);
  /// Moves a visible object to another altitude's list, before it changes. 0, or -1
  /// (logged) for an altitude out of range. Object::setAltitude() calls it.
  int updateAltitude(Object *p_o, int new_alt);
  /// Adds or removes the object from the solid list and index, before it changes. 0, or
  /// -1 (logged). Object::setSolidness() calls it.
  int updateSolidness(Object *p_o, Solidness new_solidness);
  /// Moves an active object to the new type's list, before it changes; an inactive object
  /// is in no type list and is left alone. 0, or -1 (logged, naming the new type) when it
  /// cannot go in. Object::setType() calls it.
  int updateType(Object *p_o, std::string new_type);
  /// Moves the object to its new place in the index, before it moves. Always 0.
  /// Object::setPosition() calls it.
  int updatePosition(Object *p_o, Vector new_position);
  /// Re-files the object in the index for its new box, before it changes. Always 0.
  /// Object::setBox() calls it.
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
