#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"

namespace {

// The leak check at exit of a sanitized program, run on tls_block_probe: a
// library's thread-local block on the heap, 16 bytes past a page boundary.
std::string runProbe(const std::string &arguments) {
  return ovtest::commandOutput(std::string("cd '") + ORVANE_BIN_DIR +
                               "' && ./tls_block_probe ./libtls_block_library.so " + arguments +
                               " 2>&1; echo \"status $?\"");
}

}  // namespace

TEST(LeakCheckAtExit, ReachesADynamicThreadLocalBlockAtAPageStartWithoutDying) {
#ifndef ORVANE_SANITIZE_BUILD
  GTEST_SKIP() << "only the sanitizer build checks for leaks at exit";
#endif
  std::string output = runProbe("");
  ASSERT_NE(output.find("block at page+16"), std::string::npos) << output;
  EXPECT_EQ(output.find("LeakSanitizer has encountered a fatal error"), std::string::npos)
      << output;
  // The block that only the thread-local block holds is not a leak.
  EXPECT_EQ(output.find("detected memory leaks"), std::string::npos) << output;
  EXPECT_NE(output.find("status 0"), std::string::npos) << output;
}

TEST(LeakCheckAtExit, StillReportsARealLeak) {
#ifndef ORVANE_SANITIZE_BUILD
  GTEST_SKIP() << "only the sanitizer build checks for leaks at exit";
#endif
  std::string output = runProbe("leak");
  ASSERT_NE(output.find("block at page+16"), std::string::npos) << output;
  EXPECT_NE(output.find("detected memory leaks"), std::string::npos) << output;
  EXPECT_NE(output.find("77 byte(s)"), std::string::npos) << output;
  EXPECT_EQ(output.find("status 0"), std::string::npos) << output;
}
