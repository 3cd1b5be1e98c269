#pragma once

// What one save-me took, so that a save-me that cannot be carried out gives exactly that back.
struct SaveMePayment {
  bool paid = false;
  int price = 0;
  int fromBank = 0;  // banked gems taken
  int fromRun = 0;   // gems taken from those picked up in the run
};
