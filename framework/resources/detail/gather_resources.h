// Many loads into one ordered array, where a failure gives back everything the others deliver.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/subject.h"
#include "framework/resources/i_disposable_resource.h"

namespace KQ::AssetBundle::detail {

/// One load of several resources, each to be put at a position of the result.
template <class T>
struct GatherPart {
  engine::rx::Observable<std::vector<ResourcePtr<T>>> load;
  std::vector<std::size_t> positions;  // element k of the load's array goes to positions[k]
};

template <class T>
void DisposeAll(const std::vector<ResourcePtr<T>>& all) {
  for (const auto& r : all)
    if (r) r->Dispose();
}

/// On subscription, starts every part at once and delivers one array of `size` once all have
/// delivered (a part that ends without an array leaves nulls). The first error fails the result:
/// what was gathered is disposed, and so is whatever the other parts deliver later (they are
/// left running for that). Unsubscribing before the end stops the parts and disposes what was
/// gathered; nobody else holds it. `held` are resources the caller already took: they are part
/// of the result and are given back on failure like the rest.
template <class T>
engine::rx::Observable<std::vector<ResourcePtr<T>>> Gather(std::vector<GatherPart<T>> parts, std::size_t size,
                                                           std::vector<ResourcePtr<T>> held = {}) {
  using Array = std::vector<ResourcePtr<T>>;
  return engine::rx::Observable<Array>(
      [parts = std::move(parts), size, held = std::move(held)](engine::rx::ObserverPtr<Array> down) mutable {
        struct State {
          Array result;
          std::size_t pending = 0;
          bool ended = false;  // delivered, failed or unsubscribed: later arrivals are given back
          bool failed = false;
          engine::rx::CompositeDisposable subscriptions;
        };
        auto s = std::make_shared<State>();
        s->result = held.empty() ? Array(size) : held;
        s->result.resize(size);
        held.clear();
        s->pending = parts.size();
        if (s->pending == 0) {
          s->ended = true;
          down->OnNext(s->result);
          down->OnCompleted();
          return engine::rx::Disposable();
        }
        for (auto& part : parts) {
          auto got = std::make_shared<bool>(false);
          auto positions = part.positions;
          s->subscriptions.Add(part.load.Subscribe(
              [s, got, positions](const Array& arrived) {
                if (s->ended || *got) {
                  DisposeAll(arrived);
                  return;
                }
                *got = true;
                for (std::size_t k = 0; k < arrived.size(); ++k) {
                  if (k < positions.size())
                    s->result[positions[k]] = arrived[k];
                  else if (arrived[k])
                    arrived[k]->Dispose();
                }
              },
              [s, down](std::exception_ptr e) {
                if (s->ended) return;
                s->ended = s->failed = true;
                Array gathered = std::move(s->result);
                s->result.clear();
                DisposeAll(gathered);
                down->OnError(e);
              },
              [s, down] {
                if (s->ended || --s->pending > 0) return;
                s->ended = true;
                Array done = std::move(s->result);
                s->result.clear();
                down->OnNext(done);
                down->OnCompleted();
              }));
        }
        return engine::rx::Disposable::Create([s] {
          if (s->failed) return;  // the parts still running give back what they deliver
          s->subscriptions.Dispose();
          if (s->ended) return;
          s->ended = true;
          DisposeAll(s->result);
          s->result.clear();
        });
      });
}

/// A single-resource load as a one-element array load.
template <class T>
engine::rx::Observable<std::vector<ResourcePtr<T>>> AsArray(const engine::rx::Observable<ResourcePtr<T>>& load) {
  return load.Select([](const ResourcePtr<T>& r) { return std::vector<ResourcePtr<T>>{r}; });
}

/// A shared load: the first subscriber starts it, every subscriber gets its one result, and one
/// that comes after the result gets it at once. The load runs on when subscribers leave.
template <class V>
engine::rx::Observable<V> ShareLast(engine::rx::Observable<V> source) {
  engine::rx::AsyncSubject<V> subject;
  auto started = std::make_shared<bool>(false);
  return engine::rx::Observable<V>([subject, started, source](engine::rx::ObserverPtr<V> down) {
    engine::rx::Disposable d = subject.Subscribe(std::move(down));
    if (!*started) {
      *started = true;
      source.Subscribe(subject.AsObserver());
    }
    return d;
  });
}

}  // namespace KQ::AssetBundle::detail
