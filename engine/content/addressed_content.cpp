// Addressable loads: queued this frame, read and completed at the start of the next.
#include "engine/content/addressed_content.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/content_paths.h"
#include "engine/core/engine_reset.h"
#include "engine/core/frame_hooks.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Queues loads in one process-wide State and completes them in a later frame. Start records the
// request, and ProcessFrame asks the optional source first, then the readers registered for the
// type, sets the status and runs the callbacks. Releasing drops the result and lowers the live
// count, and a reset fails whatever is still queued. Nothing here takes a lock, so the calls
// belong on one thread.
struct ReaderEntry {
  std::string ext;
  AddressedContent::Reader reader;
};

struct State {
  // Several extensions may read one type (".wav" and ".ogg"); the first whose file exists wins.
  std::map<std::type_index, std::vector<ReaderEntry>> readers;
  // Shared ownership keeps a queued load alive even when its caller has dropped it.
  std::vector<std::shared_ptr<detail::AssetLoadState>> queued;
  // Loads started and not yet released, whether queued, succeeded or failed.
  int live = 0;
  AddressedContent::Source source;
};

// Built on first use, so other static initialisers may register readers in whatever order they
// run.
State& S() {
  static State s;
  return s;
}

[[maybe_unused]] const bool kResetRegistered =
    (EngineReset::Register("engine.addressables", [] { AddressedContent::Reset(); }), true);

// Callers set the status first, so callbacks see the final outcome. The list is moved out before
// the loop, so a callback that adds another does not disturb the iteration.
void Finish(detail::AssetLoadState& st) {
  auto cbs = std::move(st.callbacks);
  st.callbacks.clear();
  for (auto& cb : cbs) cb();
}

}  // namespace

// A failure is logged only when the last owner lets go, because until then someone may still look
// at it.
detail::AssetLoadState::~AssetLoadState() {
  if (status == AsyncOperationStatus::Failed && !observed && !released)
    Log::Error("Addressable load failed: " + failure);
}

// Registering an extension again replaces its reader in place and keeps its position, which
// matters because extensions are tried in order of registration.
void AddressedContent::RegisterReaderErased(std::type_index type, const std::string& ext, Reader reader) {
  auto& entries = S().readers[type];
  for (auto& e : entries) {
    if (e.ext == ext) {
      e.reader = std::move(reader);
      return;
    }
  }
  entries.push_back({ext, std::move(reader)});
}

// The address is not checked here; a bad one is queued too and fails in ProcessFrame like any
// other load.
std::shared_ptr<detail::AssetLoadState> AddressedContent::Start(const std::string& address, std::type_index type) {
  auto st = std::make_shared<detail::AssetLoadState>();
  st->address = address;
  st->type = type;
  st->startFrame = Time::FrameCount();
  S().queued.push_back(st);
  ++S().live;
  return st;
}

void AddressedContent::ProcessFrame() {
  // Only loads started in an earlier frame complete now, so completion is never synchronous.
  std::vector<std::shared_ptr<detail::AssetLoadState>> queued;
  // A load started in frame 7 is kept back during frame 7 and taken in frame 8. Due loads move to
  // a local list first, because a callback may call Start and append to the queue.
  std::erase_if(S().queued, [&](auto& st) {
    if (st->startFrame >= Time::FrameCount()) return false;
    queued.push_back(st);
    return true;
  });
  for (auto& st : queued) {
    // The live count was already lowered by ReleaseState, so it is not touched here.
    if (st->released) {
      // Waiters still hear of it; a pending callback holds its own state, so it must run.
      st->status = AsyncOperationStatus::Failed;
      st->failure = "released before it loaded";
      Finish(*st);
      continue;
    }
    auto it = S().readers.find(st->type);
    std::string error;
    auto checked = ContentPaths::CheckName(st->address);
    std::shared_ptr<void> sourced;
    // The source is asked only about valid addresses. A null answer means it has nothing, and the
    // files are tried next.
    if (S().source && checked) sourced = S().source(st->address, st->type);
    if (sourced) {
      st->result = std::move(sourced);
    } else if (!checked) {
      error = "Invalid address '" + Clipped(st->address) + "': " + checked.ErrorText();
    } else if (it == S().readers.end()) {
      error = "No reader for this asset type at '" + Clipped(st->address) + "'";
    } else {
      const ReaderEntry* found = nullptr;
      std::filesystem::path path;
      for (const auto& entry : it->second) {
        // The extension comes from the reader, not the address: "Title" with ".json" looks for
        // "Title.json". After a match, path still names the file that was found.
        path = ContentPaths::Addressables() / (st->address + entry.ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
          found = &entry;
          break;
        }
      }
      if (!found) {
        error = "Invalid key: no asset at address '" + Clipped(st->address) + "'";
      } else {
        Result<std::shared_ptr<void>> read = found->reader(path.string());
        if (read) st->result = *read;
        // A reader that succeeds with a null pointer counts as a failure too, with a message made
        // here.
        if (!st->result) error = read ? "Could not read " + path.string() : read.ErrorText();
      }
    }
    if (st->result) {
      st->status = AsyncOperationStatus::Succeeded;
    } else {
      st->status = AsyncOperationStatus::Failed;
      st->failure = error;
    }
    Finish(*st);
  }
}

// The early return makes a second release harmless, so the count falls once per load. A load still
// queued stays there, and ProcessFrame tells its waiters.
void AddressedContent::ReleaseState(detail::AssetLoadState& st) {
  if (st.released) return;
  st.released = true;
  st.result.reset();
  --S().live;
}

int AddressedContent::LiveHandleCount() { return S().live; }

void AddressedContent::SetSource(Source source) { S().source = std::move(source); }

void AddressedContent::Reset() {
  // Taken out of the shared state before any callback runs, so the loop does not walk a list that
  // callbacks can change.
  auto queued = std::move(S().queued);
  S().queued.clear();
  for (auto& st : queued) {
    st->status = AsyncOperationStatus::Failed;
    st->failure = "content reset before the load finished";
    st->observed = true;  // the run that wanted it is over; nothing to report
    Finish(*st);
  }
  S().live = 0;
  // Registered readers are kept; they are not part of what a reset clears.
  S().source = nullptr;
}

// Both readers use ".json" without clashing, because readers are looked up by the requested type
// first.
void AddressedContent::RegisterDefaultReaders() {
  RegisterReader<Template>(".json", [](const std::string& path) -> Result<std::shared_ptr<Template>> {
    auto t = Template::Load(path);
    if (!t) return t.GetError();
    // Load gives a pointer to const, while the reader has to return a plain one.
    return std::const_pointer_cast<Template>(*t);
  });
  RegisterReader<nlohmann::ordered_json>(".json",
                                         [](const std::string& path) -> Result<std::shared_ptr<nlohmann::ordered_json>> {
    Result<std::string> text = ReadInputFile(path);
    if (!text) return Error{text.ErrorText()};
    // With exceptions off, bad text gives a discarded value, which becomes an ordinary error
    // instead of a throw.
    auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (j.is_discarded()) return Error{path + ": not valid JSON"};
    return std::make_shared<nlohmann::ordered_json>(std::move(j));
  });
}

}  // namespace engine
