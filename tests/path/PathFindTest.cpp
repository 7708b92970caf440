// Path searches over the world's cells: the paths and expansion order they
// produce, the blocked-cell and diagonal rules, the start cell, failures, and a
// check of the search against a plain transcription of the algorithm.

#include <gtest/gtest.h>

#include <SFML/Graphics.hpp>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <orvane/core/LogManager.h>
#include <orvane/core/text.h>
#include <orvane/events/EventPath.h>
#include <orvane/geometry/utility.h>
#include <orvane/graphics/DisplayManager.h>
#include <orvane/graphics/Path.h>
#include <orvane/graphics/utility.h>
#include <orvane/world/Object.h>
#include <orvane/world/ObjectList.h>
#include <orvane/world/PathFind.h>
#include <orvane/world/PathManager.h>
#include <orvane/world/WorldManager.h>
#include <orvane/world/utility.h>
#include "TestSupport.h"

namespace {

std::string text(const std::vector<ov::Vector> &nodes) {
  std::string s;
  for (const ov::Vector &v : nodes)
    s += (s.empty() ? "" : " ") + v.toString();
  return s;
}

std::string text(const ov::Path &path) { return text(path.getNodes()); }

void setWorld(float horizontal, float vertical) {
  ov::WorldManager::getInstance().setBoundary(ov::Box(ov::Vector(0, 0), horizontal, vertical));
}

// An object covering the cells from (x, y) to (x + w - 1, y + h - 1) and no more.
ov::Object *block(float x, float y, float w = 1, float h = 1, ov::Solidness solidness = ov::HARD) {
  auto *p_o = new ov::Object;
  p_o->setSolidness(solidness);
  p_o->setBox(ov::Box(ov::Vector(-0.5f, -0.5f), w - 0.01f, h - 0.01f));
  p_o->setPosition(ov::Vector(x, y));
  return p_o;
}

// The searching object: not solid, so it never stands in anybody's way.
ov::Object *seeker(float x, float y) {
  ov::Object *p_o = block(x, y, 1, 1, ov::SPECTRAL);
  p_o->setBox(ov::Box(ov::Vector(-0.5f, -0.5f), 0.99f, 0.99f));
  return p_o;
}

// Steps until the search ends (or a limit); returns the final status.
int runSearch(ov::PathFind &search, int *p_steps = nullptr, int limit = 100000) {
  int status = 1, steps = 0;
  while (status == 1 && steps < limit) {
    status = search.cycleOnce();
    steps++;
  }
  if (p_steps)
    *p_steps = steps;
  return status;
}

class PathFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ov::WorldManager::getInstance().startUp();
    setWorld(10, 10);
  }
  void TearDown() override { ov::WorldManager::getInstance().shutDown(); }

  ovtest::LogCapture log;
};

TEST_F(PathFindTest, FindsShortestPathsInAnEmptyWorld) {
  struct Case {
    ov::Vector from, to;
    int steps;
    std::string path;
  } cases[] = {
      {{1, 1}, {4, 1}, 4, "(1,1) (2,1) (3,1) (4,1)"},
      {{0, 0}, {3, 3}, 4, "(0,0) (1,1) (2,2) (3,3)"},
      {{5, 5}, {5, 5}, 1, "(5,5)"},
      // Positions round to the nearest cell, the half adding in double precision:
      // 0.49999997f + 0.5 is below 1 in double but rounds up to 1 in float.
      {{2.4f, 0.6f}, {0.49999997f, 1.5f}, 4, "(2,1) (1,2) (0,2)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.path);
    ov::PathFind search(seeker(c.from.getX(), c.from.getY()), c.from, c.to);
    EXPECT_EQ(search.getStatus(), ov::SEARCHING);
    for (int i = 1; i < c.steps; i++)
      ASSERT_EQ(search.cycleOnce(), 1) << "step " << i;
    EXPECT_EQ(search.cycleOnce(), 2);
    EXPECT_EQ(search.getStatus(), ov::PATH_FOUND);
    EXPECT_EQ(search.getPath().getIndex(), 0);
    EXPECT_EQ(text(search.getPath()), c.path);
    EXPECT_EQ(search.cycleOnce(), 2);  // An arrived search stays arrived.
  }
}

// From (0,0) to (2,1) two ways cost 1 + sqrt 2. (1,0) and (1,1) tie on f and
// (1,0), found first, is expanded first; expanding (1,1) then reaches (2,1) at
// the cost it already has, and the equal cost takes the new way.
TEST_F(PathFindTest, TiesGoToTheEarliestDiscoveredAndEqualCostsTakeTheNewWay) {
  ov::PathFind search(seeker(0, 0), ov::Vector(0, 0), ov::Vector(2, 1));
  std::vector<ov::Vector> expanded;
  int status = 1;
  while (status == 1) {
    status = search.cycleOnce();
    expanded.push_back(search.getLastCell());
  }
  EXPECT_EQ(status, 2);
  EXPECT_EQ(text(expanded), "(0,0) (1,0) (1,1) (2,1)");
  EXPECT_EQ(text(search.getPath()), "(0,0) (1,1) (2,1)");
}

TEST_F(PathFindTest, OnlyHardObjectsBlockAndAWallHoldingTheEndIsEnterable) {
  block(3, 2, 1, 5);             // HARD column x = 3, y 2..6, with a gap below.
  block(5, 0, 1, 10, ov::SOFT);  // Never block.
  block(6, 0, 1, 10, ov::SPECTRAL);
  ov::PathFind around(seeker(1, 4), ov::Vector(1, 4), ov::Vector(8, 4));
  ASSERT_EQ(runSearch(around), 2);  // Through the SOFT and SPECTRAL columns.
  std::vector<ov::Vector> nodes = around.getPath().getNodes();
  EXPECT_EQ(nodes.size(), 9u) << text(nodes);  // Around one end of the HARD column.
  for (const ov::Vector &v : nodes)
    EXPECT_FALSE(v.getX() == 3 && v.getY() >= 2 && v.getY() <= 6) << text(nodes);

  // The end inside the wall: every cell of that wall is open to this search.
  ov::PathFind into(seeker(1, 4), ov::Vector(1, 4), ov::Vector(3, 5));
  ASSERT_EQ(runSearch(into), 2);
  EXPECT_EQ(text(into.getPath()), "(1,4) (2,5) (3,5)");
}

// Only the first HARD object a cell meets decides. A sliver that meets the end
// cell without holding the end position blocks it when it comes first.
TEST_F(PathFindTest, TheFirstHardObjectMetDecides) {
  for (bool sliver_first : {false, true}) {
    SCOPED_TRACE(sliver_first ? "sliver first" : "wall first");
    ov::Object *p_sliver = nullptr, *p_wall = nullptr;
    if (sliver_first)
      p_sliver = block(6.7f, 3, 0.2f, 1);
    p_wall = block(5, 3, 3, 1);  // Holds the end, (6, 3).
    if (!sliver_first)
      p_sliver = block(6.7f, 3, 0.2f, 1);
    ov::PathFind search(seeker(1, 3), ov::Vector(1, 3), ov::Vector(6, 3));
    int status = runSearch(search);
    if (sliver_first) {
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(search.getPath().getNodes().empty());
    } else {
      EXPECT_EQ(status, 2);
      EXPECT_EQ(text(search.getPath()), "(1,3) (2,3) (3,3) (4,3) (5,3) (6,3)");
    }
    delete p_sliver;
    delete p_wall;
  }
}

TEST_F(PathFindTest, DiagonalStepsNeedOneFreeSide) {
  struct Case {
    bool right_blocked, below_blocked;
    bool direct;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.right_blocked) + std::to_string(c.below_blocked));
    ov::ObjectList walls;
    if (c.right_blocked)
      walls.insert(block(2, 1));
    if (c.below_blocked)
      walls.insert(block(1, 2));
    ov::PathFind search(seeker(1, 1), ov::Vector(1, 1), ov::Vector(2, 2));
    ASSERT_EQ(runSearch(search), 2);
    std::string path = text(search.getPath());
    if (c.direct)
      EXPECT_EQ(path, "(1,1) (2,2)");
    else
      EXPECT_EQ(path.find("(1,1) (2,2)"), std::string::npos) << path;
    for (ov::ObjectListIterator li(&walls); !li.isDone(); li.next())
      delete li.currentObject();
  }
}

TEST_F(PathFindTest, WalledOffEndRunsTheOpenListDry) {
  setWorld(6, 6);
  for (int y = 3; y <= 5; y++)
    for (int x = 3; x <= 5; x++)
      if (x != 4 || y != 4)
        block((float)x, (float)y);
  ov::PathFind search(seeker(0, 0), ov::Vector(0, 0), ov::Vector(4, 4));
  int steps = 0;
  EXPECT_EQ(runSearch(search, &steps), 0);
  EXPECT_EQ(search.getStatus(), ov::NO_PATH);
  EXPECT_EQ(steps, 36 - 9);  // Every reachable cell is expanded once.
  EXPECT_TRUE(search.getPath().getNodes().empty());
  EXPECT_EQ(search.cycleOnce(), 0);
}

// The start is the first free cell of: rounded, truncated, x rounded, y rounded.
TEST_F(PathFindTest, StartsFromTheFirstFreeCellAroundTheStartPosition) {
  struct Case {
    int blocked;  // How many candidates, in order, are walled.
    std::string start;
  } cases[] = {{0, "(3,3)"}, {1, "(2,2)"}, {2, "(3,2)"}, {3, "(2,3)"}, {4, "(3,3)"}};
  const ov::Vector candidates[4] = {{3, 3}, {2, 2}, {3, 2}, {2, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.blocked);
    const char *warning = "PathFind::PathFind(): Warning! Can't get to start node.";
    int warnings = log.count(warning);
    ov::ObjectList walls;
    for (int i = 0; i < c.blocked; i++)
      walls.insert(block(candidates[i].getX(), candidates[i].getY()));
    ov::PathFind search(seeker(0, 0), ov::Vector(2.5f, 2.5f), ov::Vector(8, 8));
    ASSERT_EQ(runSearch(search), 2);
    EXPECT_EQ(search.getPath().getNodes().front().toString(), c.start);
    EXPECT_EQ(log.count(warning) - warnings, c.blocked == 4 ? 1 : 0);
    for (ov::ObjectListIterator li(&walls); !li.isDone(); li.next())
      delete li.currentObject();
  }
}

TEST_F(PathFindTest, ArrivesWhereTheBoxesMeetWithATarget) {
  ov::Object *p_target = block(8, 1);
  p_target->setBox(ov::Box(ov::Vector(-1.5f, -1.5f), 2.99f, 2.99f));  // 6.5 to 9.49 across.
  ov::Object *p_o = seeker(1, 1);
  ov::PathFind search(p_o, p_o->getPosition(), p_target->getPosition());
  search.setTarget(p_target);
  EXPECT_EQ(search.getTarget(), p_target);
  ASSERT_EQ(runSearch(search), 2);
  EXPECT_EQ(text(search.getPath()), "(1,1) (2,1) (3,1) (4,1) (5,1) (6,1) (7,1)");
}

TEST_F(PathFindTest, SearchesThatCannotRunLogAndReportNoPath) {
  struct Case {
    ov::Vector boundary, from, to;
    std::vector<std::string> messages;
  } cases[] = {
      {{10, 10},
       {1, 1},
       {12.5f, 3},
       {"PathFind::PathFind(): Error! Both start (1.00, 1.00) and end (12.50, 3.00) must be within "
        "world boundary (10, 10)."}},
      // The end position rounds to cell 10, outside columns 0..9.
      {{10, 10}, {1, 1}, {9.6f, 3}, {"must be within world boundary (10, 10)."}},
      {{100000, 100000},
       {1, 1},
       {2, 2},
       {"PathFind::PathFind(): allocated [y, x]: 100000, 100000",
        "PathFind::PathFind(): Error!  Unable to allocate pathfinding for 100000 rows."}},
  };
  const char *no_graph = "PathFind::cycleOnce(): node graph not allocated.  Cannot find path.";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.messages.back());
    setWorld(c.boundary.getX(), c.boundary.getY());
    std::vector<int> before;
    for (const std::string &message : c.messages)
      before.push_back(log.count(message));
    ov::PathFind search(seeker(1, 1), c.from, c.to);
    for (std::size_t i = 0; i < c.messages.size(); i++)
      EXPECT_EQ(log.count(c.messages[i]), before[i] + 1) << c.messages[i];
    int failures = log.count(no_graph);
    EXPECT_EQ(search.getStatus(), ov::NO_PATH);  // Before any step, and without logging.
    EXPECT_EQ(log.count(no_graph), failures);
    EXPECT_EQ(search.cycleOnce(), 0);
    EXPECT_EQ(log.count(no_graph), failures + 1);
    EXPECT_TRUE(search.getPath().getNodes().empty());
  }

  ov::PathFind orphan(nullptr, ov::Vector(1, 1), ov::Vector(2, 2));
  EXPECT_TRUE(log.contains("PathFind()::PathFind(): Fatal error! Object pointer is NULL."));
  EXPECT_EQ(orphan.getObject(), nullptr);
  EXPECT_EQ(orphan.cycleOnce(), 0);
}

// A boundary that grows after the grid was made must not lead the search off it.
TEST_F(PathFindTest, StaysOnItsGridWhenTheBoundaryGrows) {
  setWorld(5, 1);
  ov::PathFind search(seeker(0, 0), ov::Vector(0, 0), ov::Vector(4, 0));
  setWorld(5, 5);
  ASSERT_EQ(runSearch(search), 2);
  EXPECT_EQ(text(search.getPath()), "(0,0) (1,0) (2,0) (3,0) (4,0)");
}

// Stepping a search one call at a time must not look at a still world again
// at every step; a change to the world makes it look once more.
TEST_F(PathFindTest, SteppedSearchLooksAtAStillWorldOnce) {
  setWorld(60, 40);
  for (int y = 0; y < 35; y++)
    block(30, (float)y);  // A wall with a gap at the bottom.
  ov::Object *p_seeker = seeker(2, 2);
  ov::PathFind search(p_seeker, ov::Vector(2, 2), ov::Vector(55, 2));
  int steps = 0;
  for (int status = 1; status == 1 && steps < 200; steps++)
    status = search.cycleOnce();
  ASSERT_EQ(steps, 200);
  EXPECT_EQ(search.getWorldRefreshes(), 1);
  block(40, 38);  // Somewhere, but the world has changed.
  int status = 1;
  while (status == 1)
    status = search.cycleOnce();
  EXPECT_EQ(status, 2);
  EXPECT_EQ(search.getWorldRefreshes(), 2);
}

TEST(PathTest, IndexStaysWithinTheNodes) {
  ov::Path path;
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(path.currentNode(), ov::Vector(0, 0));
  path.setNodes({ov::Vector(1, 1), ov::Vector(2, 2), ov::Vector(3, 3)});
  EXPECT_EQ(path.setIndex(5), -1);
  EXPECT_EQ(path.setIndex(-1), -1);
  EXPECT_EQ(path.getIndex(), 0);
  EXPECT_EQ(path.previousNode(), ov::Vector(0, 0));
  EXPECT_EQ(path.setIndex(2), 0);
  EXPECT_EQ(path.previousNode(), ov::Vector(2, 2));
  EXPECT_FALSE(path.isDone());
  path.next().next();
  EXPECT_EQ(path.getIndex(), 3);
  EXPECT_TRUE(path.isDone());
  EXPECT_EQ(path.currentNode(), ov::Vector(0, 0));
  EXPECT_EQ(path.lastNode(), ov::Vector(3, 3));
}

// Drawn in a real window of 10 x 20 pixel cells on blue: the cells that hold a
// yellow pixel are the nodes drawn.
TEST(PathDrawTest, MarksTheNodesStillAhead) {
  ovtest::LogCapture log;
  ovtest::setConfig(
      "headless:false,window_horizontal_pixels:800,window_vertical_pixels:480,"
      "window_horizontal_chars:80,window_vertical_chars:24,window_background_color:blue,");
  ov::DisplayManager &display = ov::DisplayManager::getInstance();
  ASSERT_EQ(display.startUp(), 0);
  display.swapBuffers();

  ov::Path path;
  path.setNodes({ov::Vector(2, 3), ov::Vector(5, 3), ov::Vector(7, 4)});
  path.setIndex(1);
  EXPECT_EQ(path.draw(ov::YELLOW), 0);

  sf::Image image = ovtest::grabWindow();
  std::vector<ov::Vector> yellow_cells;
  for (int cy = 0; cy < 24; cy++)
    for (int cx = 0; cx < 80; cx++) {
      bool yellow = false;
      for (unsigned int py = (unsigned int)cy * 20; py < (unsigned int)cy * 20 + 20 && !yellow;
           py++)
        for (unsigned int px = (unsigned int)cx * 10; px < (unsigned int)cx * 10 + 10 && !yellow;
             px++)
          yellow = image.getPixel(px, py) == ov::colorToSFML(ov::YELLOW);
      if (yellow)
        yellow_cells.push_back(ov::Vector((float)cx, (float)cy));
    }
  EXPECT_EQ(text(yellow_cells), "(5,3) (7,4)");
  display.shutDown();

  // Without a window every character fails, and so does the sum.
  EXPECT_EQ(path.draw(ov::YELLOW), -2);
}

// ---------------------------------------------------------------------------
// The algorithm exactly as written, with plain lists: the open list scanned for
// the first smallest f, the closed list scanned for membership, the world
// asked about every cell. The search must expand the same cells in the same
// order and return the same statuses and paths.

struct Cell {
  int x, y;
  bool operator==(const Cell &o) const { return x == o.x && y == o.y; }
};

class ReferenceSearch {
 public:
  ReferenceSearch(ov::Object *p_o, ov::Vector s, ov::Vector e) : p_object(p_o) {
    end = {(int)((double)e.getX() + 0.5), (int)((double)e.getY() + 0.5)};
    Cell candidates[4] = {{(int)((double)s.getX() + 0.5), (int)((double)s.getY() + 0.5)},
                          {(int)s.getX(), (int)s.getY()},
                          {(int)((double)s.getX() + 0.5), (int)s.getY()},
                          {(int)s.getX(), (int)((double)s.getY() + 0.5)}};
    start = candidates[0];
    for (const Cell &c : candidates)
      if (!blocked(c)) {
        start = c;
        break;
      }
    ov::Box boundary = ov::WorldManager::getInstance().getBoundary();
    int columns = (int)boundary.getHorizontal(), rows = (int)boundary.getVertical();
    if (!ov::boxContainsPosition(boundary, s) || !ov::boxContainsPosition(boundary, e) ||
        !inside(start, columns, rows) || !inside(end, columns, rows))
      return;
    grid.assign(rows, std::vector<Node>(columns));
    for (int y = 0; y < rows; y++)
      for (int x = 0; x < columns; x++)
        grid[y][x] = {std::numeric_limits<float>::infinity(), distance({x, y}, end), {0, 0}};
    node(start).g = 0;
    open.push_back(start);
  }

  void setTarget(ov::Object *p_t) { p_target = p_t; }

  int cycleOnce() {
    if (grid.empty())
      return 0;
    Cell current = start;
    if (!open.empty()) {
      current = open[0];
      for (const Cell &c : open)
        if (node(c).f < node(current).f)
          current = c;
    }
    for (std::size_t i = 0; i < open.size(); i++)
      if (open[i] == current) {
        open.erase(open.begin() + i);
        break;
      }
    closed.push_back(current);
    last = current;
    if (current == end)
      found = true;
    if (p_target && ov::boxIntersectsBox(ov::getWorldBox(p_object, position(current)),
                                         ov::getWorldBox(p_target, position(end)))) {
      found = true;
      end = current;
    }
    if (found)
      return 2;
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        if (dx == 0 && dy == 0)
          continue;
        Cell n = {current.x + dx, current.y + dy};
        ov::Box boundary = ov::WorldManager::getInstance().getBoundary();
        if (!inside(n, (int)boundary.getHorizontal(), (int)boundary.getVertical()))
          continue;
        if (contains(closed, n) || blocked(n))
          continue;
        if (dx != 0 && dy != 0 && blocked({current.x + dx, current.y}) &&
            blocked({current.x, current.y + dy}))
          continue;
        float tentative = node(current).g + distance(current, n);
        if (!contains(open, n))
          open.push_back(n);
        else if (tentative > node(n).g)
          continue;
        node(n).parent = current;
        node(n).g = tentative;
        node(n).f = tentative + distance(n, end);
      }
    return open.empty() ? 0 : 1;
  }

  std::vector<ov::Vector> path() const {
    std::vector<ov::Vector> nodes;
    if (!found)
      return nodes;
    for (Cell c = end; !(c == start); c = grid[c.y][c.x].parent)
      nodes.insert(nodes.begin(), position(c));
    nodes.insert(nodes.begin(), position(start));
    return nodes;
  }

  Cell last{0, 0};

 private:
  struct Node {
    float g, f;
    Cell parent;
  };
  static float distance(Cell a, Cell b) {
    int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
    return (float)std::sqrt((double)(dx * dx + dy * dy));
  }
  static bool inside(Cell c, int columns, int rows) {
    return c.x >= 0 && c.x < columns && c.y >= 0 && c.y < rows;
  }
  static bool contains(const std::vector<Cell> &list, Cell c) {
    for (const Cell &item : list)
      if (item == c)
        return true;
    return false;
  }
  static ov::Vector position(Cell c) { return ov::Vector((float)c.x, (float)c.y); }
  Node &node(Cell c) { return grid[c.y][c.x]; }
  bool blocked(Cell c) const {
    ov::ObjectList hits = ov::WorldManager::getInstance().getCollisions(p_object, position(c));
    for (ov::ObjectListIterator li(&hits); !li.isDone(); li.next())
      if (li.currentObject()->getSolidness() == ov::HARD)
        return !ov::boxContainsPosition(ov::getWorldBox(li.currentObject()), position(end));
    return false;
  }

  ov::Object *p_object;
  ov::Object *p_target = nullptr;
  Cell start{0, 0}, end{0, 0};
  std::vector<std::vector<Node>> grid;
  std::vector<Cell> open, closed;
  bool found = false;
};

// Keeps what the path manager tells it and takes its search out of the sweep.
class Seeker : public ov::Object {
 public:
  int eventHandler(const ov::Event *p_event) override {
    auto p_path_event = dynamic_cast<const ov::EventPath *>(p_event);
    if (!p_path_event)
      return 0;
    status = p_path_event->getStatus();
    path = p_path_event->getPath();
    ov::PathManager::getInstance().removePathFind(p_search);
    return 1;
  }
  ov::PathFind *p_search = nullptr;
  int status = -1;
  ov::Path path;
};

// A random world: mostly one-cell HARD walls, some long or odd ones, SOFT and
// SPECTRAL clutter, now and then an object without limits.
struct RandomWorld {
  std::vector<ov::Object *> objects;
  Seeker *p_seeker = nullptr;
  ov::Object *p_target = nullptr;
  ov::Vector from, to;

  RandomWorld(std::mt19937 &rng, int columns, int rows) {
    auto real = [&](float lo, float hi) {
      return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    auto cell = [&](int n) { return (float)std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
    setWorld((float)columns, (float)rows);
    bool big = columns * rows > 1000;
    // Odd objects: with negative extents, endless to the right and down, or
    // spanning most of a big world. Made before or after the walls, so that
    // they are the first HARD object met or not.
    auto addOdd = [&]() {
      if (chance(0.05)) {
        objects.push_back(block(cell(columns), cell(rows)));
        objects.back()->setBox(ov::Box(ov::Vector(0.4f, 0.4f), -0.9f, -0.9f));
      }
      if (chance(big ? 0.3 : 0.05)) {
        objects.push_back(block(cell(columns / 3 + 1), cell(rows / 3 + 1)));
        float inf = std::numeric_limits<float>::infinity();
        objects.back()->setBox(ov::Box(ov::Vector(0, 0), inf, inf));
      }
      if (chance(big ? 0.7 : 0.05))
        objects.push_back(
            block(cell(columns / 8 + 1), cell(rows / 8 + 1), real(60, 120), real(40, 80)));
    };
    bool odd_first = chance(0.5);
    if (odd_first)
      addOdd();
    int walls = columns * rows * 3 / 10;
    for (int i = 0; i < walls; i++) {
      float w = chance(0.2) ? real(1, 6) : 1, h = chance(0.2) ? real(1, 6) : 1;
      ov::Solidness solidness = chance(0.8) ? ov::HARD : chance(0.5) ? ov::SOFT : ov::SPECTRAL;
      float x = chance(0.2) ? real(-1, (float)columns) : cell(columns);
      float y = chance(0.2) ? real(-1, (float)rows) : cell(rows);
      objects.push_back(block(x, y, w, h, solidness));
    }
    if (!odd_first)
      addOdd();
    p_seeker = new Seeker;
    if (chance(0.5))
      p_seeker->setSolidness(ov::SPECTRAL);
    if (chance(0.2))
      p_seeker->setBox(ov::Box(ov::Vector(-1, -1), real(0.5f, 2.5f), real(0.5f, 2.5f)));
    else if (chance(big ? 0.3 : 0.05))
      p_seeker->setBox(ov::Box(ov::Vector(-100, -100), 200, 200));
    from = ov::Vector(real(0, (float)columns - 1), real(0, (float)rows - 1));
    to = ov::Vector(real(0, (float)columns - 1), real(0, (float)rows - 1));
    if (chance(0.2)) {
      p_target = block(to.getX(), to.getY(), real(0.5f, 3), real(0.5f, 3), ov::SPECTRAL);
      to = p_target->getPosition();
    }
  }

  ~RandomWorld() {
    for (ov::Object *p_o : objects)
      delete p_o;
    delete p_seeker;
    delete p_target;
  }

  // Moves a wall or toggles its solidness.
  void disturb(std::mt19937 &rng) {
    if (objects.empty())
      return;
    ov::Object *p_o =
        objects[std::uniform_int_distribution<std::size_t>(0, objects.size() - 1)(rng)];
    if (std::bernoulli_distribution(0.5)(rng))
      p_o->setPosition(p_o->getPosition() + ov::Vector(1, 0));
    else
      p_o->setSolidness(p_o->getSolidness() == ov::HARD ? ov::SOFT : ov::HARD);
  }
};

std::string cellText(const ReferenceSearch &reference) {
  return ov::Vector((float)reference.last.x, (float)reference.last.y).toString();
}

// Worlds of a few cells up to some thousands (big enough that big objects and
// searchers are indexed differently from small ones).
int worldSize(std::mt19937 &rng, int trial, int big) {
  return trial % 25 == 0 ? big : 3 + (int)(rng() % 12);
}

// Stepped one call at a time, while the world changes now and then.
TEST_F(PathFindTest, MatchesThePlainAlgorithmStepByStep) {
  std::mt19937 rng(20240611);
  int arrived = 0, no_path = 0;
  for (int trial = 0; trial < 300; trial++) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int columns = worldSize(rng, trial, 90), rows = worldSize(rng, trial, 50);
    RandomWorld world(rng, columns, rows);
    bool disturbed = trial % 3 == 0;
    ov::PathFind search(world.p_seeker, world.from, world.to);
    ReferenceSearch reference(world.p_seeker, world.from, world.to);
    if (world.p_target) {
      search.setTarget(world.p_target);
      reference.setTarget(world.p_target);
    }
    int status = 1, after_end = 0;
    for (int step = 0; after_end < 3 && step < 100000; step++) {
      status = search.cycleOnce();
      ASSERT_EQ(status, reference.cycleOnce()) << "step " << step;
      ASSERT_EQ(search.getLastCell().toString(), cellText(reference)) << "step " << step;
      ASSERT_EQ(text(search.getPath()), text(reference.path())) << "step " << step;
      if (status != 1)
        after_end++;  // Arrived and exhausted searches go on being stepped.
      if (disturbed && rng() % 8 == 0)
        world.disturb(rng);
    }
    arrived += status == 2;
    no_path += status == 0;
  }
  // The worlds must exercise both endings.
  EXPECT_GT(arrived, 50);
  EXPECT_GT(no_path, 50);
}

// Swept by the path manager, which lets a search keep what it learnt about the
// world from one step to the next.
TEST_F(PathFindTest, MatchesThePlainAlgorithmWhenSweptByThePathManager) {
  std::mt19937 rng(7);
  int arrived = 0;
  for (int trial = 0; trial < 300; trial++) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    int columns = worldSize(rng, trial, 90), rows = worldSize(rng, trial, 50);
    RandomWorld world(rng, columns, rows);
    ov::PathFind search(world.p_seeker, world.from, world.to);
    ReferenceSearch reference(world.p_seeker, world.from, world.to);
    if (world.p_target) {
      search.setTarget(world.p_target);
      reference.setTarget(world.p_target);
    }
    int status = 1;
    while (status == 1)
      status = reference.cycleOnce();
    world.p_seeker->p_search = &search;
    ov::PathManager::getInstance().addPathFind(&search);
    ov::PathManager::getInstance().cycle(1000000);  // Until the search has ended.
    ASSERT_EQ(world.p_seeker->status, status);
    EXPECT_EQ(search.getLastCell().toString(), cellText(reference));
    EXPECT_EQ(text(world.p_seeker->path), text(reference.path()));
    arrived += status == 2;
  }
  EXPECT_GT(arrived, 50);
  EXPECT_LT(arrived, 250);
}

}  // namespace
