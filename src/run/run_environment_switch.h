#pragma once

// What the run needs of the environment switcher, which carries the runner through a
// transition tunnel into another environment set over many frames.
class RunEnvironmentSwitch {
 public:
  virtual ~RunEnvironmentSwitch() = default;
  // A switch is under way (any state but inactive).
  virtual bool IsActive() const = 0;
  // The switcher is already waiting to change set.
  virtual bool WantsNewSet() const = 0;
  virtual void RequestEnvironmentSetChange(int environmentSetId) = 0;
  // How long before its end a journey asks for the tunnel, for the current set.
  virtual float TunnelBufferDistance() const = 0;
  // A run starts: no change is pending, the next one is the run's first.
  virtual void Reset() {}
  // The runner was reset before the change it asked for began.
  virtual void CancelEnvironmentSetChange() {}
  // The run lays its track in `wanted`: the set it starts in (`wanted` when usable on the
  // device, otherwise the first built-in set) is put in force and returned.
  virtual int RunStartsIn(int wanted) { return wanted; }
};
