// A source loader the test finishes by hand, in any order, counting what was given back.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/rx/subject.h"
#include "framework/resources/disposable_resource.h"
#include "framework/resources/i_resource_loader.h"

namespace testing_support {

using Text = std::string;
using TextResource = KQ::AssetBundle::ResourcePtr<Text>;

class FakeLoader : public KQ::AssetBundle::IResourceLoader<Text> {
 public:
  struct Call {
    std::string name;
    engine::rx::Subject<TextResource> result;
  };

  engine::rx::Observable<TextResource> LoadAsync(const std::string& name) override {
    calls.push_back({name, {}});
    return calls.back().result.AsObservable();
  }
  TextResource Load(const std::string& name) override {
    ++syncLoads;
    return missing.count(name) ? nullptr : Make(name);
  }

  /// Delivers call i: a resource of its name (null when the name is in `missing`), then completion.
  void Finish(std::size_t i) {
    auto result = calls.at(i).result;
    result.OnNext(missing.count(calls[i].name) ? nullptr : Make(calls[i].name));
    result.OnCompleted();
  }
  void Fail(std::size_t i) {
    calls.at(i).result.OnError(std::make_exception_ptr(engine::EngineError("load failed: " + calls[i].name)));
  }
  /// The call index of the first call for name.
  std::size_t IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].name == name) return i;
    return calls.size();
  }

  TextResource Make(const std::string& name) {
    auto made = std::make_shared<Text>(name + "#" + std::to_string(++made_[name]));
    return KQ::AssetBundle::DisposableResource::Create<Text>(
        engine::rx::Disposable::Create([this, name] { ++disposed[name]; }), made);
  }

  std::vector<Call> calls;
  std::map<std::string, int> disposed;
  std::map<std::string, bool> missing;
  int syncLoads = 0;

 private:
  std::map<std::string, int> made_;
};

/// What one load delivered.
template <class V>
struct Got {
  std::optional<V> value;
  bool failed = false;
  bool completed = false;
};

template <class V>
std::shared_ptr<Got<V>> Watch(const engine::rx::Observable<V>& load) {
  auto got = std::make_shared<Got<V>>();
  load.Subscribe([got](const V& v) { got->value = v; }, [got](std::exception_ptr) { got->failed = true; },
                 [got] { got->completed = true; });
  return got;
}

}  // namespace testing_support
