/*
 * Keeps an ordered, growable array of Object pointers that allows duplicates. The destructor frees
 * only the array, not the objects it points to. Storage starts at one slot and doubles through
 * realloc. Copies get their own array. ObjectListIterator walks a list by index through a pointer
 * to it, so the list must outlive the iterator, and removals during a walk shift what the index
 * points at.
 */
#include <orvane/world/ObjectList.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace ov {

ObjectList::ObjectList() : count(0), capacity(0), p_items(nullptr) {
  // A failed allocation leaves capacity 0, and insert then starts growth from 1.
  p_items = static_cast<Object **>(std::malloc(sizeof(Object *)));
  if (p_items)
    capacity = 1;
}

ObjectList::ObjectList(const ObjectList &other) : count(0), capacity(0), p_items(nullptr) {
  copyFrom(other);
}

ObjectList &ObjectList::operator=(const ObjectList &other) {
  if (this != &other) {
    // The old array is freed before copying. copyFrom resets every field, so if allocation fails
    // this list ends up empty with no array.
    std::free(p_items);
    copyFrom(other);
  }
  return *this;
}

ObjectList::~ObjectList() { std::free(p_items); }

// Takes storage of exactly the other's capacity; an empty list of capacity 0
// when none can be had.
void ObjectList::copyFrom(const ObjectList &other) {
  count = 0;
  capacity = 0;
  p_items = nullptr;
  if (other.capacity == 0)
    return;
  p_items = static_cast<Object **>(std::malloc(sizeof(Object *) * other.capacity));
  if (!p_items)
    return;
  if (other.count > 0)
    std::memcpy(p_items, other.p_items, sizeof(Object *) * other.count);
  count = other.count;
  capacity = other.capacity;
}

int ObjectList::insert(Object *p_o) {
  if (!p_o)
    return -1;
  if (count == capacity) {
    if (capacity > INT_MAX / 2)  // The count could not grow past this anyway.
      return -1;
    // Capacities run 1, 2, 4, 8, and so on, so a fifth insert into a full list of 4 reallocates to
    // 8.
    int new_capacity = capacity > 0 ? capacity * 2 : 1;
    Object **p_grown =
        static_cast<Object **>(std::realloc(p_items, sizeof(Object *) * (size_t)new_capacity));
    // When realloc fails it leaves the old array in place, so the list keeps its contents and only
    // this insert fails.
    if (!p_grown)
      return -1;
    p_items = p_grown;
    capacity = new_capacity;
  }
  p_items[count++] = p_o;
  return 0;
}

// Only the first matching pointer is removed, and later slots shift down to keep the order:
// removing b from [a, b, c] leaves [a, c].
int ObjectList::remove(Object *p_o) {
  for (int i = 0; i < count; i++) {
    if (p_items[i] == p_o) {
      std::memmove(&p_items[i], &p_items[i + 1], sizeof(Object *) * (count - i - 1));
      count--;
      return 0;
    }
  }
  return -1;
}

void ObjectList::clear() { count = 0; }

int ObjectList::getCount() const { return count; }
int ObjectList::getCapacity() const { return capacity; }
bool ObjectList::isEmpty() const { return count == 0; }
// This is also true for a list of capacity 0, such as one whose allocation failed.
bool ObjectList::isFull() const { return count == capacity; }

ObjectList ObjectList::operator+(const ObjectList &other) const {
  ObjectList sum(*this);
  sum += other;
  return sum;
}

ObjectList &ObjectList::operator+=(const ObjectList &other) {
  int other_count = other.count;  // Adding a list to itself must not chase its own tail.
  for (int i = 0; i < other_count; i++)
    insert(other.p_items[i]);
  return *this;
}

bool ObjectList::operator==(const ObjectList &other) const {
  if (count != other.count)
    return false;
  for (int i = 0; i < count; i++)
    if (p_items[i] != other.p_items[i])
      return false;
  return true;
}

bool ObjectList::operator!=(const ObjectList &other) const { return !(*this == other); }

ObjectListIterator::ObjectListIterator(const ObjectList *p_l) : index(0), p_list(p_l) {}

// A copy starts over at index 0 rather than taking the other iterator's position.
ObjectListIterator::ObjectListIterator(const ObjectListIterator &other)
    : index(0), p_list(other.p_list) {}

ObjectListIterator &ObjectListIterator::operator=(const ObjectListIterator &other) {
  if (this != &other) {
    p_list = other.p_list;
    index = 0;
  }
  return *this;
}

void ObjectListIterator::setList(const ObjectList *p_l) {
  p_list = p_l;
  index = 0;
}

void ObjectListIterator::first() { index = 0; }

// On an empty list the index becomes -1. isDone reports that as not done, while currentObject
// answers nullptr for it.
void ObjectListIterator::last() { index = count() - 1; }

void ObjectListIterator::next() {
  if (index < count())
    index++;
}

bool ObjectListIterator::isDone() const { return index >= count(); }

Object *ObjectListIterator::currentObject() const {
  if (index < 0 || index >= count())
    return nullptr;
  return p_list->p_items[index];
}

// An iterator bound to no list walks an empty one.
int ObjectListIterator::count() const { return p_list ? p_list->count : 0; }

}  // namespace ov
