/*
 * Carries one power through a run: made ready when the meter fills, fired by the player, updated
 * each frame and then dropped. The ready or active power and the one whose clock is running are
 * held separately, so a timed effect can outlast the power that started it. All effects on the run
 * go through PowerHost.
 */
#include "pickups/power_driver.h"

#include "pickups/power_host.h"
#include "pickups/power_store.h"
#include "profile/game_profile.h"

void PowerDriver::CreateOrShowPower() {
  if (activePower_ && activePower_->Active) return;
  PowerHost* host = PowerHost::Current();
  if (host == nullptr) return;
  host->PlaySound("qix_UI_CoinMeterFull");
  GameProfile* profile = GameProfile::SharedInstance();
  const int powerId = profile != nullptr ? profile->GetActiveCharacter().powerID : -1;
  if (PowerStore::IsLoaded() && powerId != -1) {
    activePower_ = PowerStore::PowerFromID(powerId);
    if (activePower_) {
      // The instance is shared with the store and may have been used before, so its state is reset
      // here.
      activePower_->Active = false;
      activePower_->PowerID = powerId;
      host->ShowPowerReady();
      return;
    }
  }
  // With no usable power the meter is emptied, so that it can fill again.
  host->ResetCoinCountForBonus();
}

bool PowerDriver::MayFire(const BasePower& power) const {
  // Dereferenced without a test; UsePower has to check the host first.
  const PowerHost& host = *PowerHost::Current();
  const int id = power.PowerID;
  if (host.IsDying() || host.IsFalling()) return false;
  // The balloon leaves no room for the companion, a magnet or the starter power.
  if (host.IsOnBalloonOrLeavingIt() && (id == kStarterPowerId || id == kBoostPowerId || id == kMagnetPowerId)) {
    return false;
  }
  if (id == kBoostPowerId && host.HasBoost()) return false;
  if (host.CoinCountForBonus() < static_cast<float>(host.CoinCountForBonusThreshold())) return false;
  if (host.IsDying()) return false;
  // During a boost or in a transition tunnel only the powers with ids 0 and 6 may fire.
  if ((host.HasSuperBoost() || host.HasBoost() || host.IsOnTransitionTunnel()) && id != 0 && id != 6) return false;
  return true;
}

void PowerDriver::UsePower() {
  PowerHost* host = PowerHost::Current();
  if (!activePower_ || host == nullptr || !host->HasRunner()) return;
  if (!MayFire(*activePower_)) return;
  host->MarkTutorialPowerUsed();
  if (activePower_->Active) return;
  activePower_->activate();
  // A tick of zero time asks whether the power has a running clock without advancing it.
  if (activePower_->tickClock(0.0f)) clocked_ = activePower_;
}

void PowerDriver::LosePower() {
  if (PowerHost* host = PowerHost::Current()) {
    host->ResetCoinCountForBonus();
    host->FadePowerGlow();
  }
  activePower_.reset();
}

void PowerDriver::Step(float realDeltaTime) {
  PowerHost* host = PowerHost::Current();
  if (host == nullptr || host->IsPaused()) return;
  // Ticked apart from the update below, so the clock goes on after LosePower has dropped the
  // power.
  if (clocked_ && !clocked_->tickClock(realDeltaTime)) clocked_.reset();
  if (activePower_ && activePower_->Active && !activePower_->update()) LosePower();
}

void PowerDriver::OnRunStart() {
  if (clocked_) {
    // A step this long runs out the clock, letting the power do its own ending before it is
    // released.
    clocked_->tickClock(1.0e9f);
    clocked_.reset();
  }
  activePower_.reset();
}
