#ifndef OV_WORLD_PATH_HOOKS_H
#define OV_WORLD_PATH_HOOKS_H

// Path searches belong to the path module above the world, yet an object
// starts them, drops them and may be the target of one. The path manager
// installs these operations when it is linked in; until then no search
// starts, and there is none to drop or to aim.

#include <orvane/geometry/Vector.h>

namespace ov {

class Object;
class PathFind;

namespace path_hooks {

struct Searches {
  PathFind *(*start)(Object *p_o, Vector position);  // Null when none could be made.
  void (*drop)(PathFind *&p_path_find);              // Destroys it and clears the pointer.
  void (*forget)(const Object *p_o);                 // No search may aim at it any more.
  void (*aim)(PathFind *p_path_find, Object *p_target);
};

void install(const Searches &searches);

PathFind *start(Object *p_o, Vector position);
void drop(PathFind *&p_path_find);
void forget(const Object *p_o);
void aim(PathFind *p_path_find, Object *p_target);

}  // namespace path_hooks
}  // namespace ov

#endif
