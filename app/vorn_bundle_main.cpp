// The `vorn-bundle` tool: builds bundles and their manifest from content folders, describes a
// manifest or bundle, and serves a built tree with nginx on this machine.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/bundle_tool/bundle_build.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace {

// Parses the command line and hands the work to the bundle library, or runs nginx as a child
// process over a finished tree. The arguments are sorted into options and positional words first,
// and the chosen command then checks that it has what it needs. Bad usage prints the help and ends
// with 2, failed work prints one line and ends with 1. While serving, this process only waits for
// the child, passes stop signals on to it and removes its working folder afterwards.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: vorn-bundle build CONTENT_DIR OUT_DIR --version V --platform P [--plan bundles.json]\n"
    "       vorn-bundle inspect FILE\n"
    "       vorn-bundle serve OUT_DIR [--port N]\n"
    "\n"
    "build    one bundle per entry of the build plan (CONTENT_DIR/bundles.json unless --plan),\n"
    "         and the manifest, into OUT_DIR/<asset-bundle folder>/V/P/. The same input gives\n"
    "         the same bytes.\n"
    "inspect  prints a manifest or a bundle as JSON.\n"
    "serve    serves OUT_DIR with nginx on 127.0.0.1 (port 8080 unless --port) until stopped.\n"
    "\n"
    "exit codes: 0 done, 1 the work failed, 2 bad usage.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vorn-bundle: %s\n%s", problem.c_str(), kUsage);
  return kExitUsage;
}

int Fail(const std::string& problem) {
  std::fprintf(stderr, "vorn-bundle: %s\n", problem.c_str());
  return kExitFailed;
}

// The nginx process to stop, or 0 when there is none. The signal handler reads it while normal
// code writes it, hence volatile sig_atomic_t.
volatile sig_atomic_t gChild = 0;

// Does no more than kill(), which is allowed inside a signal handler; the clean-up is left to
// Serve once its wait returns. The check for a positive id matters because kill() with 0 would
// signal the whole process group.
void ForwardStop(int) {
  if (gChild > 0) ::kill(gChild, SIGTERM);
}

int Serve(const std::filesystem::path& root, int port) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return Fail(root.string() + " is not a folder");
  std::string prefix = (std::filesystem::temp_directory_path() / "vorn-bundle-serve-XXXXXX").string();
  // mkdtemp replaces the six X characters inside prefix itself, so the paths built from prefix
  // must come after this call.
  if (!::mkdtemp(prefix.data())) return Fail("cannot make a working folder for nginx");
  const std::filesystem::path conf = std::filesystem::path(prefix) / "nginx.conf";
  const std::string text = VornTools::NginxConfig(root, port, prefix);
  if (auto w = engine::WriteFileAtomically(conf, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
      !w) {
    std::filesystem::remove_all(prefix, ec);
    return Fail(w.ErrorText());
  }
  // Zeroed flags leave SA_RESTART off, so a signal interrupts the wait below with EINTR. The exec
  // in the child puts caught signals back to their default action, so nginx does not inherit this
  // handler.
  struct sigaction action {};
  action.sa_handler = ForwardStop;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // nginx opens an error log before it has read its configuration, so the path is also given on
    // the command line.
    const std::string errorLog = prefix + "/error.log";
    ::execlp("nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errorLog.c_str(),
             static_cast<char*>(nullptr));
    // Reached only when exec failed. The child leaves through _exit so that it does not run the
    // parent's exit handlers or fall through into the parent's code; the parent then reports exit
    // code 127.
    std::fprintf(stderr, "vorn-bundle: cannot start nginx\n");
    ::_exit(127);
  }
  if (child < 0) {
    std::filesystem::remove_all(prefix, ec);
    return Fail("cannot start nginx");
  }
  gChild = child;
  std::printf("serving %s at http://127.0.0.1:%d/\n", std::filesystem::absolute(root).c_str(), port);
  // The wait below can last for hours, and a piped stdout would hold the line back until then.
  std::fflush(stdout);
  int status = 0;
  // EINTR only means that a stop signal was forwarded; the loop waits on until nginx has really
  // ended, as its folder is removed next.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The child has been reaped and its id may be reused, so a late signal must not reach it.
  gChild = 0;
  std::filesystem::remove_all(prefix, ec);
  // Only a nonzero exit code counts as failure; an nginx ended by a signal gives 0.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return Fail("nginx stopped with exit code " + std::to_string(WEXITSTATUS(status)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no command");
  const std::string command = argv[1];
  std::vector<std::string> positional;
  std::optional<std::string> version, platform, plan, port;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // Consumes the next argument by moving the loop's own index, whatever that argument looks
    // like. An option given twice keeps its last value.
    auto take = [&](std::optional<std::string>& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    if (arg == "--version") {
      if (!take(version)) return Usage("--version needs a value");
    } else if (arg == "--platform") {
      if (!take(platform)) return Usage("--platform needs a value");
    } else if (arg == "--plan") {
      if (!take(plan)) return Usage("--plan needs a value");
    } else if (arg == "--port") {
      if (!take(port)) return Usage("--port needs a value");
    } else if (arg.rfind("--", 0) == 0) {
      return Usage("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  if (command == "build") {
    if (positional.size() != 2) return Usage("build takes CONTENT_DIR and OUT_DIR");
    if (!version || !platform) return Usage("build needs --version and --platform");
    VornTools::BuildOptions options{positional[0], positional[1], *version, *platform, plan.value_or("")};
    auto built = VornTools::BuildBundles(options);
    if (!built) return Fail(built.ErrorText());
    for (const auto& b : built->bundles)
      std::printf("%s  %s  %lld bytes  %zu entries\n", b.hash.ToString().c_str(), b.name.c_str(),
                  static_cast<long long>(b.size), b.entries);
    std::printf("manifest %s\n", built->manifest.c_str());
    return 0;
  }
  if (command == "inspect") {
    if (positional.size() != 1) return Usage("inspect takes one FILE");
    auto text = VornTools::InspectFile(positional[0]);
    if (!text) return Fail(text.ErrorText());
    std::printf("%s\n", text->c_str());
    return 0;
  }
  if (command == "serve") {
    if (positional.size() != 1) return Usage("serve takes OUT_DIR");
    int n = 8080;
    if (port) {
      char* end = nullptr;
      long v = std::strtol(port->c_str(), &end, 10);
      // An empty value leaves end on the terminator just as a good number does, so it is checked
      // apart. "80x" stops at the x, and a number too big for long is clamped to a limit outside
      // the range.
      if (port->empty() || *end || v < 1 || v > 65535) return Usage("--port takes 1..65535");
      n = static_cast<int>(v);
    }
    return Serve(positional[0], n);
  }
  return Usage("unknown command " + command);
}
