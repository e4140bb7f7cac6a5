// A component for tests that records its lifecycle hooks and reads a few fields.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"

namespace testing_support {

/// Every hook appends "<object>:<Hook>" to events(). Registered as "Probe".
class Probe : public engine::Component {
 public:
  static std::vector<std::string>& events();
  static void Register();

  int value = 0;
  std::string label;
  engine::Transform* target = nullptr;
  std::vector<engine::GameObject*> list;

  void ReadFields(engine::FieldReader& r) override {
    value = r.Int("value", 0);
    label = r.String("label");
    target = r.Ref<engine::Transform>("target");
    list = r.ObjectList("list");
  }

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

 private:
  void Record(const char* hook) { events().push_back(GetGameObject().Name() + ":" + hook); }
};

}  // namespace testing_support
