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
};
