#ifndef OV_CORE_VERSION_H
#define OV_CORE_VERSION_H

namespace ov {

/// The engine's version, written in the log's banner and in every recording.
const float ORVANE_VERSION = 4.15f;

}  // namespace ov

#endif
