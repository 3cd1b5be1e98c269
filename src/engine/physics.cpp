/*
 * Tracks which colliders overlap from step to step and answers raycasts, for spheres, boxes and
 * capsules in world space. StepContacts tests the contact sources against the live colliders,
 * compares the result with the contacts kept from the previous step, and sends exits and then
 * enters through Deliver. Raycast keeps no state and walks all registered colliders instead. The
 * lists hold plain pointers and own nothing, so a collider must be unregistered before it is
 * destroyed.
 */
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

namespace {

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
  const Vector3 ab = b - a;
  const float lengthSqr = glm::dot(ab, ab);
  // A segment with no length is treated as a point, which avoids dividing by zero.
  if (lengthSqr < 1e-12f) return a;
  // The clamp keeps the result on the segment. From (0,0,0) to (10,0,0), the point (14,3,0)
  // projects to 1.4, is cut to 1 and gives the end b.
  return a + ab * Clamp01(glm::dot(p - a, ab) / lengthSqr);
}

// Measures the point along each box axis and limits it to the half extent. A point inside the box
// comes back unchanged. The axes must be unit length and perpendicular.
Vector3 ClosestOnBox(const Vector3& p, const WorldShape& box) {
  const Vector3 d = p - box.center;
  Vector3 result = box.center;
  for (int i = 0; i < 3; ++i) {
    const float extent = box.halfExtents[i];
    result += box.axes[i] * Clamp(glm::dot(d, box.axes[i]), -extent, extent);
  }
  return result;
}

// Finds the fractions s and t of the closest points on the two segments, with zero-length segments
// handled as points. For (0,0,0)-(4,0,0) and (6,1,0)-(6,3,0), s is cut from 1.5 to 1 and t from
// -0.5 to 0, so the result is 2² + 1² = 5.
float SegmentSegmentDistanceSqr(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= 1e-12f && e <= 1e-12f) return glm::dot(r, r);
  if (a <= 1e-12f) {
    t = Clamp01(f / e);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = Clamp01(-c / a);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;
      // Parallel segments make the denominator zero. Any s will then do as a start, so 0 is used
      // and t is worked out from it.
      s = denominator > 1e-12f ? Clamp01((b * f - c * e) / denominator) : 0.0f;
      t = (b * s + f) / e;
      // Moving t back to an end of the second segment changes the best point on the first, so s is
      // computed again for that end.
      if (t < 0.0f) {
        t = 0.0f;
        s = Clamp01(-c / a);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = Clamp01((b - c) / a);
      }
    }
  }
  const Vector3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

// Separating axis test: two boxes are apart exactly when their projections leave a gap on one of
// up to 15 axes, 3 face normals from each box and 9 edge cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  const Vector3 t = b.center - a.center;
  Vector3 axes[15];
  int count = 0;
  for (int i = 0; i < 3; ++i) axes[count++] = a.axes[i];
  for (int i = 0; i < 3; ++i) axes[count++] = b.axes[i];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const Vector3 axis = glm::cross(a.axes[i], b.axes[j]);
      // Parallel edges give a cross product near zero that cannot be normalized, and the face
      // normals already cover that case.
      if (glm::dot(axis, axis) > 1e-10f) axes[count++] = glm::normalize(axis);
    }
  }
  for (int k = 0; k < count; ++k) {
    const Vector3& axis = axes[k];
    float ra = 0.0f, rb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ra += a.halfExtents[i] * std::fabs(glm::dot(a.axes[i], axis));
      rb += b.halfExtents[i] * std::fabs(glm::dot(b.axes[i], axis));
    }
    // Touching counts as overlap: half extents 1 and 1 with centres 2 apart give 2 > 2, which is
    // false, so no gap is found.
    if (std::fabs(glm::dot(t, axis)) > ra + rb) return false;
  }
  return true;
}

bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
  // Alternating projection between two convex sets converges to their closest pair.
  Vector3 onSegment = ClosestOnSegment(box.center, capsule.a, capsule.b);
  Vector3 onBox = ClosestOnBox(onSegment, box);
  // A fixed number of rounds bounds the cost. Both points stay on their shapes, so the distance
  // compared below is an upper bound on the true one.
  for (int i = 0; i < 6; ++i) {
    onSegment = ClosestOnSegment(onBox, capsule.a, capsule.b);
    onBox = ClosestOnBox(onSegment, box);
  }
  return SqrMagnitude(onSegment - onBox) <= capsule.radius * capsule.radius;
}

// Solves for the nearer crossing and requires a unit direction. For a sphere of radius 2 centred
// 10 ahead, b is -10, c is 96 and h is 4, so t is 10 - 2 = 8. A sphere behind the origin, or one
// containing it, gives a negative t and no hit.
bool RaySphere(const Vector3& origin, const Vector3& dir, const Vector3& center, float radius, float& t) {
  const Vector3 oc = origin - center;
  const float b = glm::dot(oc, dir);
  const float c = glm::dot(oc, oc) - radius * radius;
  const float h = b * b - c;
  if (h < 0.0f) return false;
  t = -b - std::sqrt(h);
  return t >= 0.0f;
}

// Slab test: the ray is inside the box while it is between all three pairs of faces, so the latest
// entry must not come after the earliest exit.
bool RayBox(const Vector3& origin, const Vector3& dir, const WorldShape& box, float& t, Vector3& normal) {
  float tMin = 0.0f, tMax = 1e30f;
  int hitAxis = -1;
  float hitSign = 1.0f;
  const Vector3 d = box.center - origin;
  for (int i = 0; i < 3; ++i) {
    const float e = glm::dot(box.axes[i], d);
    const float f = glm::dot(box.axes[i], dir);
    const float h = box.halfExtents[i];
    if (std::fabs(f) > 1e-9f) {
      // For a face pair centred 10 ahead with half extent 1, these are 11 and 9; the swap makes 9
      // the entry and 11 the exit.
      float t1 = (e + h) / f, t2 = (e - h) / f;
      float sign = -1.0f;
      if (t1 > t2) {
        std::swap(t1, t2);
        sign = 1.0f;
      }
      // tMin starts at 0, so only entries ahead of the origin count, and the axis of the last
      // entry supplies the normal.
      if (t1 > tMin) {
        tMin = t1;
        hitAxis = i;
        hitSign = f > 0.0f ? -1.0f : 1.0f;
        (void)sign;
      }
      tMax = std::min(tMax, t2);
      if (tMin > tMax) return false;
    } else if (-e - h > 0.0f || -e + h < 0.0f) {
      // A ray parallel to these faces never crosses them, so it misses unless its origin lies
      // between them.
      return false;
    }
  }
  if (hitAxis < 0) return false;  // the ray starts inside the box
  t = tMin;
  normal = box.axes[hitAxis] * hitSign;
  return true;
}

// Tries the cylinder side first and then the two end spheres, keeping the smallest distance. A
// best of -1 means nothing has been hit so far. The direction must be unit length.
bool RayCapsule(const Vector3& origin, const Vector3& dir, const WorldShape& capsule, float& t) {
  const Vector3 ba = capsule.b - capsule.a;
  const Vector3 oa = origin - capsule.a;
  const float baba = glm::dot(ba, ba);
  const float r = capsule.radius;
  float best = -1.0f;
  if (baba > 1e-12f) {
    const float bard = glm::dot(ba, dir), baoa = glm::dot(ba, oa), rdoa = glm::dot(dir, oa), oaoa = glm::dot(oa, oa);
    const float a = baba - bard * bard;
    const float b = baba * rdoa - baoa * bard;
    const float c = baba * oaoa - baoa * baoa - r * r * baba;
    const float h = b * b - a * c;
    // For a ray parallel to the axis, a is zero and the division below would fail; such rays are
    // left to the caps.
    if (a > 1e-9f && h >= 0.0f) {
      const float tc = (-b - std::sqrt(h)) / a;
      const float y = baoa + tc * bard;
      // y is the hit's position along the axis scaled by the axis length squared, so 0 to baba is
      // the stretch between the two ends.
      if (y > 0.0f && y < baba && tc >= 0.0f) best = tc;
    }
  }
  // The caps (and every hit along a ray parallel to the axis).
  for (const Vector3& end : {capsule.a, capsule.b}) {
    float te = 0.0f;
    if (RaySphere(origin, dir, end, r, te) && (best < 0.0f || te < best)) best = te;
  }
  if (best < 0.0f) return false;
  t = best;
  return true;
}

}  // namespace

Physics& Physics::Current() { return Engine::Shared().physics(); }

void Physics::Register(Collider& collider) {
  if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
    // The number is given once per registration and is what live_ is sorted by; registering twice
    // changes nothing.
    collider.registrationOrder_ = nextRegistration_++;
    colliders_.push_back(&collider);
  }
}

void Physics::Activate(Collider& collider) {
  if (collider.registrationOrder_ == 0) Register(collider);
  // Sorted insertion keeps live_ in registration order however colliders are switched on:
  // activating 3, 1, 2 still gives 1, 2, 3, so contacts are found in a steady order. A collider
  // already present is not inserted again.
  const auto at = std::lower_bound(live_.begin(), live_.end(), collider.registrationOrder_,
                                   [](const Collider* c, std::uint64_t order) { return c->registrationOrder_ < order; });
  if (at == live_.end() || *at != &collider) live_.insert(at, &collider);
}

// Contacts stay behind on purpose of the flow: the next StepContacts no longer sees them and sends
// their exits.
void Physics::Deactivate(const Collider& collider) { std::erase(live_, &collider); }

// Drops every contact naming this collider without sending exits, since the pointer may be about
// to go stale.
void Physics::Unregister(Collider& collider) {
  std::erase(colliders_, &collider);
  std::erase(live_, &collider);
  std::erase(sources_, &collider);
  std::erase_if(contacts_, [&](const Contact& c) { return c.source == &collider || c.other == &collider; });
}

// Compares addresses without dereferencing, so it can be asked about a collider that a handler has
// already destroyed.
bool Physics::IsRegistered(const Collider* collider) const {
  return std::find(colliders_.begin(), colliders_.end(), collider) != colliders_.end();
}

void Physics::AddContactSource(Collider& collider) {
  if (std::find(sources_.begin(), sources_.end(), &collider) == sources_.end()) sources_.push_back(&collider);
}

void Physics::RemoveContactSource(const Collider& collider) {
  std::erase(sources_, &collider);
  // These contacts end silently, with no exit event. Contacts in which the collider is the other
  // side remain.
  std::erase_if(contacts_, [&](const Contact& c) { return c.source == &collider; });
}

void Physics::Clear() {
  colliders_.clear();
  live_.clear();
  sources_.clear();
  contacts_.clear();
}

bool Physics::Usable(const Collider* collider) { return collider && collider->isActiveAndEnabled(); }

// Bounding spheres rule out distant pairs cheaply, then each pair of kinds gets its own test.
// Mixed pairs swap arguments so that one order needs code. Distances are compared squared to avoid
// square roots.
bool Physics::Overlaps(const WorldShape& a, const WorldShape& b) {
  using Kind = WorldShape::Kind;
  const float reach = a.boundingRadius + b.boundingRadius;
  if (SqrMagnitude(a.center - b.center) > reach * reach) return false;
  if (a.kind == Kind::Sphere && b.kind == Kind::Sphere) return true;  // the bounding test was exact
  if (a.kind == Kind::Sphere && b.kind == Kind::Box) {
    return SqrMagnitude(ClosestOnBox(a.center, b) - a.center) <= a.radius * a.radius;
  }
  if (a.kind == Kind::Box && b.kind == Kind::Sphere) return Overlaps(b, a);
  if (a.kind == Kind::Sphere && b.kind == Kind::Capsule) {
    const float r = a.radius + b.radius;
    return SqrMagnitude(ClosestOnSegment(a.center, b.a, b.b) - a.center) <= r * r;
  }
  if (a.kind == Kind::Capsule && b.kind == Kind::Sphere) return Overlaps(b, a);
  if (a.kind == Kind::Capsule && b.kind == Kind::Capsule) {
    const float r = a.radius + b.radius;
    return SegmentSegmentDistanceSqr(a.a, a.b, b.a, b.b) <= r * r;
  }
  if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxBox(a, b);
  // Only capsule against box is left at this point, in either order.
  if (a.kind == Kind::Capsule) return CapsuleBox(a, b);
  return CapsuleBox(b, a);
}

void Physics::Deliver(Collider& source, Collider& other, bool enter, bool bothSides) {
  auto send = [enter](GameObject& object, Collider& against) {
    const auto& components = object.components();
    // The index and the size are checked afresh on each pass, because a handler may add or remove
    // components while the list is being walked.
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component& component = *components[i];
      if (!component.isActiveAndEnabled()) continue;
      if (enter) {
        component.OnTriggerEnter(against);
      } else {
        component.OnTriggerExit(against);
      }
    }
  };
  send(source.gameObject(), other);
  // The first side's handler may have destroyed either side on the spot.
  if (bothSides && IsRegistered(&source) && IsRegistered(&other)) send(other.gameObject(), source);
}

// Marks all contacts unseen, tests each usable source against the live shapes, then settles
// contacts_ before any handler runs. Contacts still unseen have ended, and new ones wait in
// contactScratch_.
void Physics::StepContacts() {
  for (auto& contact : contacts_) contact.seen = false;
  contactScratch_.clear();  // overlaps that began this step
  shapes_.clear();
  // Each candidate's world shape is computed once and shared by all sources. With no usable source
  // that work is skipped, and the contacts left over still end below.
  const bool anySource = std::any_of(sources_.begin(), sources_.end(), [](const Collider* c) { return Usable(c); });
  if (anySource) {
    for (Collider* other : live_) {
      if (Usable(other)) shapes_.push_back(ShapeOf{other, other->ComputeWorldShape()});
    }
  }
  for (std::size_t s = 0; s < sources_.size(); ++s) {
    Collider* source = sources_[s];
    if (!Usable(source)) continue;
    const WorldShape sourceShape = source->ComputeWorldShape();
    const GameObject* sourceObject = &source->gameObject();
    for (const ShapeOf& candidate : shapes_) {
      Collider* other = candidate.collider;
      if (other == source || &other->gameObject() == sourceObject) continue;
      // At least one of the two must be a trigger; two solid colliders produce no events.
      if (!source->isTrigger && !other->isTrigger) continue;
      if (!Overlaps(sourceShape, candidate.shape)) continue;
      bool known = false;
      const std::uint64_t generation = other->gameObject().generation();
      for (auto& contact : contacts_) {
        // The generation is part of the match. If a contact was made at generation 4 and the
        // object is now at 5, the old contact ends and a new one begins, even though the pointers
        // are equal.
        if (contact.source == source && contact.other == other && contact.otherGeneration == generation) {
          contact.seen = true;
          known = true;
          break;
        }
      }
      if (!known) contactScratch_.push_back(Contact{source, other, generation, true});
    }
  }
  // Ended overlaps first, so a collider handed from one spot to another sees exit before enter.
  ended_.clear();
  for (const auto& contact : contacts_) {
    if (!contact.seen) ended_.push_back(contact);
  }
  std::erase_if(contacts_, [](const Contact& c) { return !c.seen; });
  for (const auto& contact : contactScratch_) contacts_.push_back(contact);
  // Handlers may register and unregister colliders, so the lists walked are copies.
  const std::vector<Contact>& ended = ended_;
  for (const auto& contact : ended) {
    // An earlier handler in this loop may have unregistered either side, so both are checked
    // before being dereferenced.
    if (!IsRegistered(contact.source) || !IsRegistered(contact.other)) continue;
    // A pooled object handed out again never overlapped anything in its new life.
    const bool sameLife = contact.other->gameObject().generation() == contact.otherGeneration;
    // The source is told of the exit in any case; the other side hears it only if it is still in
    // the life that made the contact.
    Deliver(*contact.source, *contact.other, false, sameLife);
  }
  began_.assign(contactScratch_.begin(), contactScratch_.end());
  for (const auto& contact : began_) {
    if (IsRegistered(contact.source) && IsRegistered(contact.other)) Deliver(*contact.source, *contact.other, true, true);
  }
}

// Returns the nearest hit, or nothing for a zero direction or a distance that is not positive. The
// direction is normalized first, so t is a distance in world units. On a tie the collider
// registered earlier wins.
std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask, bool includeTriggers) const {
  const Vector3 dir = Normalized(direction);
  if (SqrMagnitude(dir) == 0.0f || !(maxDistance > 0.0f)) return std::nullopt;
  std::optional<RaycastHit> best;
  for (Collider* collider : colliders_) {
    if (!Usable(collider)) continue;
    if (!includeTriggers && collider->isTrigger) continue;
    const int layer = collider->layer();
    // Shifting by a negative amount or by more than 31 is undefined, so such layers are skipped. A
    // mask of 5, binary 101, accepts layers 0 and 2.
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) continue;
    const WorldShape shape = collider->ComputeWorldShape();
    // Broad phase: skip shapes the ray cannot reach.
    const Vector3 toCenter = shape.center - origin;
    const float along = glm::dot(toCenter, dir);
    // along is how far down the ray the centre lies. The first test drops shapes wholly behind the
    // origin or past the end, the second those whose bounding sphere lies off to the side.
    if (along < -shape.boundingRadius || along > maxDistance + shape.boundingRadius) continue;
    if (SqrMagnitude(toCenter - dir * along) > shape.boundingRadius * shape.boundingRadius) continue;
    float t = 0.0f;
    Vector3 normal(0.0f);
    bool hit = false;
    switch (shape.kind) {
      case WorldShape::Kind::Sphere:
        hit = RaySphere(origin, dir, shape.center, shape.radius, t);
        if (hit) normal = Normalized(origin + dir * t - shape.center);
        break;
      case WorldShape::Kind::Box: hit = RayBox(origin, dir, shape, t, normal); break;
      case WorldShape::Kind::Capsule:
        hit = RayCapsule(origin, dir, shape, t);
        if (hit) {
          const Vector3 point = origin + dir * t;
          // The normal points from the nearest spot on the capsule's axis to the hit, which suits
          // both the side and the caps.
          normal = Normalized(point - ClosestOnSegment(point, shape.a, shape.b));
        }
        break;
    }
    // The bounding test lets through shapes that straddle the end of the ray, so the exact
    // distance is checked here.
    if (!hit || t > maxDistance) continue;
    if (!best || t < best->distance) best = RaycastHit{collider, origin + dir * t, normal, t};
  }
  return best;
}

}  // namespace engine
