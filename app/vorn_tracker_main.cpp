// The `vorn-tracker` tool: lists the configured project's issues and members on the issue tracker
// and updates one issue, over the framework's tracker client.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "framework/debug/redmine.h"

namespace {

using KQ::Redmine::Redmine;

// Exit codes: 0 means success, 1 a failure with the config file or the tracker, 2 a command line
// that could not be understood.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: vorn-tracker [--config FILE] [--ca-file FILE] [--json] issues\n"
    "       vorn-tracker [--config FILE] [--ca-file FILE] [--json] members\n"
    "       vorn-tracker [--config FILE] [--ca-file FILE] update ID [--status N] [--done-ratio N]\n"
    "                    [--assign N] [--subject TEXT]\n"
    "\n"
    "--config FILE   the tracker configuration (protocol, hostName, projectId) as JSON; default:\n"
    "                the content's KQ.Redmine.Config asset\n"
    "--ca-file FILE  also trust the CAs of this PEM file (certificates are always verified)\n"
    "--json          print the tracker's records as JSON\n"
    "The API key, if the tracker needs one, comes from $VORN_TRACKER_KEY.\n";

// Takes the whole text or nothing: "12x" parses as 12 but stops before the end, so the result is
// nullopt, as it is for empty text, a leading space or plus sign, and a value that does not fit an
// int. "-3" is accepted, so a caller with a narrower range has to check it.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Returns the exit code so that main can report and leave in one statement. The full usage text
// follows the reason, both on stderr, which keeps stdout for records.
int Usage(const std::string& why) {
  std::fprintf(stderr, "vorn-tracker: %s\n%s", why.c_str(), kUsage);
  return kExitUsage;
}

int Failed(const std::string& why) {
  std::fprintf(stderr, "vorn-tracker: %s\n", why.c_str());
  return kExitFailed;
}

// Serves the assignee column as well as the status, since both fields have this type; an unset one
// shows as "-" so the tab-separated columns stay in place.
std::string StatusName(const std::optional<KQ::Redmine::Status>& s) { return s ? s->name : "-"; }

}  // namespace

int main(int argc, char** argv) {
  // The client writes each answer to the engine log; the tool's output is its own.
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string configFile, caFile, command;
  bool json = false;
  std::optional<int> id, status, doneRatio, assign;
  std::optional<std::string> subject;
  for (size_t i = 0; i < args.size(); ++i) {
    // Stays bound to the option's own text after value() moves i on, because args is not resized
    // in the loop. The messages and the --config test below rely on that.
    const std::string& a = args[i];
    // Takes the next argument and advances i, so the loop does not read it again as an option or a
    // command. It is taken whatever it looks like: "--subject --json" sets the subject to
    // "--json".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    // A missing value and a malformed one both leave the target empty and give false, so one
    // message covers both.
    auto number = [&](std::optional<int>& into) {
      auto v = value();
      into = v ? Number(*v) : std::nullopt;
      return into.has_value();
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--json") {
      json = true;
    } else if (a == "--config" || a == "--ca-file") {
      auto v = value();
      if (!v) return Usage(a + " needs a file");
      (a == "--config" ? configFile : caFile) = *v;
    } else if (a == "--status") {
      if (!number(status)) return Usage("--status needs a number");
    } else if (a == "--done-ratio") {
      // The order of the tests matters: number() has to succeed before doneRatio may be
      // dereferenced.
      if (!number(doneRatio) || *doneRatio < 0 || *doneRatio > 100) return Usage("--done-ratio needs 0 to 100");
    } else if (a == "--assign") {
      if (!number(assign)) return Usage("--assign needs a user id");
    } else if (a == "--subject") {
      subject = value();
      if (!subject) return Usage("--subject needs a text");
    } else if (a.starts_with("--")) {
      return Usage("unknown option " + a);
    } else if (command.empty()) {
      // The first bare word is the command. It is checked after the loop, so options may stand
      // before or after it.
      command = a;
    } else if (command == "update" && !id) {
      id = Number(a);
      if (!id) return Usage("the issue id must be a number");
    } else {
      return Usage("unexpected argument " + a);
    }
  }
  if (command != "issues" && command != "members" && command != "update") return Usage("say issues, members or update");
  if (command == "update" && !id) return Usage("update needs an issue id");

  Redmine& tracker = Redmine::Instance();
  if (!configFile.empty()) {
    auto config = KQ::Redmine::RedmineConfig::LoadFile(configFile);
    if (!config) return Failed(config.ErrorText());
    tracker.SetConfig(*config);
  }
  if (!caFile.empty()) tracker.SetCaFile(caFile);

  // The callbacks fill these locals by reference and the code reads them straight after each call,
  // so it depends on the client calling back before the call returns.
  std::string error;
  auto onError = [&](const std::string& e) { error = e; };
  if (command == "issues") {
    tracker.GetTicketList(
        [&](KQ::Redmine::TicketList list) {
          if (json) {
            std::printf("%s\n", KQ::Redmine::ToJsonText(list).c_str());
            return;
          }
          for (const auto& t : list.issues)
            std::printf("#%d\t%s\t%d%%\t%s\t%s\n", t.id, StatusName(t.status).c_str(), t.done_ratio.value_or(0),
                        StatusName(t.assigned_to).c_str(), t.subject.value_or("").c_str());
        },
        onError);
  } else if (command == "members") {
    tracker.GetMemberList(
        [&](KQ::Redmine::MemberList list) {
          if (json) {
            std::printf("%s\n", KQ::Redmine::ToJsonText(list).c_str());
            return;
          }
          for (const auto& m : list.memberships) {
            std::string roles;
            for (const auto& r : m.roles) roles += (roles.empty() ? "" : ", ") + r.name;
            std::printf("%d\t%s\t%s\n", m.user.id, m.user.name.c_str(), roles.c_str());
          }
        },
        onError);
  } else {
    // The update starts from the issue as the tracker has it, so untouched fields go back unchanged.
    std::optional<KQ::Redmine::Ticket> ticket;
    tracker.GetTicketList(
        [&](KQ::Redmine::TicketList list) {
          // Copies the issue out, because the list belongs to the callback and is gone once it
          // returns.
          for (const auto& t : list.issues)
            if (t.id == *id) ticket = t;
        },
        onError);
    // Tested before the ticket, so a failed request is reported with its own error and not as an
    // issue that was not found.
    if (!error.empty()) return Failed(error);
    if (!ticket) return Failed("issue " + std::to_string(*id) + " is not among the project's first 100 issues");
    // Only options that were given overwrite a field. The new status carries its id with an empty
    // name.
    if (status) ticket->status = KQ::Redmine::Status{*status, ""};
    if (doneRatio) ticket->done_ratio = *doneRatio;
    if (assign) ticket->assigned_to = KQ::Redmine::Status{*assign, ""};
    if (subject) ticket->subject = *subject;
    bool done = false;
    tracker.UpdateTicket(
        *ticket, [&] { done = true; }, onError);
    if (done && error.empty()) std::printf("updated #%d\n", *id);
  }
  if (!error.empty()) return Failed(error);
  return 0;
}
