// StageCatalogue: the stage files, their master entries and cached thumbnails.
#include "game/editor/stage_catalogue.h"

#include <algorithm>
#include <system_error>

#include "game/editor/editor_view.h"
#include "game/editor/stage_document.h"
#include "game/editor/stage_warnings.h"

namespace Vorn {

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
  if (contentDir != contentDir_) cache_.clear();
  contentDir_ = contentDir;
  filesRead_ = 0;
  entries_.clear();
  std::map<std::string, StageMaster::Param> master;
  for (const StageMaster::Param& p : StageDocument::ReadMaster(contentDir)) master.emplace(p.ResourceName(), p);
  std::map<std::string, Cached> kept;
  std::error_code ec;
  const std::filesystem::path folder = contentDir / "addressables" / "Stage";
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().stem().string();
    if (e.path().extension() != ".json" || !IsPlainStageName(name)) continue;
    std::error_code sec;
    if (!e.is_regular_file(sec)) continue;
    Cached c;
    c.size = e.file_size(sec);
    c.modified = e.last_write_time(sec);
    StageListEntry entry;
    entry.name = name;
    auto m = master.find(name);
    if (m != master.end()) {
      entry.stageNo = m->second.StageNo();
      entry.comment = m->second.Comment();
    }
    auto old = cache_.find(name);
    if (old != cache_.end() && old->second.size == c.size && old->second.modified == c.modified) {
      c.thumbnail = old->second.thumbnail;
    } else {
      ++filesRead_;
      std::string error;
      if (auto d = StageDocument::Load(contentDir, StageMaster::Param(0, name, "", false), &error))
        c.thumbnail = ThumbnailOf(*d);
    }
    entry.thumbnail = c.thumbnail;
    kept.emplace(name, std::move(c));
    entries_.push_back(std::move(entry));
  }
  cache_ = std::move(kept);
  std::sort(entries_.begin(), entries_.end(), [](const StageListEntry& a, const StageListEntry& b) {
    if (a.stageNo.has_value() != b.stageNo.has_value()) return a.stageNo.has_value();
    if (a.stageNo && *a.stageNo != *b.stageNo) return *a.stageNo < *b.stageNo;
    return a.name < b.name;
  });
}

}  // namespace Vorn
