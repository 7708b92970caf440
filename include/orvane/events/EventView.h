#ifndef OV_EVENT_VIEW_H
#define OV_EVENT_VIEW_H

#include <orvane/core/Event.h>

namespace ov {

/// The type of EventView, for view objects.
const std::string VIEW_EVENT = "ov-view";

/// A message to the on-screen view objects whose view string equals the tag.
class EventView : public Event {
 public:
  /// An event with an empty tag, value 0, replacing.
  EventView();
  /// An event for the view objects tagged new_tag: add new_value to theirs (new_delta
  /// true) or replace theirs with it.
  EventView(std::string new_tag, int new_value, bool new_delta);

  ///@{
  /// The view string of the view objects this event is for.
  void setTag(std::string new_tag);
  std::string getTag() const;
  ///@}
  ///@{
  /// The value to add or to set.
  void setValue(int new_value);
  int getValue() const;
  ///@}
  ///@{
  /// True: add the value to the view object's; false: replace it.
  void setDelta(bool new_delta);
  bool getDelta() const;
  ///@}

 private:
  std::string tag;
  int value;
  bool delta;
};

}  // namespace ov

#endif
