/*
 * Averages frame times over batches of kAveragedFrames and writes each result into a label
 * attached to the UI root. AddFrame collects three sums, and Text turns them into one line when a
 * batch is full. Sampling does not depend on visibility, so a hidden label still holds a recent
 * figure when it is shown.
 */
#include "ui/frame_rate_display.h"

#include <cstdio>
#include <memory>

#include "engine/ui/label.h"
#include "profile/settings.h"

FrameRateDisplay::FrameRateDisplay(engine::ui::UiRoot& root) {
  auto label = std::make_unique<engine::ui::Label>("frame_rate");
  label->SetAnchor({0.0f, 1.0f});
  label->pivot = {0.0f, 1.0f};
  label->position = {12.0f, -8.0f};
  label->size = {560.0f, 32.0f};
  label->fontSize = 22;
  label->alignment = engine::ui::Alignment::Left;
  label->color = {1.0f, 1.0f, 0.6f, 1.0f};
  label->SetDepth(1100);
  engine::ui::Widget& attached = root.Attach(std::move(label));
  label_ = &attached;
  SetShown(Settings::GetBool("show-frame-rate", false));
}

FrameRateDisplay::~FrameRateDisplay() {
  if (engine::ui::Widget* label = label_.Get()) label->Destroy();
}

void FrameRateDisplay::SetShown(bool shown) {
  if (engine::ui::Widget* label = label_.Get()) label->SetActive(shown);
}

bool FrameRateDisplay::IsShown() const {
  const engine::ui::Widget* label = label_.Get();
  return label != nullptr && label->ActiveSelf();
}

void FrameRateDisplay::AddFrame(double frameSeconds, double logicSeconds, double drawSeconds) {
  frameSum_ += frameSeconds;
  logicSum_ += logicSeconds;
  drawSum_ += drawSeconds;
  if (++frames_ < kAveragedFrames) return;
  // Text must run before the reset below, since it reads the sums and the frame count.
  if (auto* label = label_.As<engine::ui::Label>()) label->SetText(Text());
  frames_ = 0;
  frameSum_ = logicSum_ = drawSum_ = 0.0;
}

std::string FrameRateDisplay::Text() const {
  // Right after a reset there is nothing to divide by, so the label's last line is returned.
  if (frames_ == 0) {
    const auto* label = label_.As<engine::ui::Label>();
    return label != nullptr ? label->Text() : std::string();
  }
  char text[96];
  // Thirty frames summing to 0.5 s give 60.0 fps, and a logic sum of 0.06 s gives 2.00 ms.
  const double fps = frameSum_ > 0.0 ? frames_ / frameSum_ : 0.0;
  std::snprintf(text, sizeof text, "%.1f fps  logic %.2f ms  draw %.2f ms", fps, logicSum_ * 1000.0 / frames_,
                drawSum_ * 1000.0 / frames_);
  return text;
}
