#include "world/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace ov {

namespace {

// Beyond this many buckets an object is kept in the list every question sees.
const std::int64_t MAX_BUCKETS_PER_MEMBER = 256;
// Bucket coordinates stay well inside int, whatever the coordinates.
const double MAX_BUCKET_COORD = 1 << 30;

// The closed interval from a to a + extent, computed in float as the box test
// computes it, lies in buckets first .. last. Two intervals the box test finds
// overlapping share a point, so they share a bucket.
bool rangeOf(float a, float extent, int size, int &first, int &last) {
  float b = a + extent;
  if (!std::isfinite(a) || !std::isfinite(b))
    return false;
  double lo = std::floor((double)std::min(a, b) / size);
  double hi = std::floor((double)std::max(a, b) / size);
  if (lo < -MAX_BUCKET_COORD || hi > MAX_BUCKET_COORD)
    return false;
  first = (int)lo;
  last = (int)hi;
  return true;
}

std::int64_t area(int x0, int x1, int y0, int y1) {
  return ((std::int64_t)x1 - x0 + 1) * ((std::int64_t)y1 - y0 + 1);
}

}  // namespace

SpatialGrid::SpatialGrid() : bucket_width(1), bucket_height(1), next_order(0), query(0) {}

void SpatialGrid::reset(int new_bucket_width, int new_bucket_height) {
  bucket_width = std::max(1, new_bucket_width);
  bucket_height = std::max(1, new_bucket_height);
  next_order = 0;
  members.clear();
  free_slots.clear();
  slot_of.clear();
  buckets.clear();
  everywhere.clear();
}

std::int64_t SpatialGrid::key(int bx, int by) {
  return (std::int64_t)((std::uint64_t)(std::uint32_t)bx << 32 | (std::uint32_t)by);
}

bool SpatialGrid::spanOf(const Box &box, Span &s) const {
  return rangeOf(box.getCorner().getX(), box.getHorizontal(), bucket_width, s.x0, s.x1) &&
         rangeOf(box.getCorner().getY(), box.getVertical(), bucket_height, s.y0, s.y1);
}

bool SpatialGrid::bucketed(const Box &box, Span &s) const {
  return spanOf(box, s) && area(s.x0, s.x1, s.y0, s.y1) <= MAX_BUCKETS_PER_MEMBER;
}

void SpatialGrid::file(int slot) {
  Member &m = members[slot];
  if (m.everywhere) {
    everywhere.push_back(slot);
    return;
  }
  for (int by = m.span.y0; by <= m.span.y1; by++)
    for (int bx = m.span.x0; bx <= m.span.x1; bx++)
      buckets[key(bx, by)].push_back(slot);
}

void SpatialGrid::unfile(int slot) {
  Member &m = members[slot];
  auto take_out = [slot](std::vector<int> &list) {
    auto it = std::find(list.begin(), list.end(), slot);
    if (it != list.end()) {
      *it = list.back();
      list.pop_back();
    }
  };
  if (m.everywhere) {
    take_out(everywhere);
    return;
  }
  for (int by = m.span.y0; by <= m.span.y1; by++)
    for (int bx = m.span.x0; bx <= m.span.x1; bx++) {
      auto bucket = buckets.find(key(bx, by));
      if (bucket == buckets.end())
        continue;
      take_out(bucket->second);
      if (bucket->second.empty())
        buckets.erase(bucket);
    }
}

void SpatialGrid::insert(Object *p_o, const Box &world_box) {
  if (contains(p_o))
    remove(p_o);
  int slot;
  if (!free_slots.empty()) {
    slot = free_slots.back();
    free_slots.pop_back();
  } else {
    slot = (int)members.size();
    members.push_back(Member());
  }
  Member &m = members[slot];
  m.p_o = p_o;
  m.order = next_order++;
  m.everywhere = !bucketed(world_box, m.span);
  m.seen = query;
  slot_of[p_o] = slot;
  file(slot);
}

void SpatialGrid::remove(Object *p_o) {
  auto it = slot_of.find(p_o);
  if (it == slot_of.end())
    return;
  int slot = it->second;
  unfile(slot);
  members[slot].p_o = nullptr;
  free_slots.push_back(slot);
  slot_of.erase(it);
}

void SpatialGrid::move(Object *p_o, const Box &world_box) {
  auto it = slot_of.find(p_o);
  if (it == slot_of.end())
    return;
  int slot = it->second;
  Member &m = members[slot];
  Span s;
  bool everywhere_now = !bucketed(world_box, s);
  if (everywhere_now == m.everywhere &&
      (everywhere_now ||
       (s.x0 == m.span.x0 && s.x1 == m.span.x1 && s.y0 == m.span.y0 && s.y1 == m.span.y1)))
    return;  // Still in the same buckets: most moves of small objects.
  unfile(slot);
  m.span = s;
  m.everywhere = everywhere_now;
  file(slot);
}

bool SpatialGrid::contains(const Object *p_o) const { return slot_of.count(p_o) != 0; }

int SpatialGrid::getCount() const { return (int)slot_of.size(); }

bool SpatialGrid::candidates(const Box &box, std::vector<Object *> &found) const {
  found.clear();
  Span s;
  // A question covering more buckets than there are members is cheaper as a walk.
  if (!spanOf(box, s) || area(s.x0, s.x1, s.y0, s.y1) > std::max<std::int64_t>(64, getCount()))
    return false;
  if (++query == 0) {  // Wrapped: no member may look seen by chance.
    for (const Member &m : members)
      m.seen = 0;
    query = 1;
  }
  sorting.clear();
  auto take = [this](int slot) {
    const Member &m = members[slot];
    if (m.seen == query)
      return;
    m.seen = query;
    sorting.push_back({m.order, m.p_o});
  };
  for (int slot : everywhere)
    take(slot);
  for (int by = s.y0; by <= s.y1; by++)
    for (int bx = s.x0; bx <= s.x1; bx++) {
      auto bucket = buckets.find(key(bx, by));
      if (bucket != buckets.end())
        for (int slot : bucket->second)
          take(slot);
    }
  std::sort(sorting.begin(), sorting.end());
  for (const auto &item : sorting)
    found.push_back(item.second);
  return true;
}

}  // namespace ov
