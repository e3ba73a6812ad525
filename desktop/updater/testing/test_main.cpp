// The main function of the updater's tests. They run on a thread that ends before the process
// does: GLib and libsoup keep data per thread, which they free when the thread ends and which only
// that thread's own storage points to. The leak checker of the sanitized runs does not read that
// storage (scripts/lsan-suppressions.txt says why); with the tests off the main thread, that data is
// gone before it looks.
#include <glib.h>
#include <gtest/gtest.h>

#include <thread>

// The sanitized runs' settings for these tests (a build without sanitizers never calls these):
// every allocation unwound fully, since GLib and libsoup keep no frame pointers and a leak's report
// has to reach our frames; no thread-local storage scanned; the suppressions of what remains.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_options() { return "use_tls=0:suppressions=" LSAN_SUPPRESSIONS_FILE; }

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  int failed = 0;
  std::thread([&failed] { failed = RUN_ALL_TESTS(); }).join();
#ifdef __SANITIZE_ADDRESS__
  // For the leak checker: GLib's worker threads (GTask's, on which the TLS handshakes run) outlive the
  // tests, idle for half a second before they leave their pool and then kept as unused threads, with
  // their per-thread data. None is kept now, and the idle ones are given the time to end.
  g_thread_pool_set_max_unused_threads(0);
  g_thread_pool_stop_unused_threads();
  g_usleep(G_USEC_PER_SEC);
#endif
  return failed;
}
