// The issue tracker's records as its JSON API names them, and the body of an issue update.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KQ::Redmine {

/// An id and a name: a project, tracker, status, priority, user or role.
struct Status {
  int id = 0;
  std::string name;
};

/// A custom field. A value the tracker sends as an array or a number keeps its JSON text
/// ("[\"a\",\"b\"]", "3"); null is "".
struct CustomField {
  int id = 0;
  std::string name;
  std::string value;
};

/// One issue. Read leniently: a null or missing field takes its default. The fields an update
/// sends back are optional, so that one the tracker left null or out goes back as null and the
/// update invents no value.
struct Ticket {
  int id = 0;
  std::optional<Status> project, tracker, status, priority;
  Status author;
  std::optional<Status> assigned_to;
  Status fixed_version;
  std::optional<std::string> subject, description, start_date, due_date;
  std::optional<int> done_ratio;
  std::optional<float> estimated_hours;
  std::vector<CustomField> custom_fields;
  std::string created_on, updated_on;
};

struct TicketList {
  std::vector<Ticket> issues;
  int total_count = 0;
  int offset = 0;
  int limit = 0;
};

struct Member {
  int id = 0;
  Status project, user;
  std::vector<Status> roles;
};

struct MemberList {
  std::vector<Member> memberships;
  int total_count = 0;
  int offset = 0;
  int limit = 0;
};

/// The fields an update sends, in this order; an empty one is sent as JSON null.
struct UpdateTicket {
  UpdateTicket() = default;
  /// The ids of the ticket's project, tracker, status, priority and assignee; its texts and
  /// numbers as they are. Author, target version and custom fields are not sent.
  explicit UpdateTicket(const Ticket& ticket);

  std::optional<int> project_id, tracker_id, status_id, priority_id, assigned_to_id;
  std::optional<std::string> subject, description, start_date, due_date;
  std::optional<int> done_ratio;
  std::optional<float> estimated_hours;
};

/// The body of an update: {"issue": {...}}.
struct RequestUpdateTicket {
  RequestUpdateTicket() = default;
  explicit RequestUpdateTicket(const Ticket& ticket) : issue(ticket) {}
  UpdateTicket issue;
};

/// The answer to an update; nothing of it is read.
struct Response {};

/// JSON text of an update body, keys in the order above.
std::string ToJsonText(const RequestUpdateTicket& request);
/// The tracker's JSON text read into a record; throws std::runtime_error on text that is not
/// JSON or not an object.
void FromJsonText(const std::string& text, TicketList& out);
void FromJsonText(const std::string& text, MemberList& out);
void FromJsonText(const std::string& text, Response& out);
/// JSON text of the records, for tools that print them.
std::string ToJsonText(const TicketList& list);
std::string ToJsonText(const MemberList& list);

}  // namespace KQ::Redmine
