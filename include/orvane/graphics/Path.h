#ifndef OV_PATH_H
#define OV_PATH_H

#include <vector>

#include <orvane/geometry/Vector.h>
#include <orvane/graphics/Color.h>

namespace ov {

/// Positions to pass through, in order, with the index of the current one.
/// The path is done when the index reaches the number of nodes.
class Path {
 public:
  Path();

  Path &next();
  bool isDone() const;
  Vector currentNode() const;   ///< (0, 0) when done.
  Vector previousNode() const;  ///< (0, 0) at the first node.
  Vector lastNode() const;      ///< The path must not be empty.
  int getIndex() const;
  int setIndex(int new_index);  ///< -1 unless 0 <= new_index < number of nodes.
  std::vector<Vector> getNodes() const;
  void setNodes(std::vector<Vector> new_nodes);  ///< Keeps the index.

  /// Marks the nodes still ahead with "." in the colour; the sum of the draw results.
  int draw(Color color) const;

 private:
  std::vector<Vector> nodes;
  int index;
};

}  // namespace ov

#endif
