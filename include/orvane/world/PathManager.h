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
  /// The one path manager, made on first use.
  static PathManager &getInstance();
  /// Does nothing: the searches belong to their objects.
  ~PathManager();

  /// Sets the minimum cycle time to a tenth of the frame time. Always 0.
  int startUp() override;
  /// Stops the manager; pending searches stay with their objects.
  void shutDown() override;

  /// Steps every search in turn, again and again, for max(budget_ms, the minimum cycle
  /// time) milliseconds; a search that ends sends its "ov-path" event to its object.
  void cycle(int budget_ms);

  /// Adds a search to be stepped; not owned. 0, or -1 for null or already added.
  int addPathFind(PathFind *p_path_find);
  /// Stops stepping a search; not destroyed. 0, or -1 for null or not added.
  int removePathFind(PathFind *p_path_find);

  ///@{
  /// The least time cycle() spends, in milliseconds, however little the loop can spare.
  void setMinCycleTime(int new_min_cycle_time);
  int getMinCycleTime() const;
  ///@}

  /// Makes and adds a search for the object from its position to position (cells).
  /// Object::pathTo() calls it; the object owns the search. Null (logged) when it cannot
  /// be made.
  PathFind *startSearch(Object *p_o, Vector position);
  /// Takes the search out, destroys it and sets the pointer to null; a null pointer does
  /// nothing.
  void dropSearch(PathFind *&p_path_find);
  /// For an object going away: no search keeps it as its target.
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
