// Many names through one loader: the step every multi-name load shares.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/resources/detail/gather_resources.h"
#include "framework/resources/i_resource_loader.h"

namespace KQ::AssetBundle::detail {

/// An optimized loader's own multi-name load; otherwise every name at once through LoadAsync,
/// ordered by position whatever order they finish in (see Gather for failures).
template <class T>
engine::rx::Observable<std::vector<ResourcePtr<T>>> LoadMany(const LoaderPtr<T>& src,
                                                             const std::vector<std::string>& names) {
  if (auto optimized = std::dynamic_pointer_cast<IOptimizedResourceLoader<T>>(src)) return optimized->LoadAsync(names);
  std::vector<GatherPart<T>> parts;
  parts.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) parts.push_back({AsArray<T>(src->LoadAsync(names[i])), {i}});
  return Gather<T>(std::move(parts), names.size());
}

}  // namespace KQ::AssetBundle::detail
