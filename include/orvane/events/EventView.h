#ifndef OV_EVENT_VIEW_H
#define OV_EVENT_VIEW_H

#include <orvane/events/Event.h>

namespace ov {

const std::string VIEW_EVENT = "ov-view";

// A message to the on-screen view objects whose view string equals the tag.
class EventView : public Event {
 public:
  EventView();
  EventView(std::string new_tag, int new_value, bool new_delta);

  void setTag(std::string new_tag);
  std::string getTag() const;
  void setValue(int new_value);
  int getValue() const;
  void setDelta(bool new_delta);
  bool getDelta() const;  // True: add value; false: replace.

 private:
  std::string tag;
  int value;
  bool delta;
};

}  // namespace ov

#endif
