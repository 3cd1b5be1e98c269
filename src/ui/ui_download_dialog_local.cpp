/*
 * Sets the shared download prompt up for the language pack, with its own layout, download kind,
 * refusal counter and fixed message.
 */
#include "ui/ui_download_dialog_local.h"

#include "localisation/localization.h"

UIDownloadDialogLocal::UIDownloadDialogLocal(engine::ui::UiRoot& root, std::string_view layout)
    : UIDownloadDialogQix(root, "UIDownloadDialogLocal", layout, ContentDeliveryStatus::Download::LanguagePack,
                          "DownloadLocalCancelCtr") {}

std::string UIDownloadDialogLocal::MessageText() const {
  return Localization::SharedInstance().Get("Msg_DownloadLanguage");
}
