#ifndef OV_CORE_UTILITY_FORWARD_H
#define OV_CORE_UTILITY_FORWARD_H

// The old place of this header, kept for games that include it.

#include <orvane/core/text.h>

#endif
