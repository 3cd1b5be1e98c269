#pragma once

// What the tunnel's lightning needs of the runner's fog: whether a fog or whiteout fade runs,
// and the scene's fog density, which a flash takes over while it lasts (the runner's own fade
// waits meanwhile, so the two never write it in the same frame).
class TunnelWeather {
 public:
  virtual ~TunnelWeather() = default;
  static TunnelWeather* Current() { return current_; }
  static void Register(TunnelWeather* weather) { current_ = weather; }

  virtual bool InFogTransition() const = 0;
  virtual bool InWhiteout() const = 0;
  // The whiteout's fog is rising (its delay is over).
  virtual bool WhiteoutRising() const = 0;
  virtual float FogDensity() const = 0;
  // The flash writes the density; the runner's fog fade holds until `EndFlash`.
  virtual void SetFlashDensity(float density) = 0;
  virtual void EndFlash() = 0;

 private:
  static inline TunnelWeather* current_ = nullptr;
};
