// The text table asset: the application's user-visible texts by position, and names for them.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace KQ::Text {

/// One name-to-position entry of a table.
struct TextData {
  TextData(std::string name, int index) : name(std::move(name)), index(index) {}
  std::string name;
  int index = 0;  ///< a position in the table's texts
  bool operator==(const TextData&) const = default;
};

/// A table; both lists are empty when made. Main thread only.
/// Asset JSON (content/README.md): {"textList": ["...", ...], "indexer": [{"name": "...", "index": 0}, ...]}.
class TextList {
 public:
  std::vector<std::string>& Texts() { return textList_; }
  const std::vector<std::string>& Texts() const { return textList_; }
  void SetTexts(std::vector<std::string> texts) { textList_ = std::move(texts); }
  std::vector<TextData>& Indexer() { return indexer_; }
  const std::vector<TextData>& Indexer() const { return indexer_; }
  void SetIndexer(std::vector<TextData> indexer) { indexer_ = std::move(indexer); }

  /// The table `<resources>/<name>.json`. Null when there is none (no message) or when it is
  /// malformed (an error names the file and field). An entry whose index lies outside the texts
  /// is kept, and refused when it is looked up.
  static std::shared_ptr<TextList> Load(const std::string& name);

 private:
  std::vector<std::string> textList_;
  std::vector<TextData> indexer_;
};

}  // namespace KQ::Text
