// Writing bundles; the reader's checks (asset_bundle.cpp) are the contract this honours.
#include "engine/bundle/bundle_writer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/detail/zip_archive.h"
#include "engine/core/content_paths.h"
#include "engine/core/log.h"

namespace engine {

// Gathers entries as pairs of name and bytes, then turns them into one archive in memory. Adding
// only prefixes the folder and appends, so a bad or repeated name is not noticed until Finish,
// which checks each entry, puts a JSON header first and passes the list to detail::WriteZip.
// Finish copies the bytes and changes no member, so it may be called again, also after further
// adds.
void BundleWriter::AddAsset(std::string path, Bytes data) {
  entries_.emplace_back(std::string(kBundleAssetFolder) + path, std::move(data));
}

void BundleWriter::AddScene(std::string sceneName, Bytes data) {
  entries_.emplace_back(std::string(kBundleSceneFolder) + sceneName + ".json", std::move(data));
}

Result<Bytes> BundleWriter::Finish() const {
  if (auto problem = ContentPaths::CheckName(name_); !problem)
    return Error{"bundle name '" + Clipped(name_) + "': " + problem.ErrorText()};
  std::vector<detail::ZipEntry> entries;
  nlohmann::ordered_json header;
  header["name"] = name_;
  header["formatVersion"] = kBundleFormatVersion;
  const std::string headerText = header.dump();
  entries.push_back({std::string(kBundleHeaderEntry), Bytes(headerText.begin(), headerText.end())});
  std::set<std::string> seen;
  // Pointers are sorted because the method is const and entries_ keeps its own order.
  std::vector<const std::pair<std::string, Bytes>*> sorted;
  for (auto& e : entries_) sorted.push_back(&e);
  std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
  for (auto* e : sorted) {
    std::string lower = e->first;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Names are compared in lower case, so "Stage/A.json" and "stage/a.json" count as the same
    // entry.
    if (!seen.insert(lower).second) return Error{"entry '" + Clipped(e->first) + "' given twice"};
    // Only the part after the first '/' is checked as a content name: "a/b/c.json" leaves
    // "b/c.json".
    const std::string_view rest = std::string_view(e->first).substr(e->first.find('/') + 1);
    if (auto problem = ContentPaths::CheckName(rest); !problem) return Error{"entry '" + Clipped(e->first) + "': " + problem.ErrorText()};
    entries.push_back({e->first, e->second});
  }
  return detail::WriteZip(entries);
}

}  // namespace engine
