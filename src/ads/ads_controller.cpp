/*
 * Places a button at the parent's lower left and shows it only while the stored flag is not 1 and
 * the setting holds a web address. The constructor resets the flag, and Update checks both
 * conditions again on each call. A press reads the address afresh before opening it.
 */
#include "ads/ads_controller.h"

#include <string>

#include "common/kx.h"
#include "engine/address_opener.h"
#include "engine/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "localisation/localization.h"
#include "profile/settings.h"

using engine::PlayerPrefs;
using engine::ui::Button;
using engine::ui::Label;

AdsController::AdsController(engine::ui::Widget& parent, engine::AddressOpener& opener) : opener_(opener) {
  PlayerPrefs::SetInt(kAdsOffKey, 0);
  Button& button = parent.Add<Button>("Ad1");
  button.anchorMin = button.anchorMax = {0.0f, 0.0f};
  button.pivot = {0.0f, 0.0f};
  button.position = {16.0f, 120.0f};
  button.size = {220.0f, 70.0f};
  button.normalSprite = "btn_red";
  button.pressedSprite = "btn_red_pressed";
  button.SetDepth(40);
  Label& label = button.Add<Label>("label");
  label.anchorMin = {0.0f, 0.0f};
  label.anchorMax = {1.0f, 1.0f};
  label.size = {0.0f, 0.0f};
  label.fontSize = 24;
  label.SetText(Localization::SharedInstance().Get("Btn_MoreFromUs"));
  // The handler captures this object, so the destructor destroys the button rather than leave it
  // calling a dead controller.
  button.onClick.Connect([this](Button&) { OnAdClicked(); });
  button_ = &button;
  // Settles visibility at once, so the button is not left showing until the first frame's update.
  Update();
}

AdsController::~AdsController() {
  if (engine::ui::Widget* button = button_.Get()) button->Destroy();
}

void AdsController::Update() {
  engine::ui::Widget* button = button_.Get();
  if (button == nullptr) return;
  const bool off = PlayerPrefs::GetInt(kAdsOffKey, 0) == 1;
  const bool usable = engine::AddressOpener::IsWebAddress(Settings::GetString(kAddressSetting, ""));
  const bool show = !off && usable;
  // SetActive is called only when the state has to change, not on each frame.
  if (button->ActiveSelf() != show) button->SetActive(show);
}

bool AdsController::IsButtonShowing() const {
  const engine::ui::Widget* button = button_.Get();
  return button != nullptr && button->ActiveInHierarchy();
}

void AdsController::OnAdClicked() {
  const std::string address = Settings::GetString(kAddressSetting, "");
  // The setting may have changed since the last Update, so it is checked again at the press.
  if (!engine::AddressOpener::IsWebAddress(address)) return;
  if (!opener_.Open(address)) KX::WARN("adverts: the store page could not be opened");
}
