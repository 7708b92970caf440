#ifndef OV_EVENT_H
#define OV_EVENT_H

#include <string>

namespace ov {

const std::string UNDEFINED_EVENT = "ov-undefined";

// A message to game objects. Built by its sender, handed out by pointer for
// one delivery, then destroyed. Receivers test getType() and downcast.
class Event {
 public:
  Event();
  virtual ~Event();

  void setType(std::string new_type);
  std::string getType() const;

 private:
  std::string event_type;
};

}  // namespace ov

#endif
