// StageCatalogue: the stage files, their master entries and cached thumbnails.
#include "game/editor/stage_catalogue.h"

#include <algorithm>
#include <system_error>

#include "game/editor/editor_view.h"
#include "game/editor/stage_document.h"
#include "game/editor/stage_warnings.h"

namespace Vorn {

// Builds the Open list's rows and, on demand, the small drawing of a stage. Refresh has to run
// first: it joins the stage files with the master's entries, sorts them, and fills entries_ and
// stamps_ side by side so that one index serves both. Thumbnail then loads a stage through
// StageDocument, turns it into shapes with ThumbnailOf and keeps the result in cache_ under the
// stage's name. Its freshness test uses the stamp Refresh took, so a file edited afterwards is
// noticed only at the next Refresh.
StageThumbnail ThumbnailOf(const StageDocument& d) {
  StageThumbnail t;
  t.viewMin = StageView::Min();
  t.viewMax = StageView::Max();
  for (const StageItem& piece : d.ItemsOf(StageItemKind::Scenery)) {
    if (piece.shape == SceneryShape::Slope) {
      std::vector<glm::vec2> pts;
      for (glm::vec2 p : piece.points) pts.push_back(piece.position + p);
      t.slopes.push_back(std::move(pts));
    } else {
      // A box's position is its centre: position (0, -8) with size (44, 10) gives the corners
      // (-22, -13) and (22, -3).
      t.boxes.push_back({piece.position - 0.5f * piece.size, piece.position + 0.5f * piece.size, piece.shape});
    }
  }
  for (const StageItem& p : d.ItemsOf(StageItemKind::Pin)) t.pins.push_back(p.position);
  for (const StageItem& b : d.ItemsOf(StageItemKind::IronBall)) t.ironBalls.push_back(b.position);
  if (auto s = d.ItemsOf(StageItemKind::StartPoint); !s.empty()) t.start = s.front().position;
  if (auto g = d.ItemsOf(StageItemKind::Goal); !g.empty()) t.goal = g.front().position + g.front().offset;
  return t;
}

void StageCatalogue::Refresh(const std::filesystem::path& contentDir) {
  // The cache is keyed by stage name alone, so a same-named stage of another folder must not find
  // the old entry.
  if (contentDir != contentDir_) cache_.clear();
  contentDir_ = contentDir;
  std::map<std::string, StageMaster::Param> master;
  // emplace keeps the first entry of a repeated name, the same one StageDocument::Load picks.
  for (const StageMaster::Param& p : StageDocument::ReadMaster(contentDir)) master.emplace(p.ResourceName(), p);
  std::vector<std::pair<StageListEntry, FileStamp>> listed;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(contentDir / "addressables" / "Stage", ec)) {
    const std::string name = e.path().stem().string();
    std::error_code sec;
    if (e.path().extension() != ".json" || !IsPlainStageName(name) || !e.is_regular_file(sec)) continue;
    StageListEntry entry;
    entry.name = name;
    if (auto m = master.find(name); m != master.end()) {
      entry.stageNo = m->second.StageNo();
      entry.comment = m->second.Comment();
    }
    listed.push_back({std::move(entry), FileStamp{e.file_size(sec), e.last_write_time(sec)}});
  }
  std::sort(listed.begin(), listed.end(), [](const auto& x, const auto& y) {
    const StageListEntry &a = x.first, &b = y.first;
    // Numbers 3, none, 1 sort as 1, 3, none. Equal numbers fall through to the name, so the order
    // does not depend on how the folder is iterated.
    if (a.stageNo.has_value() != b.stageNo.has_value()) return a.stageNo.has_value();
    if (a.stageNo && *a.stageNo != *b.stageNo) return *a.stageNo < *b.stageNo;
    return a.name < b.name;
  });
  entries_.clear();
  stamps_.clear();
  for (auto& [entry, stamp] : listed) {
    entries_.push_back(std::move(entry));
    stamps_.push_back(stamp);
  }
  // Files that are gone take their thumbnails with them.
  std::erase_if(cache_, [&](const auto& kv) {
    return std::none_of(entries_.begin(), entries_.end(), [&](const StageListEntry& e) { return e.name == kv.first; });
  });
}

const std::optional<StageThumbnail>& StageCatalogue::Thumbnail(size_t index) {
  static const std::optional<StageThumbnail> kNone;
  if (index >= entries_.size()) return kNone;
  const std::string& name = entries_[index].name;
  Cached& c = cache_[name];
  if (c.made && c.stamp == stamps_[index]) return c.thumbnail;
  ++filesRead_;
  // Marked before loading, so a file that fails to load is remembered as nullopt and not read
  // again until its stamp changes.
  c.made = true;
  c.stamp = stamps_[index];
  c.thumbnail.reset();
  std::string error;
  // The drawing needs no master data, so an entry holding just the name spares reading the master
  // for each thumbnail.
  if (auto d = StageDocument::Load(contentDir_, StageMaster::Param(0, name, "", false), &error))
    c.thumbnail = ThumbnailOf(*d);
  return c.thumbnail;
}

}  // namespace Vorn
