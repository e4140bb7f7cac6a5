// The `vorn-devserver` program: a development game server speaking the game API's wire format on
// 127.0.0.1, with fault modes for testing clients against a misbehaving server.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <thread>

#include "app/devserver/dev_server.h"

namespace {

// Collects the server's options, checks them, then runs the server on the main thread until a
// signal or a listening failure ends it. The environment's key is read first so that the command
// line can replace it. SIGINT and SIGTERM are blocked before the server exists, and one watcher
// thread waits for them and calls Stop. The steps from blocking to joining the watcher depend on
// their order.
constexpr int kExitUsage = 2;
constexpr const char* kKeyVariable = "VORN_NETWORK_INITIAL_SHARED_KEY";

const char* const kUsage =
    "usage: vorn-devserver [--port N] [--host ADDR] [--db FILE] [--initial-key KEY]\n"
    "                      [--fault MODE | --fault COMMAND=MODE]... [--slow-ms N] [--silence-s N]\n"
    "\n"
    "Serves gate/open, user/entry and user/login. The initial shared key (at least 32 ASCII\n"
    "characters) comes from --initial-key or the environment variable VORN_NETWORK_INITIAL_SHARED_KEY.\n"
    "--port 0 picks a free port. The first line printed is \"listening on HOST:PORT\".\n"
    "Fault modes: none silence unsigned-error uppercase-hash no-result spaced-zero maintenance\n"
    "             broken-key forged-broken-key gzip-encoding slow\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "vorn-devserver: %s\n%s", problem.c_str(), kUsage);
  return kExitUsage;
}

// Accepts text only when all of it is a number within min and max, and leaves out untouched
// otherwise. "12x" fails because end stops at the x, and an empty text because end never moves.
bool ParseInt(const char* text, int min, int max, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < min || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  devserver::ServerOptions options;
  if (const char* key = std::getenv(kKeyVariable)) options.initialKey = key;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // Tested before the check for a value, because help is the one option that takes none.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!hasValue) return Usage("missing value after " + std::string(arg));
    const char* value = argv[++i];
    if (arg == "--port") {
      if (!ParseInt(value, 0, 65535, options.port)) return Usage("--port takes 0 to 65535");
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--db") {
      options.db = value;
    } else if (arg == "--initial-key") {
      options.initialKey = value;
    } else if (arg == "--slow-ms") {
      if (!ParseInt(value, 0, 600000, options.slowMilliseconds)) return Usage("--slow-ms takes 0 to 600000");
    } else if (arg == "--silence-s") {
      if (!ParseInt(value, 0, 3600, options.silenceSeconds)) return Usage("--silence-s takes 0 to 3600");
    } else if (arg == "--fault") {
      const std::string_view text = value;
      const size_t eq = text.find('=');
      // With "user/login=slow" the sign is at index 10, so the mode is "slow" and the command
      // "user/login". A bare "slow" has no sign and is read as the mode as a whole.
      const auto fault = devserver::FaultFromName(eq == std::string_view::npos ? text : text.substr(eq + 1));
      if (!fault) return Usage("unknown fault mode in " + std::string(text));
      if (eq == std::string_view::npos) {
        options.fault = *fault;
      } else {
        const std::string command(text.substr(0, eq));
        if (command != "gate/open" && command != "user/entry" && command != "user/login")
          return Usage("unknown command in " + std::string(text));
        // A repeated command keeps its last mode, and so does the general fault above.
        options.commandFaults[command] = *fault;
      }
    } else {
      return Usage("unknown option " + std::string(arg));
    }
  }
  // Checked after the loop, so the same rule holds for a key from the environment and one from the
  // command line. OpenBody and SealAnswer refuse shorter keys too.
  if (options.initialKey.size() < 32) return Usage("the initial shared key must have at least 32 characters");
  for (const char c : options.initialKey)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
      return Usage("the initial shared key must be printable ASCII without spaces");

  // Signals are taken by one thread that stops the server; the handler threads never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits the mask of the thread that starts it, so this must come before the
  // server and the watcher are made. sigwait also needs its signals blocked, or their default
  // action could end the process.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    devserver::DevServer server(options);
    // With port 0 the real port is known only from this result, which is why the line below prints
    // it and not options.port.
    const int port = server.Bind();
    if (port < 0) {
      std::fprintf(stderr, "vorn-devserver: cannot listen on %s:%d\n", options.host.c_str(), options.port);
      return 1;
    }
    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    // A script that waits for this line through a pipe would otherwise see nothing while the
    // server runs.
    std::fflush(stdout);
    // Holds the server by reference, so the thread has to be joined before the server goes out of
    // scope.
    std::thread watcher([&server, stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.Stop();
    });
    server.Run();
    // Run also ends without a signal when listening fails: wake the watcher with one of its own.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // If a signal had already ended the wait, the extra SIGTERM stays blocked in the watcher and
    // does no harm to the exit code.
    watcher.join();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorn-devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}
