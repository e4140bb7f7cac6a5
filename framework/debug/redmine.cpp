// Redmine: URLs from the configuration, one blocking request each, answers read into records.
#include "framework/debug/redmine.h"

#include <cstdlib>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/safe_file.h"
#include "engine/net/http_agent.h"

namespace KQ::Redmine {
namespace {

// A configuration file is a handful of fields.
constexpr std::size_t kMaxConfigBytes = 1 << 20;

std::shared_ptr<const RedmineConfig> FromJson(const nlohmann::json& json, const std::string& name) {
  auto config = std::make_shared<RedmineConfig>();
  ConfigFields fields(json, name, engine::FieldPolicy::UseDefault);
  config->Read(fields);
  fields.ReportUnread();
  return config;
}

// Why `host` cannot be the authority of a URL (it would change the URL's meaning), or "".
std::string HostProblem(const std::string& host) {
  if (host.empty()) return "the tracker's host name is empty";
  for (unsigned char c : host)
    if (c <= 0x20 || c == 0x7f || c == '/' || c == '?' || c == '#' || c == '@')
      return "the tracker's host name holds a character a host name cannot have";
  return {};
}

}  // namespace

void RedmineConfig::Read(ConfigFields& fields) {
  protocol_ = fields.String("protocol", protocol_);
  hostName_ = fields.String("hostName", hostName_);
  projectId_ = fields.Int("projectId", projectId_);
}

std::shared_ptr<const RedmineConfig> RedmineConfig::Load() {
  const std::string name(ConfigName);
  auto json = engine::Resources::LoadJson(name);
  if (!json || !json->is_object()) return nullptr;
  const nlohmann::json plain = *json;
  return FromJson(plain, name);
}

engine::Result<std::shared_ptr<const RedmineConfig>> RedmineConfig::LoadFile(const std::filesystem::path& file) {
  auto bytes = engine::ReadRegularFile(file, kMaxConfigBytes);
  if (!bytes) return bytes.GetError();
  const nlohmann::json json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) return engine::Error{file.string() + " is not a JSON object"};
  return FromJson(json, file.string());
}

std::shared_ptr<const RedmineConfig> Redmine::Config() const { return config_ ? config_ : RedmineConfig::Load(); }

engine::Result<std::string> Redmine::Base() const {
  auto config = Config();
  if (!config) return engine::Error{"the tracker configuration " + std::string(ConfigName) + " is missing"};
  if (config->Protocol() != "http" && config->Protocol() != "https")
    return engine::Error{"the tracker's protocol must be http or https"};
  if (std::string problem = HostProblem(config->HostName()); !problem.empty()) return engine::Error{problem};
  return config->Protocol() + "://" + config->HostName();
}

void Redmine::GetTicketList(std::function<void(TicketList)> succeededEvent, ErrorEvent errorEvent) {
  auto base = Base();
  if (!base) {
    if (errorEvent) errorEvent(base.ErrorText());
    return;
  }
  Exec<TicketList>(
      *base + "/issues.json?project_id=" + std::to_string(Config()->ProjectId()) + "&key=" + AccessKey() + "&limit=100",
      std::move(succeededEvent), std::move(errorEvent));
}

void Redmine::GetMemberList(std::function<void(MemberList)> succeededEvent, ErrorEvent errorEvent) {
  auto base = Base();
  if (!base) {
    if (errorEvent) errorEvent(base.ErrorText());
    return;
  }
  Exec<MemberList>(
      *base + "/projects/" + std::to_string(Config()->ProjectId()) + "/memberships.json?key=" + AccessKey(),
      std::move(succeededEvent), std::move(errorEvent));
}

void Redmine::UpdateTicket(const Ticket& ticket, std::function<void()> succeededEvent, ErrorEvent errorEvent) {
  auto base = Base();
  if (!base) {
    if (errorEvent) errorEvent(base.ErrorText());
    return;
  }
  const std::string body = ToJsonText(RequestUpdateTicket(ticket));
  Exec<Response>(
      *base + "/issues/" + std::to_string(ticket.id) + ".json?key=" + AccessKey() + "&limit=100", &body,
      [&succeededEvent](Response) {
        if (succeededEvent) succeededEvent();
      },
      std::move(errorEvent));
}

void Redmine::ExecText(const std::string& url, const std::string* body,
                       const std::function<void(const std::string&)>& onText, const ErrorEvent& errorEvent) {
  engine::HttpRequest request;
  request.url = url;
  request.connectTimeout = connectTimeout_;
  request.totalTimeout = totalTimeout_;
  request.maxResponseBytes = kMaxAnswerBytes;
  request.caFile = caFile_;
  if (const char* key = std::getenv(AccessKeyEnvironmentVariable); key && *key)
    request.headers.push_back({"X-Redmine-API-Key", key});
  if (body) {
    request.method = "PUT";
    request.headers.push_back({"Content-Type", "application/json"});
    request.SetBody(*body);
  }
  std::string failure;
  try {
    const engine::HttpResponse response = engine::SendHttpBlocking(request);
    if (!response.IsSuccess()) {
      failure = response.error;
    } else {
      const std::string text = response.BodyText();
      if (!text.empty()) engine::Log::Info(text);
      onText(text);
      return;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  if (errorEvent) errorEvent(failure);
}

}  // namespace KQ::Redmine
