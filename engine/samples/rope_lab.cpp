// RopeLab: the scene's objects and the controller that turns touches into ropes.
#include "engine/samples/rope_lab.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_attachment.h"
#include "engine/rope/rope_collider.h"
#include "engine/rope/rope_renderer.h"
#include "engine/rx/frame_streams.h"

namespace engine::samples {
namespace {

constexpr float kMaxRopeLength = 9.0f;      // the game's longest single rope
constexpr float kTearMultiplier = 400.0f;  // between a walker landing (~60) and a dropped ball (~700), in force units
constexpr float kCubeImpulse = 7.0f;        // a 1-mass cube leaves the muzzle at 7 units/s
constexpr float kPinRadius = 0.22f;
constexpr float kCameraDepth = 10.0f;  // camera at z = -10, the stage at z = 0
constexpr float kWalkSpeed = 1.0f;

const Color kRopeColours[] = {Color::Rgb(231, 76, 60), Color::Rgb(46, 134, 222), Color::Rgb(39, 174, 96),
                              Color::Rgb(243, 156, 18), Color::Rgb(142, 68, 173)};
const glm::vec2 kPins[] = {{-6.0f, 2.6f}, {-2.4f, 3.0f}, {1.6f, 2.6f},   {5.6f, 3.0f}, {-4.6f, -0.4f},
                           {0.0f, 0.2f},  {4.2f, -0.4f}, {-1.8f, -2.4f}, {2.6f, -2.6f}};

GameObject* Shape(const std::string& name, ShapeKind kind, Color colour, int order, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  auto* s = go->AddComponent<ShapeRenderer>();
  s->SetKind(kind);
  s->SetColor(colour);
  s->SetSortingOrder(order);
  return go;
}

/// Turns touches into ropes and runs the buttons. One per RopeLab scene.
class RopeLabController final : public Component {
 public:
  std::string TypeName() const override { return "RopeLabController"; }

  void Setup(Camera* camera, Transform* muzzle, TextRenderer* status) {
    camera_ = camera->GetRef<Camera>();
    muzzle_ = muzzle->GetRef<Transform>();
    status_ = status->GetRef<TextRenderer>();
    AddButton("Tearing: off", [this] { SetTearing(!tearing_); });
    AddButton("Fire cube", [this] { Fire(); });
    AddButton("Iron ball", [this] { DropBall(); });
    AddButton("Walker", [this] { SendWalker(); });
    AddButton("Clear", [this] { Clear(); });
  }

 protected:
  void Start() override {
    rx::EveryUpdate().Subscribe([this] { Tick(); }).AddTo(*this);
  }

 private:
  struct Button {
    Ref<GameObject> object;
    Ref<TextRenderer> label;
    RectF rect;
    std::function<void()> action;
  };
  struct Walker {
    Ref<Body> body;
  };

  void AddButton(const std::string& label, std::function<void()> action) {
    GameObject* bg = Shape("Button", ShapeKind::RoundedRect, Color::Rgb(255, 255, 255, 230), 100, &GetTransform());
    auto* s = bg->GetComponent<ShapeRenderer>();
    s->SetScreenSpace(true);
    s->SetSize({190, 56});
    s->SetCornerRadius(18);
    s->SetOutline(Color::Rgb(52, 73, 94), 3);
    GameObject* text = GameObject::Create("Label", &bg->GetTransform());
    auto* t = text->AddComponent<TextRenderer>();
    t->SetScreenSpace(true);
    t->SetText(label);
    t->SetFont("DejaVuSans-Bold");
    t->SetFontSize(22);
    t->SetColor(Color::Rgb(52, 73, 94));
    t->SetSortingOrder(101);
    buttons_.push_back({bg->GetRef(), t->GetRef<TextRenderer>(), {}, std::move(action)});
  }

  void LayoutButtons() {
    // A row along the bottom edge, whatever the window size (screen points are y-up).
    const float w = 190, h = 56, gap = 16;
    float x = 24, y = 20;
    for (auto& b : buttons_) {
      b.rect = {x, y, w, h};
      if (GameObject* go = b.object.Get()) go->GetTransform().SetLocalPosition({x + w / 2, y + h / 2, 0});
      x += w + gap;
    }
  }

  void Tick() {
    LayoutButtons();
    WalkWalkers();
    DropLostProps();
    for (const Touch& t : Input::UnclaimedTouches()) {
      if (t.phase == TouchPhase::Began && finger_ < 0) {
        if (PressButton(t.position)) continue;
        if (Collider* pin = PinAt(t.position)) {
          BeginRope(pin, ToWorld(t.position));
          finger_ = t.fingerId;
        }
        continue;
      }
      if (t.fingerId != finger_) continue;
      if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) DragTo(ToWorld(t.position));
      if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        DragTo(ToWorld(t.position));
        Release(t.phase == TouchPhase::Ended ? PinAt(t.position) : nullptr);
        finger_ = -1;
      }
    }
    UpdateStatus();
  }

  bool PressButton(glm::vec2 px) {
    for (auto& b : buttons_) {
      if (px.x >= b.rect.x && px.x <= b.rect.x + b.rect.w && px.y >= b.rect.y && px.y <= b.rect.y + b.rect.h) {
        b.action();
        return true;
      }
    }
    return false;
  }

  glm::vec2 ToWorld(glm::vec2 px) const {
    Camera* cam = camera_.Get();
    if (!cam) return px;
    return glm::vec2(cam->ScreenToWorldPoint({px.x, px.y, kCameraDepth}));
  }

  /// The pin under a screen point: the camera ray of at most 100 units, as the game casts it.
  Collider* PinAt(glm::vec2 px) const {
    Camera* cam = camera_.Get();
    if (!cam) return nullptr;
    glm::vec3 origin = cam->GetTransform().Position();
    glm::vec3 through = cam->ScreenToWorldPoint({px.x, px.y, kCameraDepth});
    auto hit = PhysicsWorld::Raycast(origin, through - origin, 100.0f);
    if (!hit || !hit->collider->GetGameObject().CompareTag("Pin")) return nullptr;
    return hit->collider;
  }

  void BeginRope(Collider* pin, glm::vec2 at) {
    GameObject* go = GameObject::Create("Rope", &GetTransform());
    Rope* rope = go->AddComponent<Rope>();
    GameObject* handle = GameObject::Create("Handle", &go->GetTransform());
    handle->GetTransform().SetPosition({pin->GetTransform().Position().x, pin->GetTransform().Position().y, 0});
    auto* start = go->AddComponent<RopeAttachment>();
    start->SetEnd(RopeEnd::Start);
    start->SetTarget(&pin->GetTransform());
    auto* end = go->AddComponent<RopeAttachment>();
    end->SetEnd(RopeEnd::End);
    end->SetTarget(&handle->GetTransform());
    auto* draw = go->AddComponent<RopeRenderer>();
    draw->SetColor(kRopeColours[colour_++ % std::size(kRopeColours)]);
    draw->SetOutline(Color::Rgb(44, 62, 80), 0.025f);
    draw->SetSortingOrder(5);
    rope->SetTearingEnabled(tearing_);
    rope->SetTearResistanceMultiplier(kTearMultiplier);
    dragging_ = rope->GetRef<Rope>();
    dragHandle_ = handle->GetTransform().GetRef<Transform>();
    dragPin_ = pin->GetTransform().GetRef<Transform>();
    DragTo(at);
  }

  void DragTo(glm::vec2 w) {
    Transform* handle = dragHandle_.Get();
    Transform* pin = dragPin_.Get();
    if (!handle || !pin) return;
    // Beyond reach the end stays at the last point it could reach.
    if (glm::distance(w, glm::vec2(pin->Position())) <= kMaxRopeLength) handle->SetPosition({w, 0});
  }

  void Release(Collider* pin) {
    Rope* rope = dragging_.Get();
    Transform* start = dragPin_.Get();
    if (rope && start && pin && &pin->GetTransform() != start &&
        glm::distance(glm::vec2(pin->GetTransform().Position()), glm::vec2(start->Position())) <= kMaxRopeLength) {
      if (Transform* handle = dragHandle_.Get()) handle->SetPosition({glm::vec2(pin->GetTransform().Position()), 0});
    } else if (rope) {
      // Let go in the air: the free end drops and the rope hangs from its pin.
      if (RopeAttachment* end = rope->EndAttachment()) end->SetTarget(nullptr);
      rope->SetAutoLength(false);
    }
    dragging_ = {};
    dragHandle_ = {};
    dragPin_ = {};
  }

  void SetTearing(bool on) {
    tearing_ = on;
    for (Rope* r : GetGameObject().GetComponentsInChildren<Rope>()) {
      r->SetTearingEnabled(on);
      r->SetTearResistanceMultiplier(kTearMultiplier);
    }
    if (TextRenderer* t = buttons_[0].label.Get()) t->SetText(on ? "Tearing: on" : "Tearing: off");
  }

  GameObject* Prop(const std::string& name, glm::vec2 at) {
    GameObject* go = GameObject::Create(name, &GetTransform());
    go->GetTransform().SetPosition({at, 0});
    go->AddComponent<RopeCollider>();
    props_.push_back(go->GetRef());
    return go;
  }

  void Fire() {
    Transform* muzzle = muzzle_.Get();
    if (!muzzle) return;
    GameObject* cube = Prop("Cube", glm::vec2(muzzle->Position()) + glm::vec2(0.5f, 0));
    auto* shape = cube->AddComponent<ShapeRenderer>();
    shape->SetKind(ShapeKind::Rect);
    shape->SetSize({0.35f, 0.35f});
    shape->SetColor(Color::Rgb(241, 196, 15));
    shape->SetOutline(Color::Rgb(44, 62, 80), 0.03f);
    shape->SetSortingOrder(8);
    cube->AddComponent<BoxCollider>()->SetSize({0.35f, 0.35f});
    Body* body = cube->AddComponent<Body>();
    body->SetMass(1.0f);
    body->SetBullet(true);
    body->AddImpulse({kCubeImpulse, 1.2f});
  }

  void DropBall() {
    // Above the newest rope's middle, or the scene's middle.
    glm::vec2 at(0.0f, 4.4f);
    auto ropes = GetGameObject().GetComponentsInChildren<Rope>();
    if (!ropes.empty()) {
      auto pts = ropes.back()->PathControlPoints();
      if (!pts.empty()) at.x = pts[pts.size() / 2].x;
    }
    GameObject* ball = Prop("IronBall", at);
    auto* shape = ball->AddComponent<ShapeRenderer>();
    shape->SetKind(ShapeKind::Circle);
    shape->SetRadius(0.35f);
    shape->SetColor(Color::Rgb(60, 64, 72));
    shape->SetOutline(Color::Rgb(30, 30, 36), 0.04f);
    shape->SetSortingOrder(8);
    ball->AddComponent<CircleCollider>()->SetRadius(0.35f);
    ball->AddComponent<Body>()->SetMass(10.0f);
  }

  void SendWalker() {
    // From above the pin the newest rope starts at, walking towards its other end.
    glm::vec2 at(-6.0f, 3.6f);
    float direction = 1.0f;
    auto ropes = GetGameObject().GetComponentsInChildren<Rope>();
    if (!ropes.empty()) {
      auto pts = ropes.back()->PathControlPoints();
      if (pts.size() >= 2) {
        at = glm::vec2(pts.front()) + glm::vec2(0, 0.7f);
        direction = pts.back().x >= pts.front().x ? 1.0f : -1.0f;
        at.x += 0.35f * direction;
      }
    }
    GameObject* walker = Prop("Walker", at);
    auto* shape = walker->AddComponent<ShapeRenderer>();
    shape->SetKind(ShapeKind::RoundedRect);
    shape->SetSize({0.4f, 0.8f});
    shape->SetCornerRadius(0.2f);
    shape->SetColor(Color::Rgb(255, 255, 255));
    shape->SetOutline(Color::Rgb(44, 62, 80), 0.04f);
    shape->SetSortingOrder(9);
    walker->AddComponent<CapsuleCollider>()->SetSize({0.4f, 0.8f});
    Body* body = walker->AddComponent<Body>();
    body->SetMass(0.5f);
    body->SetFixedRotation(true);
    walkers_.push_back({body->GetRef<Body>()});
    walkDirection_.push_back(direction);
  }

  void WalkWalkers() {
    // As the game walks its character: position and move-to, every frame.
    const float step = kWalkSpeed * static_cast<float>(Time::DeltaTime());
    for (size_t i = 0; i < walkers_.size(); ++i) {
      Body* b = walkers_[i].body.Get();
      if (!b) continue;
      glm::vec3 n = b->Position() + glm::vec3(step * walkDirection_[i], 0, 0);
      b->SetPosition(n);
      b->MovePosition(n);
    }
  }

  void DropLostProps() {
    for (auto& p : props_)
      if (GameObject* go = p.Get(); go && !go->IsDestroying()) {
        glm::vec3 at = go->GetTransform().Position();
        if (at.y < -12.0f || std::abs(at.x) > 20.0f) Destroy(go);
      }
    std::erase_if(props_, [](const Ref<GameObject>& r) { return !r; });
  }

  void Clear() {
    for (Rope* r : GetGameObject().GetComponentsInChildren<Rope>()) Destroy(&r->GetGameObject());
    for (auto& p : props_)
      if (GameObject* go = p.Get()) Destroy(go);
    props_.clear();
    walkers_.clear();
    walkDirection_.clear();
    dragging_ = {};
    dragHandle_ = {};
    dragPin_ = {};
    finger_ = -1;
  }

  void UpdateStatus() {
    TextRenderer* t = status_.Get();
    if (!t) return;
    // Pinned 20 px below the top edge, whatever the window height (screen points are y-up).
    t->GetTransform().SetPosition({24, static_cast<float>(Screen::Height()) - 20, 0});
    int ropes = 0, torn = 0;
    for (Rope* r : GetGameObject().GetComponentsInChildren<Rope>()) {
      ++ropes;
      torn += r->IsTorn();
    }
    std::string text = "RopeLab  -  drag from a pin to lay a rope (up to 9 units), let go over another pin to tie it\n";
    text += "ropes " + std::to_string(ropes) + ", torn " + std::to_string(torn) + "   tearing " +
            (tearing_ ? "on at " + std::to_string(static_cast<int>(kTearMultiplier)) : std::string("off"));
    if (Rope* r = dragging_.Get()) text += "   length " + std::to_string(r->RestLength()).substr(0, 4);
    t->SetText(text);
  }

  Ref<Camera> camera_;
  Ref<Transform> muzzle_;
  Ref<TextRenderer> status_;
  std::vector<Button> buttons_;
  std::vector<Ref<GameObject>> props_;
  std::vector<Walker> walkers_;
  std::vector<float> walkDirection_;
  Ref<Rope> dragging_;
  Ref<Transform> dragHandle_;
  Ref<Transform> dragPin_;
  int finger_ = -1;
  bool tearing_ = false;
  size_t colour_ = 0;
};

void Build(Scene&) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, 0, -kCameraDepth});
  Camera* camera = cam->AddComponent<Camera>();
  camera->SetOrthographicSize(5.0f);
  camera->SetBackgroundGradient(true, Color::Rgb(174, 214, 241), Color::Rgb(250, 229, 211));

  GameObject* ground = Shape("Ground", ShapeKind::Rect, Color::Rgb(120, 166, 90), 1);
  ground->GetTransform().SetPosition({0, -4.75f, 0});
  ground->GetComponent<ShapeRenderer>()->SetSize({40, 0.5f});
  ground->AddComponent<BoxCollider>()->SetSize({40, 0.5f});
  ground->AddComponent<RopeCollider>();

  GameObject* pins = GameObject::Create("Pins");
  for (glm::vec2 at : kPins) {
    GameObject* pin = Shape("Pin", ShapeKind::Circle, Color::White(), 10, &pins->GetTransform());
    pin->SetTag("Pin");
    pin->GetTransform().SetPosition({at, 0});
    auto* s = pin->GetComponent<ShapeRenderer>();
    s->SetRadius(kPinRadius);
    s->SetOutline(Color::Rgb(44, 62, 80), 0.06f);
    pin->AddComponent<CircleCollider>()->SetRadius(kPinRadius);
    pin->AddComponent<RopeCollider>();
  }

  GameObject* muzzle = Shape("Muzzle", ShapeKind::RoundedRect, Color::Rgb(52, 73, 94), 10);
  muzzle->GetTransform().SetPosition({-8.2f, 0.8f, 0});
  muzzle->GetComponent<ShapeRenderer>()->SetSize({0.9f, 0.45f});
  muzzle->GetComponent<ShapeRenderer>()->SetCornerRadius(0.12f);

  GameObject* status = GameObject::Create("Status");
  status->GetTransform().SetPosition({24, static_cast<float>(Screen::Height()) - 20, 0});
  auto* text = status->AddComponent<TextRenderer>();
  text->SetScreenSpace(true);
  text->SetFontSize(22);
  text->SetAlignment(TextAnchor::UpperLeft);
  text->SetColor(Color::Rgb(44, 62, 80));
  text->SetSortingOrder(100);

  GameObject* lab = GameObject::Create("RopeLab");
  lab->AddComponent<RopeLabController>()->Setup(camera, &muzzle->GetTransform(), text);
}

}  // namespace

void RegisterRopeLab() { SceneManager::RegisterBuilder(kRopeLabScene, Build); }

}  // namespace engine::samples
