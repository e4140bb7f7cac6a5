// EasyTransfer: the rules every request keeps, applied in one place.
#include "engine/net/detail/easy_transfer.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace engine::detail {
namespace {

// Turns an HttpRequest into a configured libcurl handle, and what the handle's callbacks gather
// into an HttpResponse. Create checks the request first, then moves it into a heap object whose
// address libcurl gets as callback data, so that object must stay where it is while the handle
// lives. During the transfer OnHeader and OnBody collect the answer and OnProgress watches for a
// stall; a callback that stops the transfer leaves its cause in abortReason. Finish comes last and
// moves the collected headers and body out, so it is called once per handle.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string CheckRequest(const HttpRequest& r) {
  if (!StartsWithNoCase(r.url, "http://") && !StartsWithNoCase(r.url, "https://"))
    return "only http and https URLs are fetched";
  // The explicit length 4 keeps the NUL and the space after it in the search set; read as a C
  // string, the literal would end after CR and LF.
  if (r.url.find_first_of(std::string_view("\r\n\0 ", 4)) != std::string::npos) return "the URL holds white space";
  if (r.method.empty() || !std::all_of(r.method.begin(), r.method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    return "the method must be upper-case letters";
  for (const HttpHeader& h : r.headers) {
    if (h.name.empty() || !std::all_of(h.name.begin(), h.name.end(), IsTokenChar))
      return "bad header name \"" + h.name + "\"";
    // A line break in a value would smuggle a header of its own.
    if (h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
      return "the value of header " + h.name + " holds a line break";
  }
  return {};
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return std::string(s);
}

}  // namespace

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The handle goes first because libcurl keeps only a pointer to the header list. Either may still
// be null when Create gave up early.
EasyTransfer::~EasyTransfer() {
  if (easy) curl_easy_cleanup(easy);
  if (headerList) curl_slist_free_all(headerList);
}

Result<std::unique_ptr<EasyTransfer>> EasyTransfer::Create(HttpRequest request, HttpTransferPtr transfer) {
  if (std::string why = CheckRequest(request); !why.empty()) return Error{why};
  InitCurlOnce();
  auto t = std::unique_ptr<EasyTransfer>(new EasyTransfer());
  t->request = std::move(request);
  t->transfer = std::move(transfer);
  t->easy = curl_easy_init();
  if (!t->easy) return Error{"cannot make a transfer handle"};
  CURL* e = t->easy;
  // The parameter has been moved from, so r names the stored request, whose body bytes libcurl
  // reads in place during the transfer.
  const HttpRequest& r = t->request;

  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // CheckRequest sees only the first URL, so libcurl itself must hold redirect targets to the same
  // schemes.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // Verification is set explicitly rather than left to defaults, and nothing here clears it.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  // CAINFO adds the file; the system's certificate folder (CAPATH) stays trusted beside it.
  if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());

  const bool follows = r.method == "GET" || r.method == "HEAD";
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, follows ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
  if (r.method == "HEAD") {
    // NOBODY rather than a custom method name: with the name alone libcurl would wait for a body
    // that a HEAD answer never has.
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
  } else if (r.method != "GET") {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
  }
  // POST, PUT and PATCH come here even without bytes, so they announce a length of 0. The size is
  // given explicitly because a body may hold NUL bytes, at which libcurl's own strlen would stop.
  if (!r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    // The request (and its body) lives as long as the handle: no copy needed.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.empty() ? "" : reinterpret_cast<const char*>(r.body.data()));
  }

  for (const HttpHeader& h : r.headers) {
    // The client never waits for a 100 answer: a server that does not send one costs a second.
    if (StartsWithNoCase(h.name, "expect") && h.name.size() == 6) continue;
    // libcurl takes "Name:" as an order to drop a header and "Name;" as one to send it empty:
    // X-Tag with an empty value becomes "X-Tag;", with the value 1 it becomes "X-Tag: 1".
    const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  t->headerList = curl_slist_append(t->headerList, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
  // No CURLOPT_ACCEPT_ENCODING: bodies arrive exactly as the server sent them.

  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(1, r.connectTimeout.count())));
  // Zero passes through, as libcurl reads it as no limit. For the connect limit above, zero would
  // select libcurl's own default, hence the minimum of 1 ms there.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes));

  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &EasyTransfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &EasyTransfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &EasyTransfer::OnProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  // libcurl calls OnProgress only while this is 0; otherwise neither the stall limit nor the
  // expected size would work.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  t->lastActivity = std::chrono::steady_clock::now();
  return t;
}

size_t EasyTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<EasyTransfer*>(self);
  const size_t n = size * count;
  // Tested before the append, so the body never passes the cap: with a cap of 10 and 8 bytes held,
  // 2 more are kept and 3 more end the transfer. This also covers answers that announce no length.
  if (t->body.size() + n > t->request.maxResponseBytes) {
    t->abortReason = "the response is larger than " + std::to_string(t->request.maxResponseBytes) + " bytes";
    return 0;  // libcurl fails the transfer
  }
  t->body.insert(t->body.end(), data, data + n);
  if (t->transfer) t->transfer->received_ = t->body.size();
  return n;
}

size_t EasyTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<EasyTransfer*>(self);
  const size_t n = size * count;
  const std::string_view line(data, n);
  // Each status line starts an answer of its own (a redirect's, the final one): keep the last.
  if (line.starts_with("HTTP/")) {
    t->headers.clear();
    return n;
  }
  // "Content-Type: text/html\r\n" has its colon at 12 and gives "Content-Type" and "text/html";
  // the blank line that ends the headers has no colon and is passed over.
  const size_t colon = line.find(':');
  if (colon != std::string_view::npos && colon > 0)
    t->headers.push_back({std::string(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  return n;
}

int EasyTransfer::OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
  auto* t = static_cast<EasyTransfer*>(self);
  if (t->transfer && dlTotal > 0) t->transfer->expected_ = static_cast<std::uint64_t>(dlTotal);
  const auto now = std::chrono::steady_clock::now();
  const auto moved = static_cast<std::uint64_t>(dlNow + ulNow);
  // Bytes in either direction count as activity, so a long upload does not stall while the answer
  // is still at 0 bytes.
  if (moved != t->lastMoved) {
    t->lastMoved = moved;
    t->lastActivity = now;
  } else if (t->request.stallTimeout.count() > 0 && now - t->lastActivity >= t->request.stallTimeout) {
    t->abortReason = "no data for " + std::to_string(t->request.stallTimeout.count()) + " ms";
    return 1;  // libcurl fails the transfer
  }
  return 0;
}

HttpResponse EasyTransfer::Finish(CURLcode code) {
  HttpResponse r;
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.outcome = HttpOutcome::Answered;
    r.status = static_cast<int>(status);
    if (r.status < 200 || r.status > 299) r.error = "HTTP " + std::to_string(r.status);
    r.headers = std::move(headers);
    r.body = std::move(body);
    return r;
  }
  r.outcome = HttpOutcome::NetworkError;
  // Our own reason wins, because libcurl's code would only say that a callback stopped the
  // transfer. Bytes already received are left out of the response.
  if (!abortReason.empty()) {
    r.error = abortReason;
  } else {
    r.error = curl_easy_strerror(code);
    if (errorBuffer[0] != '\0') r.error += std::string(": ") + errorBuffer;
  }
  return r;
}

}  // namespace engine::detail
