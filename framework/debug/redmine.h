// A blocking client of the issue tracker's REST API: one project's issues and members, and
// updating an issue.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/singleton_class.h"
#include "framework/debug/redmine_config.h"
#include "framework/debug/redmine_records.h"

namespace KQ::Redmine {

/// Each call blocks its thread until the answer is read, then calls exactly one of its callbacks
/// before returning: succeededEvent with the answer, or errorEvent with a message (a transfer
/// failure, an HTTP error status "HTTP <status>", an answer that is not JSON, a bad configuration,
/// or what a throwing succeededEvent threw). For tools, not for the frame loop.
///
/// The API key: `AccessKey()` is always "" and the URLs carry that empty `key=` value. When the
/// environment variable VORN_TRACKER_KEY is set, its value goes in the tracker's API-key request
/// header instead, never in a URL and never in a log.
class Redmine : public SingletonClass<Redmine> {
 public:
  using ErrorEvent = std::function<void(const std::string&)>;
  static constexpr std::string_view ConfigName = RedmineConfig::ConfigName;
  static constexpr const char* AccessKeyEnvironmentVariable = "VORN_TRACKER_KEY";
  /// Largest answer read, in bytes.
  static constexpr std::size_t kMaxAnswerBytes = 16u << 20;

  /// The configuration: the one set by SetConfig, else the asset, read again on every call.
  std::shared_ptr<const RedmineConfig> Config() const;
  /// Uses `config` instead of the asset (a tool's --config); null goes back to the asset.
  void SetConfig(std::shared_ptr<const RedmineConfig> config) { config_ = std::move(config); }
  /// Always the empty text; there is no storage for a key here.
  static std::string AccessKey() { return {}; }
  /// Ignored.
  static void SetAccessKey(const std::string&) {}

  /// GET {protocol}://{host}/issues.json?project_id={project}&key=&limit=100 (one page).
  void GetTicketList(std::function<void(TicketList)> succeededEvent, ErrorEvent errorEvent);
  /// GET {protocol}://{host}/projects/{project}/memberships.json?key=
  void GetMemberList(std::function<void(MemberList)> succeededEvent, ErrorEvent errorEvent);
  /// PUT {protocol}://{host}/issues/{id}.json?key=&limit=100 with {"issue": ...}.
  void UpdateTicket(const Ticket& ticket, std::function<void()> succeededEvent, ErrorEvent errorEvent);

  /// GET url, the answer read into T (an empty answer is an empty T).
  template <class T>
  void Exec(const std::string& url, std::function<void(T)> succeededEvent, ErrorEvent errorEvent) {
    Exec<T>(url, nullptr, std::move(succeededEvent), std::move(errorEvent));
  }
  /// With a body: PUT of that JSON text; without (null): GET.
  template <class T>
  void Exec(const std::string& url, const std::string* body, std::function<void(T)> succeededEvent,
            ErrorEvent errorEvent) {
    ExecText(
        url, body,
        [&](const std::string& text) {
          T value{};
          if (!text.empty()) FromJsonText(text, value);
          if (succeededEvent) succeededEvent(std::move(value));
        },
        errorEvent);
  }

  /// Time limits of every request: connecting, and the whole request.
  void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    connectTimeout_ = connect;
    totalTimeout_ = total;
  }
  /// A PEM file of CAs to trust besides the system's (a test's or a company's CA); verification
  /// stays on.
  void SetCaFile(std::string file) { caFile_ = std::move(file); }

 private:
  friend class SingletonClass<Redmine>;
  Redmine() = default;
  // Sends, checks the status, logs the answer text and hands it to onText; every failure (and
  // anything onText throws) goes to errorEvent once.
  void ExecText(const std::string& url, const std::string* body, const std::function<void(const std::string&)>& onText,
                const ErrorEvent& errorEvent);
  // "{protocol}://{host}" or why the configuration cannot be used.
  engine::Result<std::string> Base() const;

  std::shared_ptr<const RedmineConfig> config_;
  std::chrono::milliseconds connectTimeout_{10'000};
  std::chrono::milliseconds totalTimeout_{30'000};
  std::string caFile_;
};

}  // namespace KQ::Redmine
