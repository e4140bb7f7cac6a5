// Saving stages: the checks, the template file and the master entry.
#include "game/editor/stage_saver.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "game/editor/detail/stage_json.h"
#include "game/editor/stage_warnings.h"
#include "game/stage/stage_controller.h"

namespace Vorn {

using editor_detail::Json;
using editor_detail::StringAt;

namespace {

constexpr const char* kMasterType = "Vorn.MasterDataManager";

// The master file's entry list, made when the file has none yet.
Json* ParamList(Json& master) {
  if (!master.is_object()) return nullptr;
  Json& comps = master["components"];
  if (!comps.is_array()) return nullptr;
  for (Json& c : comps)
    if (c.is_object() && StringAt(c, "type") == kMasterType) {
      Json& fields = c["fields"];
      if (!fields.is_object()) fields = Json::object();
      Json& sm = fields["stageMaster"];
      if (!sm.is_object()) sm = Json::object();
      Json& param = sm["param"];
      if (!param.is_array()) param = Json::array();
      return &param;
    }
  return nullptr;
}

std::string EntryName(const Json& e) {
  auto it = e.find("resourceName");
  return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t EntryNo(const Json& e) {
  auto it = e.find("stageNo");
  return it != e.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

// Writes the entry's four values into an existing entry, keeping its key order and extra keys.
void FillEntry(Json& e, const StageMaster::Param& p) {
  if (!e.is_object()) e = Json::object();
  e["stageNo"] = p.StageNo();
  e["resourceName"] = p.ResourceName();
  e["comment"] = p.Comment();
  e["isRandom"] = p.IsRandom();
}

// The master file with the document's entry in place: the entry of the loaded name, else of the
// resource name, else appended.
bool MasterWithEntry(Json& master, const StageDocument& doc) {
  Json* list = ParamList(master);
  if (!list) return false;
  const std::string key = doc.LoadedName().empty() ? doc.Master().ResourceName() : doc.LoadedName();
  for (Json& e : *list)
    if (e.is_object() && EntryName(e) == key) {
      FillEntry(e, doc.Master());
      return true;
    }
  for (Json& e : *list)
    if (e.is_object() && EntryName(e) == doc.Master().ResourceName()) {
      FillEntry(e, doc.Master());
      return true;
    }
  Json e = Json::object();
  FillEntry(e, doc.Master());
  list->push_back(std::move(e));
  return true;
}

std::optional<Json> ReadMaster(const std::filesystem::path& contentDir, std::string* error) {
  std::optional<std::string> text = editor_detail::ReadText(StageMasterPath(contentDir), error);
  if (!text) return std::nullopt;
  std::optional<Json> j = editor_detail::ParseJson(*text, error);
  if (!j) {
    if (error) *error = "the stage master cannot be parsed: " + *error;
    return std::nullopt;
  }
  if (!ParamList(*j)) {
    if (error) *error = "the stage master has no Vorn.MasterDataManager component";
    return std::nullopt;
  }
  return j;
}

void CheckMaster(const StageDocument& doc, const std::filesystem::path& contentDir, std::vector<std::string>& out) {
  std::string error;
  std::optional<Json> master = ReadMaster(contentDir, &error);
  if (!master) {
    out.push_back(error);
    return;
  }
  const std::string self = doc.Master().ResourceName();
  const std::string key = doc.LoadedName().empty() ? self : doc.LoadedName();
  bool listedElsewhere = false;
  for (const Json& e : *ParamList(*master))
    if (e.is_object() && EntryName(e) == self && self != key) listedElsewhere = true;
  if (listedElsewhere) out.push_back("another stage entry already uses the resource name " + self);
  // A stage saved under a new name must not overwrite a file it was not loaded from.
  std::error_code ec;
  if (!listedElsewhere && self != doc.LoadedName() && std::filesystem::exists(StageTemplatePath(contentDir, self), ec))
    out.push_back("a stage file named " + self + " already exists");
  MasterWithEntry(*master, doc);
  const Json& list = *ParamList(*master);
  std::map<int64_t, std::vector<std::string>> byNo;
  for (const Json& e : list) {
    const std::string name = EntryName(e);
    byNo[EntryNo(e)].push_back(name);
    if (name == self) continue;
    if (!IsPlainStageName(name)) {
      out.push_back("the stage master has an entry with an unusable resource name");
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(StageTemplatePath(contentDir, name), ec))
      out.push_back("the template of stage entry " + name + " is missing");
  }
  for (const auto& [no, names] : byNo)
    if (names.size() > 1 && std::find(names.begin(), names.end(), self) != names.end())
      for (const std::string& n : names)
        if (n != self) out.push_back("stage number " + std::to_string(no) + " is already taken by " + n);
  // Exactly 1..N: every number once, none missing, none outside.
  const int64_t n = static_cast<int64_t>(list.size());
  std::vector<int64_t> missing;
  for (int64_t i = 1; i <= n; ++i)
    if (!byNo.count(i)) missing.push_back(i);
  if (!missing.empty() || static_cast<int64_t>(byNo.size()) != n) {
    std::string text = "the stage master must number its " + std::to_string(n) + " stages exactly 1.." +
                       std::to_string(n) + " after this change";
    if (!missing.empty()) {
      text += "; missing:";
      for (int64_t m : missing) text += " " + std::to_string(m);
    }
    out.push_back(text);
  }
}

void CheckLoad(const StageDocument& doc, std::vector<std::string>& out) {
  std::vector<std::string> errors;
  const int sink = engine::Log::AddSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error || level == engine::LogLevel::Exception) errors.push_back(line);
  });
  // Nothing steps between building and destroying, so the scratch copy never meets the live
  // stage's bodies or ropes.
  engine::GameObject* scratch = engine::GameObject::Create("StageSaveCheck");
  engine::GameObject* stage = engine::Instantiate(*doc.MakeTemplate(), &scratch->GetTransform(), false);
  if (stage) {
    if (auto* sc = stage->GetComponent<StageController>())
      sc->Initialize();
    else
      errors.push_back("the stage root has no Vorn.StageController");
  } else {
    errors.push_back("the stage template cannot be instantiated");
  }
  engine::DestroyImmediate(scratch);
  engine::Log::RemoveSink(sink);
  for (std::string& e : errors) out.push_back(std::move(e));
}

}  // namespace

std::filesystem::path StageTemplatePath(const std::filesystem::path& contentDir, const std::string& resourceName) {
  return contentDir / "addressables" / "Stage" / (resourceName + ".json");
}

std::filesystem::path StageMasterPath(const std::filesystem::path& contentDir) {
  return contentDir / "resources" / "MasterDataManager.json";
}

std::vector<std::string> StageSaveProblems(const StageDocument& document, const std::filesystem::path& contentDir) {
  std::vector<std::string> out;
  const std::string name = document.Master().ResourceName();
  if (!IsPlainStageName(name)) {
    out.push_back("the resource name must be 1 to 64 letters, digits, '_' or '-'");
    return out;
  }
  if (document.Master().StageNo() < 1) out.push_back("the stage number must be 1 or more");
  if (document.ItemsOf(StageItemKind::StartPoint).empty()) out.push_back("the stage has no start point");
  if (document.ItemsOf(StageItemKind::Goal).empty()) out.push_back("the stage has no goal");
  if (document.ItemsOf(StageItemKind::Pin).empty()) out.push_back("the stage has no pins");
  for (const std::string& n : DuplicatePinNames(document))
    out.push_back("more than one pin is named " + n + " (pins are told apart by name)");
  CheckMaster(document, contentDir, out);
  CheckLoad(document, out);
  return out;
}

StageSaveResult SaveStage(const StageDocument& document, const std::filesystem::path& contentDir) {
  StageSaveResult r;
  r.reasons = StageSaveProblems(document, contentDir);
  // Both files are checked before either is written, so a refusal never leaves a stage the
  // master does not list.
  for (const std::filesystem::path& file :
       {StageTemplatePath(contentDir, document.Master().ResourceName()), StageMasterPath(contentDir)}) {
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec))
      r.reasons.push_back(file.string() + " is a symbolic link; it is never written through");
  }
  if (!r.reasons.empty()) return r;
  std::string error;
  std::optional<Json> master = ReadMaster(contentDir, &error);
  if (!master) {
    r.reasons.push_back(error);
    return r;
  }
  MasterWithEntry(*master, document);
  if (!editor_detail::WriteText(StageTemplatePath(contentDir, document.Master().ResourceName()),
                                document.TemplateText(), &error) ||
      !editor_detail::WriteText(StageMasterPath(contentDir), editor_detail::FormatJson(*master), &error)) {
    r.reasons.push_back(error);
    return r;
  }
  r.saved = true;
  return r;
}

StageSaveResult SaveStage(StageDocument& document, const std::filesystem::path& contentDir) {
  StageSaveResult r = SaveStage(static_cast<const StageDocument&>(document), contentDir);
  if (r.saved) document.SetLoadedName(document.Master().ResourceName());
  return r;
}

StageFormatResult FormatStage(const std::filesystem::path& contentDir, const std::string& resourceName) {
  StageFormatResult r;
  std::string error;
  std::optional<StageDocument> doc = StageDocument::Load(contentDir, resourceName, &error);
  if (!doc) {
    r.reasons.push_back(error);
    return r;
  }
  std::optional<Json> master = ReadMaster(contentDir, &error);
  if (!master) {
    r.reasons.push_back(error);
    return r;
  }
  const std::filesystem::path templatePath = StageTemplatePath(contentDir, resourceName);
  const std::filesystem::path masterPath = StageMasterPath(contentDir);
  const std::string oldTemplate = editor_detail::ReadText(templatePath, &error).value_or("");
  const std::string oldMaster = editor_detail::ReadText(masterPath, &error).value_or("");
  // A stage the master does not list is rewritten alone: formatting never adds entries.
  bool listed = false;
  for (const Json& e : *ParamList(*master)) listed = listed || EntryName(e) == resourceName;
  if (listed) MasterWithEntry(*master, *doc);
  const std::string newTemplate = doc->TemplateText();
  const std::string newMaster = editor_detail::FormatJson(*master);
  if (newTemplate != oldTemplate) {
    if (!editor_detail::WriteText(templatePath, newTemplate, &error)) {
      r.reasons.push_back(error);
      return r;
    }
    r.changed = true;
  }
  if (newMaster != oldMaster) {
    if (!editor_detail::WriteText(masterPath, newMaster, &error)) {
      r.reasons.push_back(error);
      return r;
    }
    r.changed = true;
  }
  r.ok = true;
  return r;
}

}  // namespace Vorn
