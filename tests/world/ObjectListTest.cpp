// The object list: growth, removal, copying, sums and iteration. A list never
// touches its objects, so distinct addresses stand in for them here.

#include <gtest/gtest.h>

#include <vector>

#include <orvane/orvane.h>

namespace {

using ov::Object;
using ov::ObjectList;
using ov::ObjectListIterator;

// Fixture for lists that only store and compare pointers and never dereference them, so each
// object is just the address of a distinct slot in this fixture.
class ObjectListTest : public ::testing::Test {
 protected:
  // Gives the address of slot i reinterpreted as an object pointer; i must stay in [0,15]. The
  // same i always gives the same pointer, so obj(0) equals a.
  Object *obj(int i) { return reinterpret_cast<Object *>(&slots[i]); }

  // Collects the list's items in the iterator's order, duplicates included, so order and repeats
  // can be compared with a plain vector.
  static std::vector<Object *> contents(const ObjectList &list) {
    std::vector<Object *> items;
    for (ObjectListIterator li(&list); !li.isDone(); li.next())
      items.push_back(li.currentObject());
    return items;
  }

  // Inserts obj(i) for each index in the order given, so listOf({0, 1, 2}) holds a, b, c. It
  // returns by value, so every test built on it also relies on ObjectList's copy or move.
  ObjectList listOf(std::initializer_list<int> indices) {
    ObjectList list;
    for (int i : indices)
      list.insert(obj(i));
    return list;
  }

  // Sixteen 16-byte slots, aligned, give sixteen distinct addresses. a, b and c are obj(0), obj(1)
  // and obj(2).
  alignas(16) char slots[16][16] = {};
  Object *const a = obj(0), *const b = obj(1), *const c = obj(2);
};

TEST_F(ObjectListTest, CapacityStartsAtOneAndDoubles) {
  ObjectList list;
  EXPECT_EQ(list.getCount(), 0);
  EXPECT_EQ(list.getCapacity(), 1);
  EXPECT_TRUE(list.isEmpty());
  EXPECT_FALSE(list.isFull());
  // Capacity doubles only when an insert finds the list full. Trace: the 2nd insert grows 1 to 2,
  // the 3rd grows 2 to 4, the 5th grows 4 to 8 and the 9th grows 8 to 16.
  const int expected_capacity[] = {1, 2, 4, 4, 8, 8, 8, 8, 16};
  for (int n = 1; n <= 9; n++) {
    ASSERT_EQ(list.insert(obj(n)), 0);
    EXPECT_EQ(list.getCount(), n);
    EXPECT_EQ(list.getCapacity(), expected_capacity[n - 1]) << n << " objects";
  }
  EXPECT_FALSE(list.isEmpty());

  // Storage never shrinks: not on remove, not on clear.
  list.remove(obj(1));
  // Clear drops the count to zero but keeps the 16 slots, so the next insert needs no growth.
  list.clear();
  EXPECT_TRUE(list.isEmpty());
  EXPECT_EQ(list.getCapacity(), 16);
  list.insert(a);
  EXPECT_EQ(list.getCapacity(), 16);
  EXPECT_EQ(contents(list), std::vector<Object *>{a});
}

TEST_F(ObjectListTest, NullIsRefused) {
  ObjectList list = listOf({0});
  // A refused null insert returns -1 and leaves the count unchanged.
  EXPECT_EQ(list.insert(nullptr), -1);
  EXPECT_EQ(list.getCount(), 1);
  EXPECT_EQ(list.remove(nullptr), -1);
}

TEST_F(ObjectListTest, RemovalTakesTheFirstOccurrenceAndKeepsOrder) {
  ObjectList list = listOf({0, 1, 2});
  EXPECT_EQ(list.remove(b), 0);
  EXPECT_EQ(contents(list), (std::vector<Object *>{a, c}));
  EXPECT_EQ(list.remove(b), -1);
  EXPECT_EQ(list.getCount(), 2);

  // Duplicates are kept. Removing a from {a, b, a} drops only the first a, which leaves {b, a}.
  ObjectList twice = listOf({0, 1, 0});
  EXPECT_EQ(twice.remove(a), 0);
  EXPECT_EQ(contents(twice), (std::vector<Object *>{b, a}));
  EXPECT_EQ(twice.remove(a), 0);
  EXPECT_EQ(twice.remove(b), 0);
  EXPECT_TRUE(twice.isEmpty());
  EXPECT_EQ(twice.remove(a), -1);
}

TEST_F(ObjectListTest, CopiesAreIndependent) {
  ObjectList original = listOf({0, 1, 2});
  ObjectList copy(original);
  // The copy matches the capacity but has its own storage, so the edits below stay on one side.
  EXPECT_EQ(copy.getCapacity(), original.getCapacity());
  copy.remove(a);
  original.insert(obj(3));
  EXPECT_EQ(contents(copy), (std::vector<Object *>{b, c}));
  EXPECT_EQ(contents(original), (std::vector<Object *>{a, b, c, obj(3)}));

  ObjectList assigned = listOf({5});
  assigned = original;
  EXPECT_EQ(assigned, original);
  original.clear();
  EXPECT_EQ(assigned.getCount(), 4);

  // Self-assignment through a reference must keep all four items rather than clear them.
  ObjectList &self = assigned;
  assigned = self;
  EXPECT_EQ(contents(assigned), (std::vector<Object *>{a, b, c, obj(3)}));
}

TEST_F(ObjectListTest, SumsKeepOrderAndDuplicates) {
  ObjectList ab = listOf({0, 1}), bc = listOf({1, 2});
  ObjectList sum = ab + bc;
  EXPECT_EQ(contents(sum), (std::vector<Object *>{a, b, b, c}));
  EXPECT_EQ(contents(ab), (std::vector<Object *>{a, b}));
  EXPECT_EQ(contents(bc), (std::vector<Object *>{b, c}));

  // Compound addition appends to the left list and returns that same list.
  ObjectList &result = (ab += bc);
  EXPECT_EQ(&result, &ab);
  EXPECT_EQ(ab, sum);

  ObjectList doubled = listOf({0, 1, 2});
  doubled += doubled;  // Adds what it held when the addition began, once.
  EXPECT_EQ(contents(doubled), (std::vector<Object *>{a, b, c, a, b, c}));
}

TEST_F(ObjectListTest, EqualityNeedsTheSameObjectsInTheSameOrder) {
  EXPECT_EQ(listOf({0, 1}), listOf({0, 1}));
  EXPECT_NE(listOf({0, 1}), listOf({1, 0}));
  // Same prefix, different length: unequal.
  EXPECT_NE(listOf({0, 1}), listOf({0, 1, 1}));
  EXPECT_EQ(ObjectList(), ObjectList());
}

TEST_F(ObjectListTest, IteratorWalksAndStopsAtTheEnd) {
  ObjectList empty;
  ObjectListIterator none(&empty);
  EXPECT_TRUE(none.isDone());
  // An iterator over an empty list is done at once and yields null.
  EXPECT_EQ(none.currentObject(), nullptr);

  ObjectList list = listOf({0, 1});
  ObjectListIterator li(&list);
  EXPECT_EQ(li.currentObject(), a);
  // last() jumps to the final item.
  li.last();
  EXPECT_EQ(li.currentObject(), b);
  li.next();
  li.next();
  li.next();
  EXPECT_TRUE(li.isDone());
  EXPECT_EQ(li.currentObject(), nullptr);
  list.insert(c);  // The count is read afresh: an appended item is still ahead.
  EXPECT_FALSE(li.isDone());
  EXPECT_EQ(li.currentObject(), c);
  li.first();
  EXPECT_EQ(li.currentObject(), a);

  // Assigning or rebinding starts at the first item of the other list.
  ObjectList other = listOf({3, 4});
  ObjectListIterator on_other(&other);
  on_other.next();
  li = on_other;
  EXPECT_EQ(li.currentObject(), obj(3));
  li.setList(&list);
  EXPECT_EQ(li.currentObject(), a);

  ObjectListIterator unbound(nullptr);
  EXPECT_TRUE(unbound.isDone());
  EXPECT_EQ(unbound.currentObject(), nullptr);
}

// Removing b shifts c into b's slot, and next() then steps past it, so c is never seen, although
// it stays in the list.
TEST_F(ObjectListTest, RemovingTheCurrentItemWhileWalkingSkipsTheNext) {
  ObjectList list = listOf({0, 1, 2, 3});
  std::vector<Object *> seen;
  for (ObjectListIterator li(&list); !li.isDone(); li.next()) {
    seen.push_back(li.currentObject());
    if (li.currentObject() == b)
      list.remove(b);
  }
  EXPECT_EQ(seen, (std::vector<Object *>{a, b, obj(3)}));
  EXPECT_EQ(contents(list), (std::vector<Object *>{a, c, obj(3)}));
}

}  // namespace
