/*
 * Holds fixed piece lists for intros and tutorial lessons and appends a requested or drawn one to
 * the caller's queue. The lists share one table with three arrays, indexed by segment type, for
 * difficulty, set and zone. The first lookup fills the table through SegmentTable, which the other
 * lookups call before they read. Selection by difficulty or environment gathers the matching
 * types, draws one and passes it to QueueSegmentWithType, where pieces the caller's filter rejects
 * are dropped.
 */
#include "track/track_segment.h"

#include <array>

#include "engine/random.h"

namespace {

// Sizes the three arrays, so a type that gets stored must have a value from 0 to Total - 1.
constexpr int kSegmentCount = static_cast<int>(SegmentType::Total);

struct SegmentTables {
  std::map<SegmentType, std::vector<PieceType>> segments;
  std::array<SegmentDifficulty, kSegmentCount> difficulty{};
  std::array<SegmentEnvSet, kSegmentCount> envSet{};
  std::array<SegmentEnv, kSegmentCount> env{};
};

// Built on first use, so it is ready even when called while other static objects are being
// initialised.
SegmentTables& Tables() {
  static SegmentTables tables;
  return tables;
}

// Storing a type again replaces its list. Lessons and intros alike are recorded as Tutorial, with
// no particular set and zone env0.
void Store(SegmentType type, std::vector<PieceType> pieces) {
  auto& tables = Tables();
  tables.segments[type] = std::move(pieces);
  const auto index = static_cast<std::size_t>(type);
  tables.difficulty[index] = SegmentDifficulty::Tutorial;
  tables.envSet[index] = SegmentEnvSet::NONE;
  tables.env[index] = SegmentEnv::env0;
}

// Copies the whole group in order: {A, B} twice gives A, B, A, B. Zero or negative times gives an
// empty list.
std::vector<PieceType> Repeat(std::initializer_list<PieceType> group, int times) {
  std::vector<PieceType> pieces;
  for (int i = 0; i < times; ++i) pieces.insert(pieces.end(), group);
  return pieces;
}

// The two vectors must be distinct, since inserting a vector's own range into itself is undefined.
void Append(std::vector<PieceType>& to, const std::vector<PieceType>& more) { to.insert(to.end(), more.begin(), more.end()); }

void QueueChosen(const std::vector<SegmentType>& matches, std::vector<PieceType>& queueList,
                 const TrackSegment::IsDefined& defined) {
  // Leaves before the draw, so an empty match neither asks for an empty range nor advances the
  // random sequence.
  if (matches.empty()) return;
  const int pick = engine::GameRandom::Shared().Range(0, static_cast<int>(matches.size()));
  TrackSegment::QueueSegmentWithType(matches[pick], queueList, defined);
}

}  // namespace

using enum PieceType;

// Must reach the data through Tables(), not SegmentTable(): the map is empty at this point, and
// SegmentTable would call back here without end.
void TrackSegment::PopulateSegmentDictionary() {
  auto& tables = Tables();
  tables.segments.clear();
  // Set before the lists are stored, so that a type left without one stays Impossible while Store
  // overwrites the entries of the others.
  tables.difficulty.fill(SegmentDifficulty::Impossible);
  tables.envSet.fill(SegmentEnvSet::NONE);
  tables.env.fill(SegmentEnv::env0);
  IntroTrack();
  FHIntroTrack();
  DFIntroTrack();
  AMBIntroTrack();
  CVIntroTrack();
  TutorialJump();
  TutorialKestor();
  TutorialTurn();
  TutorialSlide();
  TutorialTilt();
  TutorialEnemy();
  TutorialMeter();
  TutorialBalloon();
}

const std::map<SegmentType, std::vector<PieceType>>& TrackSegment::SegmentTable() {
  // Emptiness serves as the "not filled yet" mark. Filling stores thirteen lists, so this happens
  // once and calling PopulateSegmentDictionary beforehand is optional.
  if (Tables().segments.empty()) PopulateSegmentDictionary();
  return Tables().segments;
}

SegmentDifficulty TrackSegment::DifficultyOf(SegmentType type) {
  // Called for its side effect: without it, a first call would read the arrays before they are
  // filled.
  SegmentTable();
  const auto index = static_cast<std::size_t>(type);
  // A negative type wraps to a huge index and takes the fallback, like one past the end.
  return index < Tables().difficulty.size() ? Tables().difficulty[index] : SegmentDifficulty::Impossible;
}
SegmentEnvSet TrackSegment::EnvSetOf(SegmentType type) {
  SegmentTable();
  const auto index = static_cast<std::size_t>(type);
  // The NONE fallback makes QueueSegmentWithEnvInfo pass over a type outside the table.
  return index < Tables().envSet.size() ? Tables().envSet[index] : SegmentEnvSet::NONE;
}
SegmentEnv TrackSegment::EnvOf(SegmentType type) {
  SegmentTable();
  const auto index = static_cast<std::size_t>(type);
  return index < Tables().env.size() ? Tables().env[index] : SegmentEnv::env0;
}

// Appends and leaves what is already queued in place. An empty filter accepts all pieces, and a
// type without a list adds nothing. A filter may thin a segment out: DFIntro without
// kTPStraightFlat queues four of its eight pieces.
void TrackSegment::QueueSegmentWithType(SegmentType type, std::vector<PieceType>& queueList, const IsDefined& defined) {
  const auto& table = SegmentTable();
  const auto found = table.find(type);
  if (found == table.end()) return;
  for (PieceType piece : found->second)
    if (!defined || defined(piece)) queueList.push_back(piece);
}

void TrackSegment::QueueSegmentWithDifficulty(SegmentDifficulty difficulty, std::vector<PieceType>& queueList,
                                              const IsDefined& defined) {
  std::vector<SegmentType> matches;
  // Difficulty has to match exactly. Tutorial draws among all stored lists, intros included, while
  // Impossible matches just the types without a list, so nothing gets queued.
  for (int i = 0; i < kSegmentCount; ++i)
    if (DifficultyOf(static_cast<SegmentType>(i)) == difficulty) matches.push_back(static_cast<SegmentType>(i));
  QueueChosen(matches, queueList, defined);
}

void TrackSegment::QueueSegmentWithEnvInfo(int envSet, int env, int difficulty, std::vector<PieceType>& queueList,
                                           const IsDefined& defined) {
  std::vector<SegmentType> matches;
  for (int i = 0; i < kSegmentCount; ++i) {
    const auto type = static_cast<SegmentType>(i);
    // A segment recorded for no particular set belongs to none, whatever the set's number.
    const auto segmentSet = EnvSetOf(type);
    if (segmentSet == SegmentEnvSet::NONE || static_cast<int>(segmentSet) != envSet) continue;
    if (static_cast<int>(EnvOf(type)) != env) continue;
    // Here the difficulty is a ceiling rather than an exact match, so easier segments take part in
    // the draw. The comparison relies on the enumerators rising with difficulty.
    if (static_cast<int>(DifficultyOf(type)) > difficulty) continue;
    matches.push_back(type);
  }
  QueueChosen(matches, queueList, defined);
}

void TrackSegment::IntroTrack() { Store(SegmentType::Intro, {kTPStraightFlat, kTPStraightFlat, kTPStraightFlat}); }

void TrackSegment::FHIntroTrack() {
  Store(SegmentType::FHIntro, {kTPForestStraight, kTPForestStraight, kTPForestStraight, kTPForestSlightLeft,
                               kTPForestSlightRight, kTPForestStraight});
}

void TrackSegment::DFIntroTrack() {
  Store(SegmentType::DFIntro, {kTPDarkForestStraight, kTPStraightFlat, kTPDarkForestSlightLeft, kTPStraightFlat,
                               kTPDarkForestSlightRight, kTPStraightFlat, kTPDarkForestStraight, kTPStraightFlat});
}

void TrackSegment::AMBIntroTrack() {
  Store(SegmentType::AMBIntro, {kTPFieldsStraight, kTPFieldsStraight, kTPFieldsStraightFlat, kTPFieldsUndulateUp,
                                kTPFieldsSlightLeft, kTPFieldsSlightRight});
}

void TrackSegment::CVIntroTrack() {
  Store(SegmentType::CVIntro, {kTPStraight, kTPStraight, kTPStraight, kTPCurveLeft, kTPStraight, kTPCurveRight});
}

void TrackSegment::TutorialJump() {
  Store(SegmentType::TutorialJump,
        {kTPForestStraightShort, kTPForestSlightLeft, kTPForestStraight, kTPForestStraightShort, kTPForestSlightRight,
         kTPForestStraight, kTPForestSlightLeft, kTPForestStraight, kTPForestJumpOver, kTPForestSlightLeft,
         kTPForestStraightShort, kTPForestSmallGap, kTPForestSlightRight});
}

void TrackSegment::TutorialKestor() {
  Store(SegmentType::TutorialKestor,
        {kTPForestStraight, kTPForestSlightRight, kTPForestStraight, kTPForestSlightLeft, kTPForestStraight,
         kTPForestStraightShort, kTPForestSmallGap, kTPForestLargeGap, kTPForestSlightLeft, kTPForestTurnRight,
         kTPForestStraight, kTPForestSlightRight, kTPForestTurnLeft, kTPForestSlightRight, kTPForestStraight,
         kTPForestSlightLeft, kTPForestStraight, kTPForestSlightRight, kTPForestStraight});
}

void TrackSegment::TutorialTurn() {
  Store(SegmentType::TutorialTurn,
        {kTPForestSlightRight, kTPForestStraight, kTPForestStraightShort, kTPForestSlightLeft, kTPForestStraight,
         kTPForestStraightShort, kTPForestTurnLeft, kTPForestStraightShort, kTPForestSlightLeft, kTPForestStraight,
         kTPForestTurnRight, kTPForestStraight});
}

// The list stays among forest pieces to its end; the lesson that follows in NextLesson opens with
// the forest exit.
void TrackSegment::TutorialSlide() {
  Store(SegmentType::TutorialSlide,
        {kTPForestSlightRight, kTPForestStraightShort, kTPForestSlightLeft, kTPForestStraight, kTPForestSlightLeft,
         kTPForestStraightShort, kTPForestSlideUnder, kTPForestStraight, kTPForestSlightRight,
         kTPForestStraightShort, kTPForestAnimatedJumpOrSlide, kTPForestSlightLeft});
}

// Built in stretches to keep the runs of equal curves readable: nine listed pieces, three right, a
// flat, three left, two straights, three right, a straight and the entrance, 23 in all.
void TrackSegment::TutorialTilt() {
  std::vector<PieceType> pieces = {kTPCurveRight, kTPStraight, kTPCurveRight, kTPStraight, kTPCurveRight,
                                   kTPCurveLeft, kTPStraight, kTPCurveRight, kTPAnimatedLeftLedge};
  Append(pieces, Repeat({kTPCurveRight}, 3));
  pieces.push_back(kTPStraightFlat);
  Append(pieces, Repeat({kTPCurveLeft}, 3));
  Append(pieces, Repeat({kTPStraight}, 2));
  Append(pieces, Repeat({kTPCurveRight}, 3));
  pieces.push_back(kTPStraight);
  // Has to stay last: the next lesson, TutorialMeter, starts on forest pieces without an entrance
  // of its own.
  pieces.push_back(kTPForestEntrance);
  Store(SegmentType::TutorialTilt, std::move(pieces));
}

// Opens with the forest exit because TutorialSlide, the lesson before it, ends inside the forest.
void TrackSegment::TutorialEnemy() {
  Store(SegmentType::TutorialEnemy, {kTPForestExit, kTPCurveLeft, kTPStraight, kTPEnemyMonkey, kTPStraight});
}

// Begins in the forest that TutorialTilt entered and leaves it just before the end, so that
// TutorialBalloon can start on plain curves.
void TrackSegment::TutorialMeter() {
  Store(SegmentType::TutorialMeter,
        {kTPForestSlightLeft, kTPForestStraight, kTPForestSlightRight, kTPForestStraight, kTPForestSlightRight,
         kTPForestStraightShort, kTPForestStraight, kTPForestSlightLeft, kTPForestStraight, kTPForestSlightLeft,
         kTPForestStraightShort, kTPForestStraight, kTPForestExit, kTPStraight});
}

void TrackSegment::TutorialBalloon() {
  // The weaving group of three is ridden three times before the balloon junction.
  auto pieces = Repeat({kTPCurveLeft, kTPStraight, kTPCurveRight}, 3);
  // After the nine weaving pieces come a straight and the junction, which closes the list of
  // eleven.
  pieces.push_back(kTPStraight);
  pieces.push_back(kTPBalloonJunction);
  Store(SegmentType::TutorialBalloon, std::move(pieces));
}

SegmentType TrackSegment::NextLesson(int tutorialSegmentId) {
  // The position is the lesson id: 0 gives TutorialKestor, 6 TutorialBalloon, and 7 or -1 NONE.
  // Neighbours depend on each other, since one lesson's forest entrance or exit prepares the next
  // one's first pieces; a new order needs those lists adjusted.
  static constexpr std::array<SegmentType, 7> kOrder = {
      SegmentType::TutorialKestor, SegmentType::TutorialTurn,  SegmentType::TutorialSlide,  SegmentType::TutorialEnemy,
      SegmentType::TutorialTilt,   SegmentType::TutorialMeter, SegmentType::TutorialBalloon};
  if (tutorialSegmentId < 0 || tutorialSegmentId >= static_cast<int>(kOrder.size())) return SegmentType::NONE;
  return kOrder[tutorialSegmentId];
}

// A set without an intro of its own gives NONE. No list is stored under it, so
// QueueSegmentWithType adds nothing and callers need no check.
SegmentType TrackSegment::OpeningSegmentForSet(int envset) {
  switch (envset) {
    case 1: return SegmentType::FHIntro;
    case 2: return SegmentType::DFIntro;
    case 3: return SegmentType::AMBIntro;
    case 4: return SegmentType::CVIntro;
    default: return SegmentType::NONE;
  }
}
