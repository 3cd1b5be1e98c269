#pragma once

#include <cstdint>
#include <vector>

// What kind of store item a sale discounts.
enum class SaleKind : std::uint8_t { Artifact, Consumable, Power, Character };

struct StoreSale {
  SaleKind kind;
  int id;
};

// The store's sales. The game's own list is empty and nothing in the game fills it, so no
// item is ever discounted and the store lists show no sale banner; the menu badges still ask
// it what is on sale, so a list given to a manager reaches them.
class SaleManager {
 public:
  // The store's manager: no sales.
  static const SaleManager& Store();

  SaleManager() = default;
  explicit SaleManager(std::vector<StoreSale> sales) : sales_(std::move(sales)) {}

  // The ids of that kind on sale, in the list's order.
  std::vector<int> OnSale(SaleKind kind) const;

 private:
  std::vector<StoreSale> sales_;
};
