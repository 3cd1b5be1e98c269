/*
 * Binds the settings controls to their stored values and writes changes back. On appear,
 * ShowControls fills the controls while showingStoredValues_ keeps their change handlers quiet;
 * after that each handler stores its own setting. While a run controller exists, sensitivity,
 * tutorial and quality are read from and changed through it, otherwise through the stored
 * preferences. Slider changes are saved when the screen disappears, while the boxes save at once
 * when they write the preferences themselves. A quality change needs the player's confirmation
 * first.
 */
#include "ui/ui_settings_view_controller_qix.h"

#include <cmath>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "engine/system_address_opener.h"
#include "engine/ui/check_box.h"
#include "engine/ui/slider.h"
#include "localisation/localization.h"
#include "profile/settings.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "run/game_input.h"
#include "run/input_settings_store.h"
#include "ui/ui_confirm_dialog_qix.h"
#include "ui/ui_manager_qix.h"

using engine::PlayerPrefs;
using engine::ui::CheckBox;
using engine::ui::Slider;

namespace {

// Pairs a slider with the key it is stored under. The views point at constants that live as long
// as the program, so the handlers can keep them.
struct VolumeSlider {
  std::string_view path;
  std::string_view storedKey;
};
constexpr VolumeSlider kVolumeSliders[] = {
    {"main/music_slider", UISettingsViewControllerQix::kMusicVolumeKey},
    {"main/sound_slider", UISettingsViewControllerQix::kSoundVolumeKey},
};

struct QualityBox {
  std::string_view path;
  int quality;  // 0 low, 1 medium, 2 high: the run controller's stored tiers
};
constexpr QualityBox kQualityBoxes[] = {
    {"main/quality_low", 0},
    {"main/quality_medium", 1},
    {"main/quality_high", 2},
};

// The about page's buttons and the settings that hold their addresses (deployment values,
// empty by default: a button without a web address is not shown).
struct AboutLink {
  std::string_view path;
  std::string_view addressSetting;
};
constexpr AboutLink kAboutLinks[] = {
    {"about/support_button", "support-url"},
    {"about/terms_button", "terms-url"},
    {"about/privacy_button", "privacy-url"},
};

// Each language named in its own words, as the language button shows it.
struct LanguageName {
  std::string_view language;
  std::string_view name;
};
constexpr LanguageName kLanguageNames[] = {
    {"English", "English"},       {"French", "Français"},     {"Italian", "Italiano"},
    {"German", "Deutsch"},        {"Spanish", "Español"},     {"Dutch", "Nederlands"},
    {"Russian", "Русский"},       {"Chinese_Traditional", "繁體中文"},
    {"Chinese_Simplified", "简体中文"}, {"Korean", "한국어"}, {"Portuguese", "Português"},
};

std::string NameOfLanguage(std::string_view language) {
  for (const LanguageName& entry : kLanguageNames) {
    if (entry.language == language) return std::string(entry.name);
  }
  // A language without an entry is shown by its identifier instead of leaving the button blank.
  return std::string(language);
}

// A stored volume or sensitivity as a slider can show it.
float SliderValue(float stored, float fallback) {
  // Tested before clamping, because fmax(NaN, 0) gives 0 and a damaged volume would turn into
  // silence. With a fallback of 0.8, NaN becomes 0.8, while 1.7 becomes 1 and -0.2 becomes 0.
  if (!std::isfinite(stored)) return fallback;
  return std::fmin(std::fmax(stored, 0.0f), 1.0f);
}

// Null when there is no controller or it has no input yet; callers then fall back to the stored
// sensitivity.
GameInput* RunInput() {
  GameController* controller = GameController::SharedInstance;
  return controller != nullptr ? controller->InputController : nullptr;
}

void SaveStoredSettings() {
  if (!PlayerPrefs::Save()) KX::WARN("Settings: the stored settings could not be written; they are kept for the next save");
}

}  // namespace

UISettingsViewControllerQix::UISettingsViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIMenuScreenQix(root, "UISettingsViewControllerQix", layout),
      systemOpener_(std::make_unique<engine::SystemAddressOpener>()),
      opener_(systemOpener_.get()) {
  Wire();
  languageListener_ = Localization::SharedInstance().onLanguageChanged.Connect([this] { ShowLanguage(); });
}

UISettingsViewControllerQix::~UISettingsViewControllerQix() {
  // The listener captures this screen, so it has to be removed before the screen goes; a later
  // language change would otherwise call into a destroyed object.
  Localization::SharedInstance().onLanguageChanged.Disconnect(languageListener_);
}

void UISettingsViewControllerQix::Wire() {
  if (!IsLoaded()) return;
  for (const VolumeSlider& entry : kVolumeSliders) {
    if (auto* slider = Part<Slider>(entry.path)) {
      slider->onChange.Connect([this, key = entry.storedKey](Slider&, float value) { OnVolumeChanged(key, value); });
    }
  }
  if (auto* slider = Part<Slider>("main/sensitivity_slider")) {
    slider->onChange.Connect([this](Slider&, float value) { OnSensitivityChanged(value); });
  }
  if (auto* box = Part<CheckBox>("main/tutorial_box")) {
    box->onChange.Connect([this](CheckBox&, bool on) { OnTutorialChanged(on); });
  }
  if (auto* box = Part<CheckBox>("main/autopost_box")) {
    box->onChange.Connect([this](CheckBox&, bool on) { OnAutoPostChanged(on); });
  }
  for (const QualityBox& entry : kQualityBoxes) {
    if (auto* box = Part<CheckBox>(entry.path)) {
      box->onChange.Connect([this, quality = entry.quality](CheckBox&, bool on) {
        // Unticking a box asks for nothing: a tier is chosen by ticking.
        if (on) OnQualityChosen(quality);
      });
    }
  }
  for (const AboutLink& link : kAboutLinks) {
    Connect(link.path, [this, setting = link.addressSetting] { OnAboutLinkClicked(setting); });
  }
  Connect("main/language_button", [this] { OnLanguageClicked(); });
  Connect("main/about_button", [this] { ShowAboutPage(); });
  Connect("back_button", [this] { GoBack(); });
}

void UISettingsViewControllerQix::appear() {
  UIViewControllerQix::appear();
  ShowControls();
  ShowPage(Page::Main);
}

void UISettingsViewControllerQix::disappear() {
  // A failed write is logged and the screen closes all the same; the player is not held here.
  if (!PlayerPrefs::SaveIfDirty()) KX::WARN("Settings: the stored settings could not be written; they are kept for the next save");
  UIViewControllerQix::disappear();
}

void UISettingsViewControllerQix::ShowMainPage() { ShowPage(Page::Main); }
void UISettingsViewControllerQix::ShowAboutPage() { ShowPage(Page::About); }

void UISettingsViewControllerQix::ShowPage(Page page) {
  page_ = page;
  if (page == Page::Main) {
    Show("main");
    Hide("about");
    return;
  }
  Hide("main");
  Show("about");
  // The links are judged again on each opening, so an address setting that has changed shows or
  // hides its button.
  ShowAboutLinks();
}

// The about page is one level deeper, so going back from it stays on this screen; the base class
// leaves the screen from the main page.
void UISettingsViewControllerQix::GoBack() {
  if (page_ == Page::About) {
    ShowPage(Page::Main);
    return;
  }
  UIMenuScreenQix::GoBack();
}

// ---------------------------------------------------------------- what the controls show

void UISettingsViewControllerQix::ShowControls() {
  // Without this flag, filling in a slider could run its handler and store the clamped or default
  // value as if the player had chosen it. The boxes are set silently instead.
  showingStoredValues_ = true;
  for (const VolumeSlider& entry : kVolumeSliders) {
    if (auto* slider = Part<Slider>(entry.path)) {
      slider->SetValue(SliderValue(PlayerPrefs::GetFloat(entry.storedKey, kDefaultVolume), kDefaultVolume));
    }
  }
  if (auto* slider = Part<Slider>("main/sensitivity_slider")) slider->SetValue(StoredSensitivity());
  if (auto* box = Part<CheckBox>("main/tutorial_box")) box->SetValueSilently(TutorialWanted());
  if (auto* box = Part<CheckBox>("main/autopost_box")) box->SetValueSilently(PlayerPrefs::GetInt(kAutoPostKey, 1) != 0);
  showingStoredValues_ = false;
  // Needs no flag, since ShowQualityBoxes uses the silent setter.
  ShowQualityBoxes(CurrentQuality());
  Hide("main/quality_notice");
  ShowLanguage();
  // Recovering data does nothing in this game: no button promises it.
  Hide("about/recovery_button");
}

// Makes three separate boxes act as one choice. A quality of -1, the default when nothing is
// stored, matches no entry and leaves them all unticked.
void UISettingsViewControllerQix::ShowQualityBoxes(int quality) {
  for (const QualityBox& entry : kQualityBoxes) {
    if (auto* box = Part<CheckBox>(entry.path)) box->SetValueSilently(entry.quality == quality);
  }
}

void UISettingsViewControllerQix::ShowLanguage() {
  SetText("main/language_button/name", NameOfLanguage(Localization::SharedInstance().currentLanguage()));
}

void UISettingsViewControllerQix::ShowAboutLinks() {
  for (const AboutLink& link : kAboutLinks) {
    const bool usable = engine::AddressOpener::IsWebAddress(Settings::GetString(link.addressSetting, ""));
    SetShown(link.path, usable);
  }
}

float UISettingsViewControllerQix::StoredSensitivity() {
  // A running game's input holds the value in use, so it comes before the stored one.
  if (const GameInput* input = RunInput()) return input->Sensitivity();
  return SliderValue(InputSettingsStore::GetFloat(GameInput::kSensitivityKey, GameInput::kDefaultSensitivity),
                     GameInput::kDefaultSensitivity);
}

bool UISettingsViewControllerQix::TutorialWanted() {
  if (const GameController* controller = GameController::SharedInstance) return controller->TutorialWanted();
  // Of the stored values, 2 alone means the tutorial is not wanted. With nothing stored and no
  // default configured the result is 0, so it is wanted.
  return PlayerPrefs::GetInt("ShowTutorial", Settings::GetInt("default-tutorial-status", 0)) != 2;
}

int UISettingsViewControllerQix::CurrentQuality() {
  if (GameController::SharedInstance != nullptr) return GameController::userSelectedQuality;
  return PlayerPrefs::GetInt(kQualityKey, -1);
}

// ---------------------------------------------------------------- what the controls do

// The audio reads these stored volumes (they reach the disk when the screen is left).
void UISettingsViewControllerQix::OnVolumeChanged(std::string_view storedKey, float value) {
  if (showingStoredValues_) return;
  // Changes the preferences in memory; disappear() writes them out, which spares a disk write for
  // every step of a drag.
  PlayerPrefs::SetFloat(storedKey, SliderValue(value, kDefaultVolume));
}

void UISettingsViewControllerQix::OnSensitivityChanged(float value) {
  if (showingStoredValues_) return;
  if (GameInput* input = RunInput()) {
    input->SetSensitivity(value);  // stores it too
  } else {
    InputSettingsStore::SetFloat(GameInput::kSensitivityKey, SliderValue(value, GameInput::kDefaultSensitivity));
  }
}

void UISettingsViewControllerQix::OnTutorialChanged(bool on) {
  if (showingStoredValues_) return;
  if (AudioManager* audio = AudioManager::sharedInstance) audio->PlayFX(Effects::qix_UI_Menu_click);
  if (GameController* controller = GameController::SharedInstance) {
    controller->SetTutorialWanted(on);
    return;
  }
  // Matches the test in TutorialWanted: 1 reads back as wanted, 2 as not wanted.
  PlayerPrefs::SetInt("ShowTutorial", on ? 1 : 2);
  SaveStoredSettings();
}

void UISettingsViewControllerQix::OnAutoPostChanged(bool on) {
  if (showingStoredValues_) return;
  PlayerPrefs::SetInt(kAutoPostKey, on ? 1 : 0);
  SaveStoredSettings();
}

void UISettingsViewControllerQix::OnQualityChosen(int quality) {
  // Choosing the tier already in use would bring up a needless question.
  if (showingStoredValues_ || quality == CurrentQuality()) return;
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager == nullptr || !manager->confirmDialog) {
    // The player's click has already ticked a box, so the ticks are put back to the tier in use.
    ShowQualityBoxes(CurrentQuality());  // nobody to ask: nothing changes
    return;
  }
  UIConfirmDialogQix& dialog = *manager->confirmDialog;
  // Both answers may come after this method has returned, so the chosen tier is captured by value.
  // A refusal reads the current tier afresh to undo the tick.
  dialog.onNegativeResponse.Connect([this] { ShowQualityBoxes(CurrentQuality()); });
  dialog.onPositiveResponse.Connect([this, quality] { OnQualityConfirmed(quality); });
  dialog.ShowConfirmDialog("Msg_Restart", "Btn_No", "Btn_Yes");
}

void UISettingsViewControllerQix::OnQualityConfirmed(int quality) {
  if (GameController* controller = GameController::SharedInstance) {
    controller->SetUserDevicegenerationFromSaveID(quality);
  } else {
    PlayerPrefs::SetInt(kQualityKey, quality);
    SaveStoredSettings();
  }
  // Read back instead of using the requested tier, so the boxes show what was really taken over.
  ShowQualityBoxes(CurrentQuality());
  // The desktop game does not restart itself: the player learns when the choice applies.
  Show("main/quality_notice");
}

void UISettingsViewControllerQix::OnLanguageClicked() {
  Localization::SharedInstance().CycleLanguages();
  ShowLanguage();
}

void UISettingsViewControllerQix::OnAboutLinkClicked(std::string_view addressSetting) {
  const std::string address = Settings::GetString(addressSetting, "");
  // Checked again at the click, whatever the button's visibility, so only a web address reaches
  // the opener. The warning names the setting, which is what has to be corrected.
  if (!engine::AddressOpener::IsWebAddress(address)) {
    KX::WARN("Settings: {0} is not a web address; nothing opened", addressSetting);
    return;
  }
  if (opener_ != nullptr && !opener_->Open(address)) KX::WARN("Settings: {0} could not be opened", address);
}
