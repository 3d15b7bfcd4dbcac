#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A suite named *Child runs only in the process its parent test starts for it (under its
  // own X server), which names it with --gtest_filter; everywhere else, CTest's list
  // included, it is left out rather than shown as skipped.
  if (GTEST_FLAG_GET(filter) == "*") GTEST_FLAG_SET(filter, "-*Child.*");
  return RUN_ALL_TESTS();
}
