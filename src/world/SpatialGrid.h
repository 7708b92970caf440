#ifndef OV_SPATIAL_GRID_H
#define OV_SPATIAL_GRID_H

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <orvane/geometry/Box.h>

namespace ov {

class Object;

// The members of one object list, bucketed by the world cells their boxes
// cover, so that a question about a place looks at the objects near it. It
// only preselects: callers still ask the exact box test of every candidate.
//
// Each member carries the sequence number of its insertion. A list keeps its
// members in insertion order (remove shifts, insert appends), so sorting the
// candidates by that number gives them in the list's order.
class SpatialGrid {
 public:
  SpatialGrid();

  // Bucket size in cells; forgets every member.
  void reset(int bucket_width, int bucket_height);

  void insert(Object *p_o, const Box &world_box);  // As the list's last member.
  void remove(Object *p_o);
  void move(Object *p_o, const Box &world_box);  // Keeps its place in the order.
  bool contains(const Object *p_o) const;
  int getCount() const;

  // The members whose buckets meet the box, each once, in insertion order.
  // False, with nothing found, when the box is too big or too odd to bucket:
  // the caller then walks its list.
  bool candidates(const Box &box, std::vector<Object *> &found) const;

 private:
  struct Span {
    int x0, x1, y0, y1;
  };
  struct Member {
    Object *p_o;
    std::uint64_t order;
    Span span;
    bool everywhere;  // Too large or too far to bucket: a candidate of every question.
    mutable std::uint32_t seen;
  };

  bool spanOf(const Box &box, Span &s) const;
  bool bucketed(const Box &box, Span &s) const;
  void file(int slot);
  void unfile(int slot);
  static std::int64_t key(int bx, int by);

  int bucket_width;
  int bucket_height;
  std::uint64_t next_order;
  std::vector<Member> members;  // Slots; freed slots are reused.
  std::vector<int> free_slots;
  std::unordered_map<const Object *, int> slot_of;
  std::unordered_map<std::int64_t, std::vector<int>> buckets;
  std::vector<int> everywhere;
  mutable std::uint32_t query;
  mutable std::vector<std::pair<std::uint64_t, Object *>> sorting;
};

}  // namespace ov

#endif
