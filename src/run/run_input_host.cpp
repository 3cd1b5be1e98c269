/*
 * Forwards the input layer's questions and actions to the controller and the runner, read afresh
 * on each call. Either pointer may be null: actions then do nothing and queries fall back to a
 * neutral answer.
 */
#include "run/run_input_host.h"

#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"

bool RunInputHost::IsPaused() const { return controller_ != nullptr && controller_->IsPaused; }
bool RunInputHost::IsIntroScene() const { return controller_ != nullptr && controller_->IsIntroScene; }
bool RunInputHost::IsGameOver() const { return controller_ != nullptr && controller_->IsGameOver; }
void RunInputHost::UsePower() {
  if (controller_ != nullptr) controller_->UsePower();
}
bool RunInputHost::IsStumbling() const { return player_ != nullptr && player_->IsStumbling; }
float RunInputHost::PlayerXOffset() const { return player_ != nullptr ? player_->PlayerXOffset : 0.0f; }
bool RunInputHost::RunnerOnTrackPiece() const { return player_ != nullptr && player_->OnTrackPiece != nullptr; }
// Being near a turn needs a runner on a piece; the piece itself measures the distance. Without a
// controller the reach is 10.
bool RunInputHost::CloseEnoughToTurn() const {
  if (player_ == nullptr || player_->OnTrackPiece == nullptr) return false;
  const float reach = controller_ != nullptr ? controller_->MaxTurnDistance : 10.0f;
  return player_->OnTrackPiece->CloseEnoughToTurn(player_->position, reach);
}
// The one query that answers true without a runner, since there is nobody to stumble.
bool RunInputHost::canIgnoreStumble() const { return player_ == nullptr || player_->canIgnoreStumble(); }
void RunInputHost::Stumble(float amount, bool badTurn) {
  if (player_ != nullptr) player_->Stumble(amount, badTurn);
}
void RunInputHost::OnTurnLeftInput() {
  if (player_ != nullptr) player_->OnTurnLeftInput();
}
void RunInputHost::OnTurnRightInput() {
  if (player_ != nullptr) player_->OnTurnRightInput();
}
