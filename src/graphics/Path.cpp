/*
 * Holds a list of node vectors and a cursor that walks it. next() clamps the cursor at the node
 * count, so isDone() stays true once past the end. The node getters return a default Vector when
 * out of range. draw() marks each node from the cursor onward with a '.' through the
 * DisplayManager singleton and sums the results.
 */
#include <orvane/graphics/Path.h>

#include <orvane/graphics/DisplayManager.h>

namespace ov {

Path::Path() : index(0) {}

Path &Path::next() {
  index++;
  if (isDone())
    index = (int)nodes.size();
  return *this;
}

bool Path::isDone() const { return index >= (int)nodes.size(); }

Vector Path::currentNode() const {
  if (isDone() || index < 0)
    return Vector();
  return nodes[index];
}

Vector Path::previousNode() const {
  if (index <= 0 || index > (int)nodes.size())
    return Vector();
  return nodes[index - 1];
}

Vector Path::lastNode() const { return nodes.empty() ? Vector() : nodes.back(); }

int Path::getIndex() const { return index; }

int Path::setIndex(int new_index) {
  if (new_index < 0 || new_index >= (int)nodes.size())
    return -1;
  index = new_index;
  return 0;
}

std::vector<Vector> Path::getNodes() const { return nodes; }

// The cursor is kept, so a shorter list can leave it past the end, which isDone() then reports.
void Path::setNodes(std::vector<Vector> new_nodes) { nodes = new_nodes; }

int Path::draw(Color color) const {
  DisplayManager &display_manager = DisplayManager::getInstance();
  int result = 0;
  for (int i = index < 0 ? 0 : index; i < (int)nodes.size(); i++)
    result += display_manager.drawChar(nodes[i], '.', color);
  return result;
}

}  // namespace ov
