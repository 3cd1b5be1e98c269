#pragma once

// The fill of the change-of-set banner's bar: how far the runner has come toward the tunnel
// since the change was asked for. The estimate of the way left may be revised (when the
// tunnel's entrance is laid); the fill never runs backwards, never past full, and a way of
// zero or less reads as full, and a way that is no number holds the bar where it is.
class EnvProgressEstimate {
 public:
  static constexpr float kFirstEstimate = 1000.0f;

  // The bar starts empty at `distance`, full after `estimate` more.
  void Start(float distance, float estimate = kFirstEstimate);
  // `remaining` more from `distance` fills it, from where it stands now.
  void Revise(float distance, float remaining);
  // The fill at `distance`, in [0, 1].
  float Fraction(float distance);

 private:
  float from_ = 0.0f;
  float span_ = kFirstEstimate;
  float base_ = 0.0f;
  float shown_ = 0.0f;
};
