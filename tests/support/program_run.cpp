#include "tests/support/program_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {
namespace {

// One shell word whatever the text holds: single quotes, with each quote closed, escaped, reopened.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, bool withErrors) {
  std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += withErrors ? " 2>&1" : " 2>/dev/null";
  ProgramRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
