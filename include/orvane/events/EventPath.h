#ifndef OV_EVENT_PATH_H
#define OV_EVENT_PATH_H

#include <orvane/core/Event.h>
#include <orvane/graphics/Path.h>

namespace ov {

/// The type of EventPath, delivered by the path manager.
const std::string PATH_EVENT = "ov-path";

/// Sent straight to the searching object when its path search ends.
class EventPath : public Event {
 public:
  /// An event with status 0 and an empty path.
  EventPath();
  /// An event carrying init_path, status 0.
  explicit EventPath(Path init_path);

  ///@{
  /// How the search ended: 2 when a path was found, 0 when no path exists.
  void setStatus(int new_status);
  int getStatus() const;
  ///@}
  ///@{
  /// The path found (a copy), its nodes in cells; empty when none was found.
  void setPath(Path new_path);
  Path getPath() const;
  ///@}

 private:
  int status;
  Path path;
};

}  // namespace ov

#endif
