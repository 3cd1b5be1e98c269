#pragma once

#include "ui/advert_choice.h"

// The choice of a game without adverts: never one. Counts the moments it was asked.
class NoAdverts : public AdvertChoice {
 public:
  void AfterMenuButton(std::string_view) override { ++timesAsked; }
  int timesAsked = 0;
};
