// Conveniences that replace one coordinate of a transform's or a body's vectors.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Body;
class Transform;
}  // namespace engine

namespace Vorn {

/// Each Set... replaces one coordinate and keeps the other two. Main thread only.
namespace TransformExtension {
/// The negated right, up and forward directions.
glm::vec3 GetLeft(const engine::Transform& t);
glm::vec3 GetDown(const engine::Transform& t);
glm::vec3 GetBack(const engine::Transform& t);
void SetPositionX(engine::Transform& t, float v);
void SetPositionY(engine::Transform& t, float v);
void SetPositionZ(engine::Transform& t, float v);
void SetLocalPositionX(engine::Transform& t, float v);
void SetLocalPositionY(engine::Transform& t, float v);
void SetLocalPositionZ(engine::Transform& t, float v);
void SetLocalScaleX(engine::Transform& t, float v);
void SetLocalScaleY(engine::Transform& t, float v);
void SetLocalScaleZ(engine::Transform& t, float v);
/// Degrees.
void SetEulerAnglesX(engine::Transform& t, float v);
void SetEulerAnglesY(engine::Transform& t, float v);
void SetEulerAnglesZ(engine::Transform& t, float v);
void SetLocalEulerAnglesX(engine::Transform& t, float v);
void SetLocalEulerAnglesY(engine::Transform& t, float v);
void SetLocalEulerAnglesZ(engine::Transform& t, float v);
}  // namespace TransformExtension

/// The same for a physics body's velocity (units/s) and position.
namespace RigidbodyExtension {
void SetVelocityX(engine::Body& b, float v);
void SetVelocityY(engine::Body& b, float v);
void SetVelocityZ(engine::Body& b, float v);
void SetPositionX(engine::Body& b, float v);
void SetPositionY(engine::Body& b, float v);
void SetPositionZ(engine::Body& b, float v);
}  // namespace RigidbodyExtension

}  // namespace Vorn
