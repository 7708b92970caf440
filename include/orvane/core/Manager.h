#ifndef OV_MANAGER_H
#define OV_MANAGER_H

#include <string>
#include <vector>

namespace ov {

class Event;
class Object;

// Most event types one manager keeps interest lists for.
const int MAX_EVENTS = 100;

// The base of every engine manager: a type name, the started flag, and the
// objects interested in each event type the manager handles. The lists hold
// objects without knowing them; handing an event to them (onEvent) is
// compiled with the world, where an object is known.
class Manager {
 public:
  Manager();
  virtual ~Manager();

  // Whether this manager handles the event type. The base handles none.
  virtual bool isValid(std::string event_type) const;

  // Derived managers do their own work first and call these last.
  virtual int startUp();
  virtual void shutDown();

  std::string getType() const;
  bool isStarted() const;

  int registerInterest(Object *p_o, std::string event_type);
  int unregisterInterest(Object *p_o, std::string event_type);

  // Hands the event to every active object registered for its type; returns how many.
  int onEvent(const Event *p_event) const;

 protected:
  void setType(std::string new_type);

 private:
  Manager(const Manager &) = delete;
  Manager &operator=(const Manager &) = delete;

  std::string type;
  int event_list_count;
  std::string event_name[MAX_EVENTS];
  std::vector<Object *> obj_list[MAX_EVENTS];
  bool is_started;
};

}  // namespace ov

#endif
