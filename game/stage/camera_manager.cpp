// CameraManager: the late smoothing step.
#include "game/stage/camera_manager.h"

#include "engine/core/field_reader.h"
#include "engine/render/camera.h"
#include "engine/rx/object_streams.h"

namespace Vorn {

void CameraManager::ReadFields(engine::FieldReader& reader) {
  if (auto* c = reader.Ref<engine::Camera>("mainCamera")) mainCamera_ = c->GetRef<engine::Camera>();
  if (auto* go = reader.Object("cameraPosTr")) cameraPosTr_ = go->GetTransform().GetRef<engine::Transform>();
  if (auto* go = reader.Object("cameraAimTr")) cameraAimTr_ = go->GetTransform().GetRef<engine::Transform>();
}

float CameraManager::FittedOrthoSize(float orthoSize, float aspect) {
  if (!(aspect > 0.0f) || aspect >= kReferenceAspect) return orthoSize;
  return orthoSize * (kReferenceAspect / aspect);
}

void CameraManager::Initialize() {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return;
  tempCameraAim_ = cameraAimTr_ ? cameraAimTr_->Position() : cam->GetTransform().Position() + glm::vec3(0, 0, 10);
  tempCameraPos_ = cameraPosTr_ ? cameraPosTr_->Position() : cam->GetTransform().Position();
  // Once stepped, the camera holds the fitted zoom; the authored one is what the step smooths.
  tempOrthoSize_ = toOrthoSize_ = initialized_ ? tempOrthoSize_ : cam->OrthographicSize();
  initialOrthoSize_ = toOrthoSize_;
  initialFocus_ = tempCameraAim_;
  if (initialized_) return;
  initialized_ = true;
  engine::Ref<CameraManager> self = GetRef<CameraManager>();
  engine::rx::LateUpdateAsObservable(GetGameObject())
      .Subscribe([self] {
        if (auto* m = self.Get()) m->Step();
      })
      .AddTo(*this);
}

void CameraManager::Step() {
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return;
  if (auto* aim = cameraAimTr_.Get()) tempCameraAim_ = glm::mix(tempCameraAim_, aim->Position(), kSmoothing);
  if (auto* pos = cameraPosTr_.Get()) tempCameraPos_ = glm::mix(tempCameraPos_, pos->Position(), kSmoothing);
  cam->GetTransform().SetPosition(tempCameraPos_);
  if (glm::distance(tempCameraAim_, tempCameraPos_) > 1e-6f) cam->GetTransform().LookAt(tempCameraAim_, {0, 1, 0});
  tempOrthoSize_ += (toOrthoSize_ - tempOrthoSize_) * kSmoothing;
  cam->SetOrthographicSize(FittedOrthoSize(tempOrthoSize_, cam->Aspect()));
}

void CameraManager::SnapToTargets() {
  if (auto* aim = cameraAimTr_.Get()) tempCameraAim_ = aim->Position();
  if (auto* pos = cameraPosTr_.Get()) tempCameraPos_ = pos->Position();
  tempOrthoSize_ = toOrthoSize_;
  engine::Camera* cam = mainCamera_.Get();
  if (!cam) return;
  cam->GetTransform().SetPosition(tempCameraPos_);
  if (glm::distance(tempCameraAim_, tempCameraPos_) > 1e-6f) cam->GetTransform().LookAt(tempCameraAim_, {0, 1, 0});
  cam->SetOrthographicSize(FittedOrthoSize(tempOrthoSize_, cam->Aspect()));
}

void CameraManager::SetCameraFocus(const glm::vec3& focusPos, float orthoSize) {
  if (auto* pos = cameraPosTr_.Get()) pos->SetPosition(focusPos + glm::vec3(0, 0, -10));
  if (auto* aim = cameraAimTr_.Get()) aim->SetPosition(focusPos);
  toOrthoSize_ = orthoSize;
}

}  // namespace Vorn
