#ifndef OV_EVENT_H
#define OV_EVENT_H

#include <string>

namespace ov {

/// The type of an event nobody has named yet.
const std::string UNDEFINED_EVENT = "ov-undefined";

/// A message to game objects. Built by its sender, handed out by pointer for
/// one delivery, then destroyed. Receivers test getType() and downcast.
class Event {
 public:
  /// An event of type UNDEFINED_EVENT; each event class names its own type.
  Event();
  /// Events own nothing.
  virtual ~Event();

  ///@{
  /// The event's type name, such as "ov-step" (STEP_EVENT): what objects register for.
  void setType(std::string new_type);
  std::string getType() const;
  ///@}

 private:
  std::string event_type;
};

}  // namespace ov

#endif
