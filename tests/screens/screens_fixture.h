#pragma once

#include <functional>
#include <memory>

#include "game/binding_fixture.h"
#include "engine/player_prefs.h"
#include "engine/ui/ui_test_driver.h"
#include "game/window_session.h"
#include "scripted_content.h"
#include "ui/ui_manager_qix.h"

// The window's game without a window, opened on the hub, with scripted content delivery.
class ScreensTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // `beforeStart` runs once the session exists (the stored settings are this test's).
  std::unique_ptr<game::WindowSession> OpenOnHub(const std::function<void()>& beforeStart = {},
                                                 int screenHeight = 720) {
    auto session = std::make_unique<game::WindowSession>(Options(5), false);
    session->UseContentDelivery(&content_);
    if (beforeStart) beforeStart();
    session->StartOnHub(screenHeight);
    return session;
  }
  static void Frames(game::WindowSession& s, int frames) {
    for (int i = 0; i < frames; ++i) s.StepFrame(kDt);
  }
  static void Seconds(game::WindowSession& s, float seconds) { Frames(s, static_cast<int>(seconds * 60.0f + 0.5f)); }
  // The hub's logo and bottom panel are in: the panel's arrival steps have run.
  static void HubIn(game::WindowSession& s) { Seconds(s, 1.2f); }

  ScriptedContent content_;
};
