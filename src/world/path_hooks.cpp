/*
 * Forwards each path-search operation to its installed function; while that function is null,
 * start() returns null and the others do nothing.
 */
#include "world/path_hooks.h"

namespace ov {
namespace path_hooks {

namespace {
Searches installed = {nullptr, nullptr, nullptr, nullptr};  // Constant-initialized.
}  // namespace

// Replaces all four operations together, so a null member in searches turns that operation off.
void install(const Searches &searches) { installed = searches; }

PathFind *start(Object *p_o, Vector position) {
  return installed.start ? installed.start(p_o, position) : nullptr;
}

void drop(PathFind *&p_path_find) {
  if (installed.drop)
    installed.drop(p_path_find);
}

void forget(const Object *p_o) {
  if (installed.forget)
    installed.forget(p_o);
}

void aim(PathFind *p_path_find, Object *p_target) {
  if (installed.aim)
    installed.aim(p_path_find, p_target);
}

}  // namespace path_hooks
}  // namespace ov
