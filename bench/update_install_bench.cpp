// Update path benchmark: download and verify a 200 MB signed installer from a loopback HTTPS
// server with the updater, beside `curl` downloading it and `minisign -V` verifying it.
// Prints the times, the ratio (ours / the pair) and the peak memory of each side.
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <sodium.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "desktop/updater/testing/fixtures.h"
#include "desktop/updater/testing/temp_dir.h"
#include "desktop/updater/testing/test_https_server.h"
#include "desktop/updater/update_client.h"

namespace fs = std::filesystem;
using namespace desktop::updater;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kInstallerBytes = 200u << 20;
constexpr int kRounds = 5;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "update bench: %s\n", what.c_str());
    std::exit(1);
  }
}

// An installer-shaped file of incompressible bytes, written in pieces.
void write_installer(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::vector<unsigned char> piece(1 << 20);
  unsigned char seed[randombytes_SEEDBYTES] = {7};
  for (std::size_t written = 0; written < kInstallerBytes; written += piece.size()) {
    seed[1] = static_cast<unsigned char>(written >> 20);
    seed[2] = static_cast<unsigned char>(written >> 28);
    randombytes_buf_deterministic(piece.data(), piece.size(), seed);
    if (written == 0) piece[0] = 'M', piece[1] = 'Z';
    out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
  }
  check(out.good(), "cannot write the installer");
}

// Runs a command; answers its exit status and peak resident memory in KiB.
std::pair<int, long> run(const std::vector<std::string>& argv) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Serves the installer from a separate process so that its memory is not counted as ours.
struct ServerProcess {
  pid_t pid = -1;
  unsigned short port = 0;
  int stop_fd = -1;

  explicit ServerProcess(const fs::path& installer) {
    int port_pipe[2], stop_pipe[2];
    check(pipe(port_pipe) == 0 && pipe(stop_pipe) == 0, "pipe");
    pid = fork();
    if (pid == 0) {
      close(port_pipe[0]);
      close(stop_pipe[1]);
      std::string body = file_text(installer);
      testing::TestHttpsServer server;
      server.route("/installer.exe", testing::TestResponse{.body = std::move(body), .part_size = 1 << 18});
      unsigned short p = server.port();
      check(write(port_pipe[1], &p, sizeof p) == sizeof p, "port");
      char c;
      while (read(stop_pipe[0], &c, 1) > 0) {
      }
      _exit(0);
    }
    close(port_pipe[1]);
    close(stop_pipe[0]);
    stop_fd = stop_pipe[1];
    check(read(port_pipe[0], &port, sizeof port) == sizeof port, "server did not start");
    close(port_pipe[0]);
  }
  ~ServerProcess() {
    close(stop_fd);
    waitpid(pid, nullptr, 0);
  }
  std::string url() const { return "https://127.0.0.1:" + std::to_string(port) + "/installer.exe"; }
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  check(sodium_init() >= 0, "libsodium");
  testing::TempDir work;
  const fs::path installer = work.path() / "installer.exe";
  const fs::path key = work.path() / "bench.key", pub = work.path() / "bench.pub", sig = work.path() / "installer.exe.minisig";
  write_installer(installer);
  check(run({"minisign", "-G", "-W", "-f", "-p", pub, "-s", key}).first == 0, "minisign -G failed");
  check(run({"minisign", "-S", "-s", key, "-m", installer, "-x", sig, "-t", "update bench"}).first == 0,
        "minisign -S failed");

  ServerProcess server(installer);
  const std::string ca = testing::test_ca_file();

  UpdaterConfig config;
  config.endpoints = {server.url()};
  config.pubkey = testing::base64(file_text(pub));
  config.current_version = "0.2.15";
  config.extra_ca_file = ca;
  config.temp_root = work.path();
  Clock::time_point downloaded;
  config.launch.start = [](const PreparedInstaller&) { return desktop::success(); };
  config.launch.after_start = [] {};
  PendingUpdate update;
  update.version = "0.2.16";
  update.download_url = server.url();
  update.signature = testing::base64(file_text(sig));
  update.config = config;

  std::vector<double> ours, pair, ours_download;
  long pair_curl_kib = 0, pair_minisign_kib = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    desktop::Status installed = install_release(
        update, [](std::uint64_t, std::optional<std::uint64_t>) {}, [&] { downloaded = Clock::now(); });
    ours.push_back(seconds_since(start));
    ours_download.push_back(std::chrono::duration<double>(downloaded - start).count());
    check(installed.ok(), installed.ok() ? "" : installed.error());
    for (auto& entry : fs::directory_iterator(work.path())) {
      if (entry.is_directory()) fs::remove_all(entry.path());
    }

    const fs::path fetched = work.path() / "fetched.exe";
    start = Clock::now();
    auto [curl_status, curl_kib] = run({"curl", "-sS", "--fail", "--http1.1", "--cacert", ca, "-o", fetched, server.url()});
    auto [minisign_status, minisign_kib] = run({"minisign", "-V", "-q", "-p", pub, "-m", fetched, "-x", sig});
    pair.push_back(seconds_since(start));
    check(curl_status == 0 && minisign_status == 0, "curl or minisign failed");
    pair_curl_kib = std::max(pair_curl_kib, curl_kib);
    pair_minisign_kib = std::max(pair_minisign_kib, minisign_kib);
    fs::remove(fetched);
  }

  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  const double ours_s = median(ours), pair_s = median(pair);
  std::printf("update install path, %zu MB signed installer over loopback HTTPS (median of %d)\n",
              kInstallerBytes >> 20, kRounds);
  std::printf("  ours (download + verify + write)  %7.3f s   peak memory %6.1f MB   (download %.3f s)\n", ours_s,
              self.ru_maxrss / 1024.0, median(ours_download));
  std::printf("  curl + minisign -V                %7.3f s   peak memory %6.1f MB (curl) / %.1f MB (minisign)\n",
              pair_s, pair_curl_kib / 1024.0, pair_minisign_kib / 1024.0);
  std::printf("  ratio ours / pair                 %7.3f   (goal: at most 1)\n", ours_s / pair_s);
  return 0;
}
