// The tracker's records from and to JSON: lenient reading, nulls kept on the way back.
#include "framework/debug/redmine_records.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace KQ::Redmine {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

const Json& Field(const Json& o, const char* key) {
  static const Json kNull;
  if (!o.is_object()) return kNull;
  auto it = o.find(key);
  return it == o.end() ? kNull : *it;
}

std::optional<int> OptInt(const Json& o, const char* key) {
  const Json& m = Field(o, key);
  if (m.is_number_integer()) {
    const auto v = m.get<long long>();
    if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
  }
  if (m.is_number_float() && std::isfinite(m.get<double>()) && std::abs(m.get<double>()) < 2e9)
    return static_cast<int>(m.get<double>());
  return std::nullopt;
}
int Int(const Json& o, const char* key) { return OptInt(o, key).value_or(0); }

std::optional<std::string> OptString(const Json& o, const char* key) {
  const Json& m = Field(o, key);
  if (m.is_string()) return m.get<std::string>();
  return std::nullopt;
}
std::string String(const Json& o, const char* key) { return OptString(o, key).value_or(""); }

std::optional<float> OptFloat(const Json& o, const char* key) {
  const Json& m = Field(o, key);
  if (m.is_number() && std::isfinite(m.get<double>())) return static_cast<float>(m.get<double>());
  return std::nullopt;
}

std::optional<Status> OptStatus(const Json& o, const char* key) {
  const Json& m = Field(o, key);
  if (!m.is_object()) return std::nullopt;
  return Status{Int(m, "id"), String(m, "name")};
}
Status StatusOf(const Json& o, const char* key) { return OptStatus(o, key).value_or(Status{}); }

std::vector<Status> StatusList(const Json& o, const char* key) {
  std::vector<Status> out;
  const Json& m = Field(o, key);
  if (m.is_array())
    for (const Json& e : m)
      if (e.is_object()) out.push_back({Int(e, "id"), String(e, "name")});
  return out;
}

std::string ValueText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();  // arrays (multiple values) and numbers keep their JSON text
}

Ticket TicketOf(const Json& j) {
  Ticket t;
  t.id = Int(j, "id");
  t.project = OptStatus(j, "project");
  t.tracker = OptStatus(j, "tracker");
  t.status = OptStatus(j, "status");
  t.priority = OptStatus(j, "priority");
  t.author = StatusOf(j, "author");
  t.assigned_to = OptStatus(j, "assigned_to");
  t.fixed_version = StatusOf(j, "fixed_version");
  t.subject = OptString(j, "subject");
  t.description = OptString(j, "description");
  t.start_date = OptString(j, "start_date");
  t.due_date = OptString(j, "due_date");
  t.done_ratio = OptInt(j, "done_ratio");
  t.estimated_hours = OptFloat(j, "estimated_hours");
  const Json& fields = Field(j, "custom_fields");
  if (fields.is_array())
    for (const Json& f : fields)
      if (f.is_object()) t.custom_fields.push_back({Int(f, "id"), String(f, "name"), ValueText(Field(f, "value"))});
  t.created_on = String(j, "created_on");
  t.updated_on = String(j, "updated_on");
  return t;
}

Json ParseObject(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) throw std::runtime_error("the tracker's answer is not JSON");
  if (!j.is_object()) throw std::runtime_error("the tracker's answer is not a JSON object");
  return j;
}

template <class T>
Ordered OrNull(const std::optional<T>& v) {
  return v ? Ordered(*v) : Ordered(nullptr);
}

Ordered StatusJson(const Status& s) { return Ordered{{"id", s.id}, {"name", s.name}}; }
Ordered StatusJson(const std::optional<Status>& s) { return s ? StatusJson(*s) : Ordered(nullptr); }

}  // namespace

UpdateTicket::UpdateTicket(const Ticket& t) {
  auto id = [](const std::optional<Status>& s) { return s ? std::optional<int>(s->id) : std::nullopt; };
  project_id = id(t.project);
  tracker_id = id(t.tracker);
  status_id = id(t.status);
  priority_id = id(t.priority);
  assigned_to_id = id(t.assigned_to);
  subject = t.subject;
  description = t.description;
  start_date = t.start_date;
  due_date = t.due_date;
  done_ratio = t.done_ratio;
  estimated_hours = t.estimated_hours;
}

std::string ToJsonText(const RequestUpdateTicket& request) {
  const UpdateTicket& u = request.issue;
  Ordered issue = Ordered::object();
  issue["project_id"] = OrNull(u.project_id);
  issue["tracker_id"] = OrNull(u.tracker_id);
  issue["status_id"] = OrNull(u.status_id);
  issue["priority_id"] = OrNull(u.priority_id);
  issue["assigned_to_id"] = OrNull(u.assigned_to_id);
  issue["subject"] = OrNull(u.subject);
  issue["description"] = OrNull(u.description);
  issue["start_date"] = OrNull(u.start_date);
  issue["due_date"] = OrNull(u.due_date);
  issue["done_ratio"] = OrNull(u.done_ratio);
  issue["estimated_hours"] = OrNull(u.estimated_hours);
  return Ordered{{"issue", issue}}.dump(-1, ' ', false, Ordered::error_handler_t::replace);
}

void FromJsonText(const std::string& text, TicketList& out) {
  const Json j = ParseObject(text);
  out = {};
  const Json& issues = Field(j, "issues");
  if (issues.is_array())
    for (const Json& i : issues)
      if (i.is_object()) out.issues.push_back(TicketOf(i));
  out.total_count = Int(j, "total_count");
  out.offset = Int(j, "offset");
  out.limit = Int(j, "limit");
}

void FromJsonText(const std::string& text, MemberList& out) {
  const Json j = ParseObject(text);
  out = {};
  const Json& list = Field(j, "memberships");
  if (list.is_array())
    for (const Json& m : list)
      if (m.is_object())
        out.memberships.push_back({Int(m, "id"), StatusOf(m, "project"), StatusOf(m, "user"), StatusList(m, "roles")});
  out.total_count = Int(j, "total_count");
  out.offset = Int(j, "offset");
  out.limit = Int(j, "limit");
}

void FromJsonText(const std::string& text, Response& out) {
  ParseObject(text);
  out = {};
}

std::string ToJsonText(const TicketList& list) {
  Ordered issues = Ordered::array();
  for (const Ticket& t : list.issues) {
    Ordered fields = Ordered::array();
    for (const CustomField& f : t.custom_fields) fields.push_back({{"id", f.id}, {"name", f.name}, {"value", f.value}});
    issues.push_back({{"id", t.id},
                      {"project", StatusJson(t.project)},
                      {"tracker", StatusJson(t.tracker)},
                      {"status", StatusJson(t.status)},
                      {"priority", StatusJson(t.priority)},
                      {"author", StatusJson(t.author)},
                      {"assigned_to", StatusJson(t.assigned_to)},
                      {"fixed_version", StatusJson(t.fixed_version)},
                      {"subject", OrNull(t.subject)},
                      {"description", OrNull(t.description)},
                      {"start_date", OrNull(t.start_date)},
                      {"due_date", OrNull(t.due_date)},
                      {"done_ratio", OrNull(t.done_ratio)},
                      {"estimated_hours", OrNull(t.estimated_hours)},
                      {"custom_fields", fields},
                      {"created_on", t.created_on},
                      {"updated_on", t.updated_on}});
  }
  return Ordered{{"issues", issues}, {"total_count", list.total_count}, {"offset", list.offset}, {"limit", list.limit}}
      .dump(2, ' ', false, Ordered::error_handler_t::replace);
}

std::string ToJsonText(const MemberList& list) {
  Ordered members = Ordered::array();
  for (const Member& m : list.memberships) {
    Ordered roles = Ordered::array();
    for (const Status& r : m.roles) roles.push_back(StatusJson(r));
    members.push_back(
        {{"id", m.id}, {"project", StatusJson(m.project)}, {"user", StatusJson(m.user)}, {"roles", roles}});
  }
  return Ordered{
      {"memberships", members}, {"total_count", list.total_count}, {"offset", list.offset}, {"limit", list.limit}}
      .dump(2, ' ', false, Ordered::error_handler_t::replace);
}

}  // namespace KQ::Redmine
