#pragma once

#include <string>

namespace ov {

/// The font file to load for the configured name: an absolute name as it is;
/// any other name from the working directory, else from beside the program,
/// else from the directory the engine was installed to share its font in;
/// failing all three, the system's DejaVu Sans Mono Bold. When none of these
/// exists, the name as configured, so that loading it fails and says so.
std::string findFontFile(const std::string &name);

/// The directory the running program's executable lies in, without a
/// trailing slash; empty when the system does not say.
std::string executableDirectory();

}  // namespace ov
