#ifndef OV_PATH_MANAGER_H
#define OV_PATH_MANAGER_H

#include <vector>

#include <orvane/core/Manager.h>
#include <orvane/geometry/Vector.h>

namespace ov {

class Object;
class PathFind;

/// Steps the pending path searches with the time the game loop can spare, and
/// tells each searching object when its search ends. It owns no search: each
/// belongs to the object that asked for it.
class PathManager : public Manager {
 public:
  static PathManager &getInstance();
  ~PathManager();

  int startUp() override;
  void shutDown() override;

  /// Sweeps the searches for max(budget_ms, the minimum cycle time) milliseconds.
  void cycle(int budget_ms);

  int addPathFind(PathFind *p_path_find);     ///< -1 for null or already added.
  int removePathFind(PathFind *p_path_find);  ///< -1 for null or not added.

  void setMinCycleTime(int new_min_cycle_time);  ///< Milliseconds.
  int getMinCycleTime() const;

  /// The object side of a search. startSearch makes and adds a search for the
  /// object from its position to position (null, logged, if it cannot be made);
  /// dropSearch takes one out, destroys it and clears the pointer; forgetTarget
  /// is for an object going away, so no search keeps pointing at it.
  PathFind *startSearch(Object *p_o, Vector position);
  void dropSearch(PathFind *&p_path_find);
  void forgetTarget(const Object *p_o);

 private:
  PathManager();
  PathManager(const PathManager &) = delete;
  void operator=(const PathManager &) = delete;

  void deliver(PathFind *p_path_find, int status);

  std::vector<PathFind *> searches;  // In the order added.
  int min_cycle_time;
};

}  // namespace ov

#endif
