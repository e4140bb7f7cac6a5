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
glm::vec3 GetLeft(const Transform& t) { return -t.right(); }
glm::vec3 GetDown(const Transform& t) { return -t.up(); }
glm::vec3 GetBack(const Transform& t) { return -t.forward(); }

#define VORN_REPLACE(Name, axis, Getter, Setter)                                        \
  void Name(Transform& t, float v) {                                                    \
    Replace(                                                                            \
        axis, v, [&] { return t.Getter(); }, [&](const glm::vec3& x) { t.Setter(x); }); \
  }
VORN_REPLACE(SetPositionX, 0, position, SetPosition)
VORN_REPLACE(SetPositionY, 1, position, SetPosition)
VORN_REPLACE(SetPositionZ, 2, position, SetPosition)
VORN_REPLACE(SetLocalPositionX, 0, localPosition, SetLocalPosition)
VORN_REPLACE(SetLocalPositionY, 1, localPosition, SetLocalPosition)
VORN_REPLACE(SetLocalPositionZ, 2, localPosition, SetLocalPosition)
VORN_REPLACE(SetLocalScaleX, 0, localScale, SetLocalScale)
VORN_REPLACE(SetLocalScaleY, 1, localScale, SetLocalScale)
VORN_REPLACE(SetLocalScaleZ, 2, localScale, SetLocalScale)
VORN_REPLACE(SetEulerAnglesX, 0, eulerAngles, SetEulerAngles)
VORN_REPLACE(SetEulerAnglesY, 1, eulerAngles, SetEulerAngles)
VORN_REPLACE(SetEulerAnglesZ, 2, eulerAngles, SetEulerAngles)
VORN_REPLACE(SetLocalEulerAnglesX, 0, localEulerAngles, SetLocalEulerAngles)
VORN_REPLACE(SetLocalEulerAnglesY, 1, localEulerAngles, SetLocalEulerAngles)
VORN_REPLACE(SetLocalEulerAnglesZ, 2, localEulerAngles, SetLocalEulerAngles)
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
