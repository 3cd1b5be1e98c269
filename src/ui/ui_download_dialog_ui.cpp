/*
 * Sets the shared download prompt up for the high-resolution art, with its own layout, download
 * kind, refusal counter and fixed message.
 */
#include "ui/ui_download_dialog_ui.h"

#include "localisation/localization.h"

UIDownloadDialogUI::UIDownloadDialogUI(engine::ui::UiRoot& root, std::string_view layout)
    : UIDownloadDialogQix(root, "UIDownloadDialogUI", layout, ContentDeliveryStatus::Download::HiResArt,
                          "DownloadUICancelCtr") {}

std::string UIDownloadDialogUI::MessageText() const { return Localization::SharedInstance().Get("Msg_DownloadHiRes"); }
