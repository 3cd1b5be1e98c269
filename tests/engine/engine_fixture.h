#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"

// A fresh engine per test, stepped at the default 1/60 s.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override { engine::Engine::Shared().Reset(); }

  engine::Engine& E() { return engine::Engine::Shared(); }
  engine::Scene& S() { return E().scene(); }
  void Frames(int count, double delta = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) E().Step(delta);
  }
};
