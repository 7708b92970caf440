#ifndef OV_OBJECT_LIST_H
#define OV_OBJECT_LIST_H

namespace ov {

class Object;

/// An ordered, growable array of object pointers. It never owns the objects.
/// Capacity starts at 1 and doubles when an insert meets a full list.
class ObjectList {
 public:
  ObjectList();
  ObjectList(const ObjectList &other);
  ObjectList &operator=(const ObjectList &other);
  ~ObjectList();

  int insert(Object *p_o);  ///< -1 for null or when the list cannot grow.
  int remove(Object *p_o);  ///< First occurrence only; later items move down.
  void clear();             ///< Keeps the storage.

  int getCount() const;
  int getCapacity() const;
  bool isEmpty() const;
  bool isFull() const;

  ObjectList operator+(const ObjectList &other) const;
  ObjectList &operator+=(const ObjectList &other);
  bool operator==(const ObjectList &other) const;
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
  explicit ObjectListIterator(const ObjectList *p_list);
  ObjectListIterator(const ObjectListIterator &other);
  ObjectListIterator &operator=(const ObjectListIterator &other);  ///< Starts at the first item.

  void setList(const ObjectList *p_list);
  void first();
  void last();
  void next();  ///< Stops at the end; never wraps.
  bool isDone() const;
  Object *currentObject() const;  ///< Null when done.

 private:
  int count() const;

  int index;
  const ObjectList *p_list;
};

}  // namespace ov

#endif
