#pragma once

// The runner's animation types. Types without clips (the zip line, the mine cart and the
// splat, waterfall and mine deaths) play nothing.
enum class AnimType : int {
  kRun = 0,
  kJump = 1,
  kSlide = 2,
  kSlideIdle = 3,
  kZiplineEnter = 4,
  kZiplineIdle = 5,
  kZiplineExit = 6,
  kMinecartEnter = 7,
  kMinecartIdle = 8,
  kMinecartExit = 9,
  kMinecartDuck = 10,
  kStumble = 11,
  kTurnLeft = 12,
  kTurnRight = 13,
  kWallFail = 14,
  kBalloonEnter = 15,
  kBalloonIdle = 16,
  kBalloonExit = 17,
  kLeftLedge = 18,
  kRightLedge = 19,
  kDeathSplat = 20,
  kDeathFall = 21,
  kDeathWaterfall = 22,
  kDeathMineDuck = 23,
  kPickedUp = 24,
  kPutDown = 25,
  kFlying = 26,
  kFloating = 27,
  kFloatingEnd = 28,
  kFloatingJump = 29,
  kBalloonStumble = 30,
  kBalloonExitFail = 31,
  kBalloonStumbleFail = 32,
  kBalloonPanic = 33,
  kBalloonLeanLeft = 34,
  kBalloonLeanRight = 35,
  kAnimTypeTotal = 36,
};

// How a clip that is not queued starts: alone on its layer, or alone on the model.
enum class PlayMode { StopSameLayer, StopAll };
