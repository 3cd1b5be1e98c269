/*
 * Turns raw notification counts into one display value per button of a screen. ButtonValues picks
 * the counts that matter to the screen and passes them through small helpers that settle on
 * hidden, exclamation or number. The position in the returned vector is the button number, so the
 * order of the entries must match the screen's buttons.
 */
#include "notifications/badge_counts.h"

namespace {

int CountOrHidden(int count) { return count > 0 ? count : -1; }
int MarkWhen(bool on) { return on ? 0 : -1; }

}  // namespace

int BadgeCounts::Completed() const {
  return OneShot(OneShotNotificationType::WeeklyChallengeCompleted) +
         OneShot(OneShotNotificationType::TeamChallengeCompleted) +
         OneShot(OneShotNotificationType::LegendaryChallengeCompleted);
}

int BadgeCounts::Moves() const {
  return OneShot(OneShotNotificationType::TopScorePositionWentUp) +
         OneShot(OneShotNotificationType::TopScorePositionWentDown) +
         OneShot(OneShotNotificationType::TopDistancePositionWentUp) +
         OneShot(OneShotNotificationType::TopDistancePositionWentDown);
}

// Sales and newly opened challenges are left out; they show up through their own buttons.
int BadgeCounts::Total() const {
  return Completed() + Store() + Moves() + characters + (landDownloadable ? 1 : 0) + charactersNewFeature;
}

// Completed wins over fresh: (2, 1) gives 2, (0, 1) gives 0 and (0, 0) gives -1.
int BadgeCounts::ChallengeValue(int completed, int fresh) {
  if (completed >= 1) return completed;
  return fresh >= 1 ? 0 : -1;
}

std::vector<int> BadgeCounts::ButtonValues(UiScreenName screen) const {
  using T = OneShotNotificationType;
  const int lands = landDownloadable ? 1 : 0;
  switch (screen) {
    // The store decides whether the badge shows, but the number is the total: 2 store items and 3
    // moves give 5, while 3 moves alone give -1.
    case UiScreenName::IDOL:
      return {Store() > 0 ? Total() : -1};
    case UiScreenName::MAIN:
      return {CountOrHidden(Store()),
              ChallengeValue(Completed(), OneShot(T::NewWeeklyChallenge) + OneShot(T::NewTeamChallenge)),
              MarkWhen(Moves() > 0),
              -1,
              CountOrHidden(characters + lands + charactersNewFeature),
              CountOrHidden(characters),
              MarkWhen(Sales() > 0),
              MarkWhen(characterSales > 0),
              MarkWhen(characterSales > 0)};
    case UiScreenName::UPGRADES:
      return {CountOrHidden(powerups), CountOrHidden(modifiers), CountOrHidden(consumables), -1};
    case UiScreenName::OBJECTIVES:
      return {ChallengeValue(OneShot(T::WeeklyChallengeCompleted), OneShot(T::NewWeeklyChallenge)),
              ChallengeValue(OneShot(T::TeamChallengeCompleted), OneShot(T::NewTeamChallenge)),
              CountOrHidden(OneShot(T::LegendaryChallengeCompleted))};
    case UiScreenName::LEADERBOARDS:
      return {MarkWhen(OneShot(T::TopDistancePositionWentUp) + OneShot(T::TopDistancePositionWentDown) > 0),
              MarkWhen(OneShot(T::TopScorePositionWentUp) + OneShot(T::TopScorePositionWentDown) > 0)};
    case UiScreenName::POSTRUN:
      return {CountOrHidden(Total()), CountOrHidden(Store()), MarkWhen(Sales() + characterSales > 0),
              MarkWhen(Sales() > 0)};
    case UiScreenName::WORLDOFQIX:
      // While the new-feature mark is 1, its exclamation takes the place of the character count.
      return {MarkWhen(landDownloadable), charactersNewFeature == 1 ? 0 : CountOrHidden(characters)};
  }
  // A screen without a case has no values, so its buttons are not touched.
  return {};
}
