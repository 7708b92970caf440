#ifndef OV_SCENE_GRAPH_H
#define OV_SCENE_GRAPH_H

#include <map>
#include <string>

#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>

namespace ov {

// The world's index of objects by activity, solidness, visibility per altitude
// and type. Objects call the update operations before changing their own
// field, so each update reads the old value from the object.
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

  int updateActive(Object *p_o, bool new_active);
  int updateVisible(Object *p_o, bool new_visible);
  int updateAltitude(Object *p_o, int new_alt);
  int updateSolidness(Object *p_o, Solidness new_solidness);
  int updateType(Object *p_o, std::string new_type);
  int updatePosition(Object *p_o, Vector new_position);

 private:
  SceneGraph(const SceneGraph &) = delete;
  SceneGraph &operator=(const SceneGraph &) = delete;

  int deactivate(Object *p_o);
  int activate(Object *p_o);

  ObjectList objects;
  ObjectList solid_objects;
  ObjectList visible_objects[MAX_ALTITUDE + 1];
  ObjectList inactive_objects;
  std::map<std::string, ObjectList> type_map;
};

}  // namespace ov

#endif
