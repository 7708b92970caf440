#ifndef OV_MANAGER_H
#define OV_MANAGER_H

#include <string>
#include <vector>

namespace ov {

class Event;
class Object;

/// Most event types one manager keeps interest lists for.
const int MAX_EVENTS = 100;

/// The base of every engine manager: a type name, the started flag, and the
/// objects interested in each event type the manager handles. The lists hold
/// objects without knowing them; the world, where an object is known, tells the
/// base how one object is handed an event when the world manager is made.
class Manager {
 public:
  /// A manager of type "Manager", not started, with no interest lists.
  Manager();
  /// Does nothing: the lists never own their objects.
  virtual ~Manager();

  /// Whether this manager handles the event type. The base handles none.
  virtual bool isValid(std::string event_type) const;

  /// Starts the manager: 0 on success, -1 on failure. The base only sets the started
  /// flag (a warning at log level 1 when it was set already) and returns 0; derived
  /// managers do their own work first and call it last.
  virtual int startUp();
  /// Stops the manager. The base only clears the started flag (a warning at log level 1
  /// when it was not set); derived managers do their own work first and call it last.
  virtual void shutDown();

  /// The manager's type name, such as "WorldManager"; it begins its log messages.
  std::string getType() const;
  /// True between startUp() and shutDown().
  bool isStarted() const;

  /// Adds the object to the list for event_type, which isValid() must accept. An object
  /// registered twice is called twice. 0 on success; -1 for an event type this manager
  /// does not handle (logged), a null object, or when MAX_EVENTS lists are in use.
  /// The list does not own the object.
  int registerInterest(Object *p_o, std::string event_type);
  /// Takes the object (its first entry) off the list for event_type; a list left empty is
  /// given up. 0 on success; -1 when the object was not registered for that type.
  int unregisterInterest(Object *p_o, std::string event_type);

  /// Hands the event to every active object registered for its type; returns how many.
  /// Virtual, so that a manager whose objects are also kept elsewhere (the game manager's
  /// step interests, kept with the world) reaches them through any reference.
  virtual int onEvent(const Event *p_event) const;

 protected:
  /// Names the manager's type; each manager's constructor calls it.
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
