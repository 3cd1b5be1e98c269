#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/address_opener.h"
#include "ui/ui_menu_screen_qix.h"

// The settings screen: music, sound and tilt sensitivity, the tutorial and auto-post boxes, the
// graphics quality, the language and the about page.
class UISettingsViewControllerQix : public UIMenuScreenQix {
 public:
  // What the audio reads when the player never moved a slider.
  static constexpr float kDefaultVolume = 0.8f;
  static constexpr std::string_view kMusicVolumeKey = "MusicVolume";
  static constexpr std::string_view kSoundVolumeKey = "SoundVolume";
  static constexpr std::string_view kAutoPostKey = "AutoPostToFacebook";
  static constexpr std::string_view kQualityKey = "UserSetQuality";

  explicit UISettingsViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/settings");
  ~UISettingsViewControllerQix() override;

  // Opens on the main page with every control showing what is stored now.
  void appear() override;
  // Leaving the screen writes what the sliders stored (a drag stores every step it makes).
  void disappear() override;
  // The about page goes back to the main page; the main page to the main menu.

  // Where the about page's addresses open; the screen starts with the system's opener.
  // The opener must outlive the screen.
  void UseAddressOpener(engine::AddressOpener& opener) { opener_ = &opener; }

  void ShowMainPage();
  void ShowAboutPage();

 private:
  enum class Page { Main, About };

  void Wire();
  void ShowControls();
  void ShowQualityBoxes(int quality);
  void ShowLanguage();
  void ShowAboutLinks();
  void ShowPage(Page page);
  void GoBack() override;

  void OnVolumeChanged(std::string_view storedKey, float value);
  void OnSensitivityChanged(float value);
  void OnTutorialChanged(bool on);
  void OnAutoPostChanged(bool on);
  void OnQualityChosen(int quality);
  void OnQualityConfirmed(int quality);
  void OnLanguageClicked();
  void OnAboutLinkClicked(std::string_view addressSetting);

  static float StoredSensitivity();
  static bool TutorialWanted();
  static int CurrentQuality();

  std::unique_ptr<engine::AddressOpener> systemOpener_;
  // The language button follows a language chosen anywhere else too.
  std::uint32_t languageListener_ = 0;
  engine::AddressOpener* opener_ = nullptr;
  Page page_ = Page::Main;
  // Set while the screen puts stored values into its controls, so they are not written back.
  bool showingStoredValues_ = false;
};
