#ifndef OV_OBJECT_LIST_H
#define OV_OBJECT_LIST_H

namespace ov {

class Object;

/// An ordered, growable array of object pointers. It never owns the objects.
/// Capacity starts at 1 and doubles when an insert meets a full list.
class ObjectList {
 public:
  /// An empty list with room for one object.
  ObjectList();
  /// A copy of the other list's pointers (not of the objects).
  ObjectList(const ObjectList &other);
  /// Copies the other list's pointers (not the objects).
  ObjectList &operator=(const ObjectList &other);
  /// Frees the list's storage; the objects are untouched.
  ~ObjectList();

  /// Appends the object. 0, or -1 for null or when the list cannot grow.
  int insert(Object *p_o);
  /// Removes the object's first occurrence; later items move down. 0, or -1 when the
  /// object is not in the list.
  int remove(Object *p_o);
  /// Empties the list and keeps its storage.
  void clear();
  /// The number of objects in the list.
  int getCount() const;
  /// The number of objects the list holds before it must grow.
  int getCapacity() const;
  /// True when the list holds no object.
  bool isEmpty() const;
  /// True when the next insert must grow the list.
  bool isFull() const;

  /// A new list: this list's objects, then the other's.
  ObjectList operator+(const ObjectList &other) const;
  /// Appends the other list's objects and returns this list.
  ObjectList &operator+=(const ObjectList &other);
  /// The same objects in the same order.
  bool operator==(const ObjectList &other) const;
  /// Not the same objects in the same order.
  bool operator!=(const ObjectList &other) const;

 private:
  friend class ObjectListIterator;

  void copyFrom(const ObjectList &other);

  int count;
  int capacity;
  Object **p_items;
};

/// A cursor over one list. It reads the list's count at every call, so it
/// sees items appended while it walks.
class ObjectListIterator {
 public:
  /// A cursor at the first object of the list, which must outlive it.
  explicit ObjectListIterator(const ObjectList *p_list);
  /// A cursor over the same list at the same place.
  ObjectListIterator(const ObjectListIterator &other);
  /// Takes the other cursor's list and starts at its first item.
  ObjectListIterator &operator=(const ObjectListIterator &other);

  /// Walks another list, from its first object.
  void setList(const ObjectList *p_list);
  /// Goes to the first object.
  void first();
  /// Goes to the last object.
  void last();
  /// Goes to the next object; past the last one the walk is done. Never wraps.
  void next();
  /// True when the cursor is past the end (or the list is empty or null).
  bool isDone() const;
  /// The object under the cursor, or null when done. The list does not own it.
  Object *currentObject() const;

 private:
  int count() const;

  int index;
  const ObjectList *p_list;
};

}  // namespace ov

#endif
