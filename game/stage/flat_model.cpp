// FlatModel: undo the parent's yaw, keep the facing as a mirror.
#include "game/stage/flat_model.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/rx/object_streams.h"

namespace Vorn {

void FlatModel::Start() {
  Apply();
  engine::Ref<FlatModel> self = GetRef<FlatModel>();
  engine::rx::LateUpdateAsObservable(*this)
      .Subscribe([self] {
        if (auto* m = self.Get()) m->Apply();
      })
      .AddTo(*this);
}

void FlatModel::Apply() {
  engine::Transform& t = GetTransform();
  engine::Transform* parent = t.Parent();
  if (!parent) return;
  const glm::quat parentRot = parent->Rotation();
  const bool facesLeft = parent->Forward().x < -1e-4f;
  // Keep the turn about z that physics may give (none for a fixed-rotation body): only the
  // parent's turn out of the plane is taken off.
  t.SetLocalRotation(glm::inverse(parentRot));
  glm::vec3 s = t.LocalScale();
  s.x = facesLeft ? -std::abs(s.x) : std::abs(s.x);
  t.SetLocalScale(s);
}

}  // namespace Vorn
