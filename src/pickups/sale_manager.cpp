/*
 * Filters a fixed list of sales by kind, giving an empty result when nothing matches.
 */
#include "pickups/sale_manager.h"

const SaleManager& SaleManager::Store() {
  static const SaleManager store;
  return store;
}

std::vector<int> SaleManager::OnSale(SaleKind kind) const {
  std::vector<int> ids;
  for (const StoreSale& sale : sales_) {
    if (sale.kind == kind) ids.push_back(sale.id);
  }
  return ids;
}
