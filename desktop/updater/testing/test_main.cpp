// The updater's tests run on a thread that ends before the process does. GLib and libsoup keep data
// per thread, which they free when the thread ends and which only that thread's own storage points
// to. The leak checker of the sanitized runs cannot read that storage (see
// scripts/lsan-suppressions.txt); with the tests off the main thread, that data is gone before it
// looks, and what it finds left is a real leak.
#include <gtest/gtest.h>

#include <thread>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int failed = 0;
  std::thread([&failed] { failed = RUN_ALL_TESTS(); }).join();
  return failed;
}
