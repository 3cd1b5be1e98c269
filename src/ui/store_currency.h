#pragma once

// The menu frame's banked coins and gems, written again after the store changed them.
class StoreCurrency {
 public:
  static void UpdateCurrency();
};
