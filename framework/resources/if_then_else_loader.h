// Routes each name to one of two loaders by a predicate.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/resources/detail/load_many.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle {

/// Names for which pred holds go to ifTrue, the others to ifFalse. pred must answer the same for
/// a name every time it is asked. Main thread only.
template <class T>
class IfThenElseLoader final : public IOptimizedResourceLoader<T> {
 public:
  IfThenElseLoader(std::function<bool(const std::string&)> pred, LoaderPtr<T> then, LoaderPtr<T> else_)
      : pred_(std::move(pred)), ifTrue_(std::move(then)), ifFalse_(std::move(else_)) {}

  /// Both sides load at once; one array in the order of the names. When one side fails, the
  /// other side's resources are given back (also those that arrive afterwards).
  engine::rx::Observable<std::vector<ResourcePtr<T>>> LoadAsync(const std::vector<std::string>& names) override {
    detail::GatherPart<T> yes, no;
    std::vector<std::string> yesNames, noNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (pred_(names[i])) {
        yesNames.push_back(names[i]);
        yes.positions.push_back(i);
      }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!pred_(names[i])) {
        noNames.push_back(names[i]);
        no.positions.push_back(i);
      }
    }
    yes.load = detail::LoadMany<T>(ifTrue_, yesNames);
    no.load = detail::LoadMany<T>(ifFalse_, noNames);
    return detail::Gather<T>({std::move(yes), std::move(no)}, names.size());
  }
  engine::rx::Observable<ResourcePtr<T>> LoadAsync(const std::string& name) override {
    return pred_(name) ? ifTrue_->LoadAsync(name) : ifFalse_->LoadAsync(name);
  }
  ResourcePtr<T> Load(const std::string& name) override {
    return pred_(name) ? ifTrue_->Load(name) : ifFalse_->Load(name);
  }

 private:
  std::function<bool(const std::string&)> pred_;
  LoaderPtr<T> ifTrue_;
  LoaderPtr<T> ifFalse_;
};

}  // namespace KQ::AssetBundle
