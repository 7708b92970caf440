#ifndef OV_SEARCH_STATUS_H
#define OV_SEARCH_STATUS_H

namespace ov {

/// How a path search stands: what PathFind::cycleOnce() answers and what an EventPath
/// carries. The values are those of the plain integers these calls have always used,
/// and the enumeration converts to int, so code comparing with 0, 1 and 2 keeps working.
enum SearchStatus : int {
  NO_PATH = 0,     ///< No path exists, or the search cannot run (no grid).
  SEARCHING = 1,   ///< Still searching: step it again.
  PATH_FOUND = 2,  ///< Arrived: the path is ready (PathFind::getPath()).
};

}  // namespace ov

#endif
