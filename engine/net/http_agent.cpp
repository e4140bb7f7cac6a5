// HttpAgent: one libcurl multi handle, moved on by Poll; and the blocking form over one easy handle.
#include "engine/net/http_agent.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/net/detail/easy_transfer.h"

namespace engine {
namespace detail {

// Runs transfers on one libcurl multi handle and reports their ends through HttpTransfer::Finish.
// Start puts a transfer in the active list or, when it cannot run, in the refused list. Poll takes
// ended transfers out of both lists and only then delivers them, while Cancel removes one and ends
// it on the spot. The active list is filled only when the multi handle exists, so code that finds
// an entry there uses the handle unchecked. SendHttpBlocking shares none of this state and runs a
// single easy handle to its end.
struct AgentState {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<EasyTransfer>> active;
  // Refused before sending: they finish in the next Poll, never inside Start.
  std::vector<std::pair<HttpTransferPtr, HttpResponse>> refused;
};

}  // namespace detail

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const HttpHeader& h : headers) {
    // The sizes are compared first because std::equal is given no end for h.name and would read
    // past a shorter one.
    if (h.name.size() == name.size() && std::equal(name.begin(), name.end(), h.name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return h.value;
  }
  return std::nullopt;
}

HttpTransfer::~HttpTransfer() = default;

std::optional<double> HttpTransfer::Fraction() const {
  if (done_ && response_.outcome == HttpOutcome::Answered) return 1.0;
  if (!expected_ || *expected_ == 0) return std::nullopt;
  // 150 bytes of an expected 200 give 0.75; a count beyond the expected size is held at 1.0.
  return std::min(1.0, static_cast<double>(received_) / static_cast<double>(*expected_));
}

void HttpTransfer::Cancel() {
  if (!done_ && agent_) agent_->Cancel(*this);
}

// Only the first call counts, which lets Cancel end a transfer that Poll is about to deliver.
// done_ is set before the callback runs, so a Cancel from inside the callback does nothing.
void HttpTransfer::Finish(HttpResponse response) {
  if (done_) return;
  done_ = true;
  agent_ = nullptr;
  response_ = std::move(response);
  if (response_.outcome == HttpOutcome::Answered) received_ = response_.body.size();
  if (auto done = std::move(onDone_)) done(*this);
}

HttpAgent::HttpAgent() : state_(std::make_unique<detail::AgentState>()) {
  detail::InitCurlOnce();
  state_->multi = curl_multi_init();
}

// CancelAll detaches the easy handles, which has to happen before the multi handle is cleaned up.
// It also runs the completion callbacks of what was in flight.
HttpAgent::~HttpAgent() {
  CancelAll();
  if (state_->multi) curl_multi_cleanup(state_->multi);
}

HttpTransferPtr HttpAgent::Start(HttpRequest request) {
  auto transfer = HttpTransferPtr(new HttpTransfer(request.url));
  transfer->agent_ = this;
  auto made = detail::EasyTransfer::Create(std::move(request), transfer);
  if (!made || !state_->multi || curl_multi_add_handle(state_->multi, (*made)->easy) != CURLM_OK) {
    HttpResponse r;
    r.outcome = HttpOutcome::NetworkError;
    r.error = made ? "cannot start the transfer" : made.ErrorText();
    state_->refused.emplace_back(transfer, std::move(r));
    return transfer;
  }
  state_->active.push_back(std::move(made).Value());
  return transfer;
}

void HttpAgent::Poll() {
  auto& s = *state_;
  std::vector<std::pair<HttpTransferPtr, HttpResponse>> finished;
  // Swapped out, so a request refused while the callbacks below run lands in the emptied list and
  // waits for the next Poll.
  finished.swap(s.refused);
  if (!s.active.empty()) {
    int running = 0;
    curl_multi_perform(s.multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(s.active.begin(), s.active.end(), [&](auto& t) { return t->easy == msg->easy_handle; });
      if (it == s.active.end()) continue;
      std::unique_ptr<detail::EasyTransfer> t = std::move(*it);
      s.active.erase(it);
      curl_multi_remove_handle(s.multi, t->easy);
      finished.emplace_back(t->transfer, t->Finish(msg->data.result));
    }
  }
  // Completions run last: they may start or cancel other transfers.
  for (auto& [transfer, response] : finished) transfer->Finish(std::move(response));
}

void HttpAgent::Wait(std::chrono::milliseconds timeout) {
  if (state_->multi) curl_multi_poll(state_->multi, nullptr, 0, static_cast<int>(timeout.count()), nullptr);
}

void HttpAgent::Wakeup() {
  if (state_->multi) curl_multi_wakeup(state_->multi);
}

std::size_t HttpAgent::InFlight() const { return state_->active.size() + state_->refused.size(); }

void HttpAgent::Cancel(HttpTransfer& transfer) {
  auto& s = *state_;
  // The list entry may hold the last reference to the transfer; keep holds it alive past the erase
  // until Finish has returned.
  HttpTransferPtr keep;
  auto it = std::find_if(s.active.begin(), s.active.end(), [&](auto& t) { return t->transfer.get() == &transfer; });
  if (it != s.active.end()) {
    keep = (*it)->transfer;
    curl_multi_remove_handle(s.multi, (*it)->easy);
    s.active.erase(it);
  } else {
    auto r = std::find_if(s.refused.begin(), s.refused.end(), [&](auto& p) { return p.first.get() == &transfer; });
    if (r != s.refused.end()) {
      keep = r->first;
      s.refused.erase(r);
    }
    // Otherwise it ended in the Poll under way and waits there for its delivery; ending it here
    // turns that delivery into nothing.
  }
  HttpResponse aborted;
  aborted.outcome = HttpOutcome::Aborted;
  aborted.error = "aborted";
  // Finish sets received_ only for an answer, so the count of the discarded bytes is cleared here.
  transfer.received_ = 0;
  transfer.Finish(std::move(aborted));
}

void HttpAgent::CancelAll() {
  while (!state_->active.empty()) Cancel(*state_->active.back()->transfer);
  while (!state_->refused.empty()) Cancel(*state_->refused.back().first);
}

HttpResponse SendHttpBlocking(const HttpRequest& request) {
  auto made = detail::EasyTransfer::Create(request, nullptr);
  if (!made) {
    HttpResponse r;
    // The outcome stays at its default, NetworkError, the same as for a request that Start
    // refuses.
    r.error = made.ErrorText();
    return r;
  }
  detail::EasyTransfer& t = **made;
  return t.Finish(curl_easy_perform(t.easy));
}

}  // namespace engine
