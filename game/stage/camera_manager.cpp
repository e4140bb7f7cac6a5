// CameraManager: the late smoothing step.
#include "game/stage/camera_manager.h"

#include "engine/core/field_reader.h"
#include "engine/render/camera.h"
#include "engine/rx/object_streams.h"

namespace Vorn {

void CameraManager::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Camera>("mainCamera")) mainCamera_ = c->ref<engine::Camera>();
  if (auto* go = reader.Object("cameraPosTr")) cameraPosTr_ = go->transform().ref<engine::Transform>();
  if (auto* go = reader.Object("cameraAimTr")) cameraAimTr_ = go->transform().ref<engine::Transform>();
}

float CameraManager::FittedOrthoSize(float orthoSize, float aspect) {
  if (!(aspect > 0.0f) || aspect >= kReferenceAspect) return orthoSize;
  return orthoSize * (kReferenceAspect / aspect);
}

void CameraManager::Initialize() {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return;
  tempCameraAim_ = cameraAimTr_ ? cameraAimTr_->position() : cam->transform().position() + glm::vec3(0, 0, 10);
  tempCameraPos_ = cameraPosTr_ ? cameraPosTr_->position() : cam->transform().position();
  // Once stepped, the camera holds the fitted zoom; the authored one is what the step smooths.
  tempOrthoSize_ = toOrthoSize_ = initialized_ ? tempOrthoSize_ : cam->orthographicSize();
  initialOrthoSize_ = toOrthoSize_;
  initialFocus_ = tempCameraAim_;
  if (initialized_) return;
  initialized_ = true;
  engine::Ref<CameraManager> self = ref<CameraManager>();
  engine::rx::LateUpdateAsObservable(gameObject())
      .Subscribe([self] {
        if (auto* m = self.Get()) m->Step();
      })
      .AddTo(*this);
}

void CameraManager::Step() {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return;
  if (auto* aim = cameraAimTr_.Get()) tempCameraAim_ = glm::mix(tempCameraAim_, aim->position(), kSmoothing);
  if (auto* pos = cameraPosTr_.Get()) tempCameraPos_ = glm::mix(tempCameraPos_, pos->position(), kSmoothing);
  cam->transform().SetPosition(tempCameraPos_);
  if (glm::distance(tempCameraAim_, tempCameraPos_) > 1e-6f) cam->transform().LookAt(tempCameraAim_, {0, 1, 0});
  tempOrthoSize_ += (toOrthoSize_ - tempOrthoSize_) * kSmoothing;
  cam->SetOrthographicSize(FittedOrthoSize(tempOrthoSize_, cam->aspect()));
}

void CameraManager::SnapToTargets() {
  if (auto* aim = cameraAimTr_.Get()) tempCameraAim_ = aim->position();
  if (auto* pos = cameraPosTr_.Get()) tempCameraPos_ = pos->position();
  tempOrthoSize_ = toOrthoSize_;
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return;
  cam->transform().SetPosition(tempCameraPos_);
  if (glm::distance(tempCameraAim_, tempCameraPos_) > 1e-6f) cam->transform().LookAt(tempCameraAim_, {0, 1, 0});
  cam->SetOrthographicSize(FittedOrthoSize(tempOrthoSize_, cam->aspect()));
}

void CameraManager::SetCameraFocus(const glm::vec3& focusPos, float orthoSize) {
  if (auto* pos = cameraPosTr_.Get()) pos->SetPosition(focusPos + glm::vec3(0, 0, -10));
  if (auto* aim = cameraAimTr_.Get()) aim->SetPosition(focusPos);
  toOrthoSize_ = orthoSize;
}

}  // namespace Vorn
