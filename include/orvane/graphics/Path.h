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
  /// An empty path, which is done.
  Path();

  /// Moves to the next node (never past the end) and returns this path.
  Path &next();
  /// True when the index has reached the number of nodes.
  bool isDone() const;
  /// The current node, in cells; (0, 0) when done.
  Vector currentNode() const;
  /// The node before the current one, in cells; (0, 0) at the first node.
  Vector previousNode() const;
  /// The last node, in cells; (0, 0) for an empty path.
  Vector lastNode() const;
  /// The index of the current node, from 0.
  int getIndex() const;
  /// Makes the node at new_index current. 0, or -1 (nothing changes) unless
  /// 0 <= new_index < number of nodes.
  int setIndex(int new_index);
  ///@{
  /// The nodes, in cells (a copy). Setting them keeps the index.
  std::vector<Vector> getNodes() const;
  void setNodes(std::vector<Vector> new_nodes);
  ///@}

  /// Marks the nodes still ahead with "." in the colour. 0 when every mark was drawn,
  /// else minus the number that failed.
  int draw(Color color) const;

 private:
  std::vector<Vector> nodes;
  int index;
};

}  // namespace ov

#endif
