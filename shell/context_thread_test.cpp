#include "context_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <stdexcept>

namespace shell {
namespace {

const desktop::AssetTable kNoFiles;
const std::vector<std::string_view> kNoHashes;

desktop::ShellContext empty_context(std::string identifier = {}) {
  desktop::ShellContext context{.config = {}, .assets = {kNoFiles, kNoHashes}, .default_window_icon = {},
                                .package_details = {}, .authority = nullptr};
  context.config.identifier = std::move(identifier);
  return context;
}

TEST(ContextThread, CreatesTheContextOnANamedThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  char name[16] = {};
  auto context = create_context_on_thread([&] {
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    pthread_getname_np(pthread_self(), name, sizeof name);
    return empty_context("made on the thread");
  });
  EXPECT_EQ(context.config.identifier, "made on the thread");
  EXPECT_EQ(stack, 8u * 1024 * 1024);
  EXPECT_STREQ(name, "shell-context");
}

TEST(ContextThreadDeathTest, APanicReportsItselfThenOneFixedLineAndExits101) {
  EXPECT_EXIT(create_context_on_thread([]() -> desktop::ShellContext { throw std::runtime_error("boom"); }),
              testing::ExitedWithCode(101),
              "^thread 'shell-context' panicked: boom\nthe generated application context panicked during its creation\n$");
}

TEST(ContextThreadDeathTest, AThreadThatCannotStartExits101WithItsReport) {
  // A stack larger than the address space cannot be reserved, as an 8 MiB one cannot be when
  // memory is short.
  constexpr std::size_t kUnreservable = std::size_t{1} << 50;
  EXPECT_EXIT(create_context_on_thread([] { return empty_context(); }, kUnreservable), testing::ExitedWithCode(101),
              "^unable to create thread with 8MiB stack: Resource temporarily unavailable\n$");
}

}  // namespace
}  // namespace shell
