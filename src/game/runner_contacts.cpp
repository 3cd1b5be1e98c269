/*
 * Gives the runner two trigger colliders and carries their contacts back to it. The constructor
 * builds an object with a collider and a relay for each, and registers the colliders as contact
 * sources; Follow then keeps them in place. A contact arrives at a relay, which translates the
 * scene layer through RunLayerOf and calls the runner's own trigger handler. The runner is held by
 * reference and by the relays' pointers, so it must outlive this object.
 */
#include "game/runner_contacts.h"

#include <string_view>

#include "engine/capsule_collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/sphere_collider.h"
#include "run/game_player.h"

namespace {

struct LayerLink {
  std::string_view sceneLayer;
  int runLayer;
};

// The scene's collider layers by name, as the runner numbers them.
constexpr LayerLink kLayerLinks[] = {
    {"waterCollider", GamePlayer::kWaterColliderLayer},
    {"turncolliders", GamePlayer::kTurnColliderLayer},
    {"obstacleColliders", GamePlayer::kObstacleColliderLayer},
    {"stumbleColliders", GamePlayer::kStumbleColliderLayer},
    {"Shadowbox", GamePlayer::kShadowBoxLayer},
    {"balloonentrance", GamePlayer::kBalloonEntranceLayer},
    {"balloonfail", GamePlayer::kBalloonFailLayer},
};

engine::GameObject& MakeColliderObject(const char* name) {
  auto& engine = engine::Engine::Shared();
  engine::GameObject& object = engine.scene().CreateObject(name);
  const int player = engine.layers().NameToLayer("Player");
  // A negative number means the scene has no such layer; the object then stays on the layer it was
  // created with.
  if (player >= 0) object.SetLayer(player);
  // Enemies know the runner by its tag when it meets their triggers.
  object.SetTag("Player");
  return object;
}

}  // namespace

int RunnerContacts::RunLayerOf(int sceneLayer) {
  const std::string& name = engine::Engine::Shared().layers().LayerToName(sceneLayer);
  for (const auto& link : kLayerLinks) {
    if (link.sceneLayer == name) return link.runLayer;
  }
  return -1;
}

RunnerContacts::RunnerContacts(GamePlayer& runner) : runner_(runner) {
  auto& physics = engine::Engine::Shared().physics();
  body_ = &MakeColliderObject("RunnerBody");
  bodyCollider_ = &body_->AddComponent<engine::CapsuleCollider>();
  bodyCollider_->isTrigger = true;
  bodyCollider_->radius = kBodyRadius;
  bodyCollider_->height = kBodyHeight;
  body_->AddComponent<RunnerContactRelay>().runner = &runner_;
  physics.AddContactSource(*bodyCollider_);

  foot_ = &MakeColliderObject("RunnerFoot");
  footCollider_ = &foot_->AddComponent<engine::SphereCollider>();
  footCollider_->isTrigger = true;
  footCollider_->radius = kFootRadius;
  auto& footRelay = foot_->AddComponent<RunnerContactRelay>();
  footRelay.runner = &runner_;
  footRelay.waterOnly = true;
  physics.AddContactSource(*footCollider_);
  // Puts both colliders on the runner at once, before the first frame's call.
  Follow();
}

RunnerContacts::~RunnerContacts() {
  auto& scene = engine::Engine::Shared().scene();
  for (engine::GameObject* object : {body_, foot_}) {
    // An object already pending destruction is not destroyed a second time.
    if (object != nullptr && !object->IsPendingDestroy()) scene.DestroyImmediate(*object);
  }
}

void RunnerContacts::Follow() {
  const float height = runner_.IsSliding ? kSlideHeight : kBodyHeight;
  bodyCollider_->height = height;
  bodyCollider_->radius = kBodyRadius * runner_.characterColliderRadius;
  // In the basket the body sits where the basket is, beside the path.
  body_->transform().SetPosition(runner_.position + runner_.colliderOffset + engine::kUp * (kBodyLift + height * 0.5f));
  // With a radius of 0.5 the sphere reaches from 0.8 below the runner's position to 0.2 above it.
  foot_->transform().SetPosition(runner_.position - engine::kUp * kFootDepth);
}

void RunnerContactRelay::OnTriggerEnter(engine::Collider& other) {
  if (runner == nullptr || runner->IsDead) return;
  const int layer = RunnerContacts::RunLayerOf(other.gameObject().layer());
  if (layer < 0) return;
  // Passes foot with water and body with anything else. Both colliders can enter the same water
  // trigger, and this keeps the body from reporting it too.
  if (waterOnly != (layer == GamePlayer::kWaterColliderLayer)) return;
  runner->OnTriggerEnter(RunCollider{layer, other.gameObject().tag(), true});
}
