// TransformExtension and RigidbodyExtension: read, replace one coordinate, write back.
#include "game/stage/transform_extension.h"

#include "engine/core/transform.h"
#include "engine/physics/body.h"

namespace Vorn {

namespace {
template <class Get, class Set>
void Replace(int axis, float v, Get get, Set set) {
  glm::vec3 x = get();
  x[axis] = v;
  set(x);
}
}  // namespace

namespace TransformExtension {
using engine::Transform;
glm::vec3 GetLeft(const Transform& t) { return -t.Right(); }
glm::vec3 GetDown(const Transform& t) { return -t.Up(); }
glm::vec3 GetBack(const Transform& t) { return -t.Forward(); }

#define VORN_REPLACE(Name, axis, Getter, Setter)                                        \
  void Name(Transform& t, float v) {                                                    \
    Replace(                                                                            \
        axis, v, [&] { return t.Getter(); }, [&](const glm::vec3& x) { t.Setter(x); }); \
  }
VORN_REPLACE(SetPositionX, 0, Position, SetPosition)
VORN_REPLACE(SetPositionY, 1, Position, SetPosition)
VORN_REPLACE(SetPositionZ, 2, Position, SetPosition)
VORN_REPLACE(SetLocalPositionX, 0, LocalPosition, SetLocalPosition)
VORN_REPLACE(SetLocalPositionY, 1, LocalPosition, SetLocalPosition)
VORN_REPLACE(SetLocalPositionZ, 2, LocalPosition, SetLocalPosition)
VORN_REPLACE(SetLocalScaleX, 0, LocalScale, SetLocalScale)
VORN_REPLACE(SetLocalScaleY, 1, LocalScale, SetLocalScale)
VORN_REPLACE(SetLocalScaleZ, 2, LocalScale, SetLocalScale)
VORN_REPLACE(SetEulerAnglesX, 0, EulerAngles, SetEulerAngles)
VORN_REPLACE(SetEulerAnglesY, 1, EulerAngles, SetEulerAngles)
VORN_REPLACE(SetEulerAnglesZ, 2, EulerAngles, SetEulerAngles)
VORN_REPLACE(SetLocalEulerAnglesX, 0, LocalEulerAngles, SetLocalEulerAngles)
VORN_REPLACE(SetLocalEulerAnglesY, 1, LocalEulerAngles, SetLocalEulerAngles)
VORN_REPLACE(SetLocalEulerAnglesZ, 2, LocalEulerAngles, SetLocalEulerAngles)
#undef VORN_REPLACE
}  // namespace TransformExtension

namespace RigidbodyExtension {
void SetVelocityX(engine::Body& b, float v) { b.SetVelocityX(v); }
void SetVelocityY(engine::Body& b, float v) { b.SetVelocityY(v); }
void SetVelocityZ(engine::Body& b, float v) { b.SetVelocityZ(v); }
void SetPositionX(engine::Body& b, float v) { b.SetPositionX(v); }
void SetPositionY(engine::Body& b, float v) { b.SetPositionY(v); }
void SetPositionZ(engine::Body& b, float v) { b.SetPositionZ(v); }
}  // namespace RigidbodyExtension

}  // namespace Vorn
