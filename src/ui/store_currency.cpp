/*
 * Passes a currency refresh on to the menu frame, or does nothing when there is none.
 */
#include "ui/store_currency.h"

#include "ui/ui_manager_qix.h"
#include "ui/ui_paper_view_controller_qix.h"

void StoreCurrency::UpdateCurrency() {
  UIManagerQix* manager = UIManagerQix::SharedInstance;
  if (manager != nullptr && manager->PaperVC) manager->PaperVC->RefreshCurrency();
}
