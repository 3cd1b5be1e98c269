#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "run/env_progress_estimate.h"

namespace {

// The banner's bar: a step is a distance reached and, optionally, a revised way left; the fill
// never runs back, never passes full, and a way of zero or less (or no number) is full.
TEST(EnvProgressEstimate, TheFillTable) {
  struct Step {
    float distance;
    float revisedRemaining;  // NaN: no revision at this step
    float expected;
  };
  const float none = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    const char* what;
    float start;
    float estimate;
    std::vector<Step> steps;
  };
  const Row rows[] = {
      {"the first estimate of 1000", 100.0f, 1000.0f, {{100.0f, none, 0.0f}, {600.0f, none, 0.5f}, {1100.0f, none, 1.0f}, {5000.0f, none, 1.0f}}},
      {"a zero estimate is full at once", 0.0f, 0.0f, {{0.0f, none, 1.0f}, {10.0f, none, 1.0f}}},
      {"a negative estimate is full at once", 0.0f, -50.0f, {{0.0f, none, 1.0f}}},
      {"a longer revision slows the bar but never sends it back", 0.0f, 1000.0f, {{500.0f, 1000.0f, 0.5f}, {1000.0f, none, 0.75f}, {1500.0f, none, 1.0f}}},
      {"a revision to nothing left fills it", 0.0f, 1000.0f, {{200.0f, 0.0f, 1.0f}, {300.0f, none, 1.0f}}},
      {"a negative revision fills it", 0.0f, 1000.0f, {{200.0f, -30.0f, 1.0f}}},
      {"the runner moved back (a save-me): the bar holds", 0.0f, 1000.0f, {{400.0f, none, 0.4f}, {100.0f, none, 0.4f}}},
      {"no number for the way left: the bar holds", 0.0f, 1000.0f, {{400.0f, std::numeric_limits<float>::infinity(), 0.4f}, {900.0f, none, 0.4f}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EnvProgressEstimate bar;
    bar.Start(row.start, row.estimate);
    for (const Step& step : row.steps) {
      if (!std::isnan(step.revisedRemaining)) bar.Revise(step.distance, step.revisedRemaining);
      EXPECT_NEAR(bar.Fraction(step.distance), step.expected, 1e-5f) << step.distance;
    }
  }
}

}  // namespace
