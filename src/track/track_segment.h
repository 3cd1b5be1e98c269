#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "track/piece_type.h"

enum class SegmentType : std::int32_t {
  NONE = 0, Intro = 1, RightLedgeGapLeftLedge = 2, DEMO = 3, QueuedOne = 4, MineDuck = 5, FHIntro = 6,
  DFIntro = 7, AMBIntro = 8, CVIntro = 9, TutorialJump = 10, TutorialKestor = 11, TutorialTurn = 12,
  TutorialSlide = 13, TutorialTilt = 14, TutorialEnemy = 15, TutorialMeter = 16, TutorialBalloon = 17, Total = 18,
};
enum class SegmentDifficulty : std::int32_t { Tutorial = 0, Easy = 1, Medium = 2, Hard = 3, Impossible = 4 };
// NONE keeps its stored value 2 but never stands for a real set when segments are matched.
enum class SegmentEnvSet : std::int32_t { Zuvaz = 0, Fernholm = 1, NONE = 2 };
enum class SegmentEnv : std::int32_t { env0 = 0, env1 = 1, env2 = 2 };

// Fixed, authored runs of piece types served ahead of the random choice: the opening
// stretch of each set and the tutorial lessons.
class TrackSegment {
 public:
  // Types the current tables cannot place are skipped when a segment is queued.
  using IsDefined = std::function<bool(PieceType)>;

  std::vector<PieceType> Pieces;  // an authored debugging segment

  static void PopulateSegmentDictionary();
  static const std::map<SegmentType, std::vector<PieceType>>& SegmentTable();
  static SegmentDifficulty DifficultyOf(SegmentType type);
  static SegmentEnvSet EnvSetOf(SegmentType type);
  static SegmentEnv EnvOf(SegmentType type);

  static void QueueSegmentWithType(SegmentType type, std::vector<PieceType>& queueList, const IsDefined& defined = {});
  static void QueueSegmentWithDifficulty(SegmentDifficulty difficulty, std::vector<PieceType>& queueList,
                                         const IsDefined& defined = {});
  static void QueueSegmentWithEnvInfo(int envSet, int env, int difficulty, std::vector<PieceType>& queueList,
                                      const IsDefined& defined = {});

  static void IntroTrack();
  static void FHIntroTrack();
  static void DFIntroTrack();
  static void AMBIntroTrack();
  static void CVIntroTrack();
  static void TutorialJump();
  static void TutorialKestor();
  static void TutorialTurn();
  static void TutorialSlide();
  static void TutorialTilt();
  static void TutorialEnemy();
  static void TutorialMeter();
  static void TutorialBalloon();

  // The lesson queued after lesson `tutorialSegmentId` ends, or NONE from 7 on.
  static SegmentType NextLesson(int tutorialSegmentId);
  // The opening segment of a set at run start (NONE for sets without one).
  static SegmentType OpeningSegmentForSet(int envset);
};
