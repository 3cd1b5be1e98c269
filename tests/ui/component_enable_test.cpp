/*
 * Checks when a component hears OnEnable in relation to Update. The recorder writes both calls
 * into one vector owned by the test, and the test runs a frame after each change, so the log shows
 * which frames got through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace engine::ui {
namespace {

// Writes down its enables and frames.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& log) : Component("Recorder"), log_(log) {}
  void OnEnable() override { log_.push_back("enable"); }
  void Update(float, float) override { log_.push_back("update"); }

 private:
  std::vector<std::string>& log_;
};

TEST(ComponentEnable, HeardBeforeTheFirstFrameAndAfterEveryPause) {
  UiRoot root;
  std::vector<std::string> log;
  Widget& panel = root.Top().Add<Panel>("panel");
  Component& recorder = panel.AddComponent<Recorder>(log);
  root.Update(0.0f, 0.0f);
  root.Update(0.0f, 0.0f);
  panel.SetActive(false);
  root.Update(0.0f, 0.0f);
  panel.SetActive(true);
  root.Update(0.0f, 0.0f);
  recorder.SetEnabled(false);
  root.Update(0.0f, 0.0f);
  recorder.SetEnabled(true);
  root.Update(0.0f, 0.0f);
  // Six frames leave four updates, because the frames with the panel inactive or the recorder
  // disabled log nothing. Each return adds one enable ahead of its update.
  EXPECT_EQ(log, (std::vector<std::string>{"enable", "update", "update", "enable", "update", "enable", "update"}));
}

}  // namespace
}  // namespace engine::ui
