#ifndef OV_EVENT_PATH_H
#define OV_EVENT_PATH_H

#include <orvane/events/Event.h>
#include <orvane/graphics/Path.h>

namespace ov {

const std::string PATH_EVENT = "ov-path";

// Sent straight to the searching object when its path search ends.
class EventPath : public Event {
 public:
  EventPath();
  explicit EventPath(Path init_path);

  void setStatus(int new_status);
  int getStatus() const;  // 2: a path was found; 0: no path exists.
  void setPath(Path new_path);
  Path getPath() const;

 private:
  int status;
  Path path;
};

}  // namespace ov

#endif
