#pragma once

#include <string>

#include "engine/json.h"
#include "profile/stat_types.h"

// A one-shot item the player keeps a count of and uses from the bonus bar during a run.
class BaseConsumable {
 public:
  BaseConsumable() = default;
  virtual ~BaseConsumable() = default;

  virtual void Activate();
  virtual void Deactivate() { Active = false; }
  virtual bool Update() { return false; }

  void SetDataFromDictionary(const engine::Json& dict);
  engine::Json ToDict() const;
  std::string ToJson() const;
  // The price charged; the head starts and tickets take the head-start discount.
  virtual int ActualCost() const { return Cost; }
  int GetFinalCost() const { return ActualCost(); }

  std::string Type = "BaseConsumable";
  std::string Title;
  std::string Subtitle;
  std::string Description;
  std::string IconName;
  int Cost = 0;
  ::CostType CostType = ::CostType::Coin;
  float Value = 0.0f;
  float Duration = 0.0f;
  int SortPriority = 0;
  int PID = 0;
  int DefaultSortPriority = 0;
  bool Active = false;

 protected:
  // The price times the profile's head-start discount factor, truncated.
  int DiscountedCost() const;
};

class HeadStartConsumable : public BaseConsumable {
 public:
  // Head starts longer than this count as mega head starts for the objectives.
  static constexpr float kNormalHeadStartLimit = 1000.0f;

  HeadStartConsumable() { Type = "HeadStartConsumable"; }
  void Activate() override;
  bool Update() override { return true; }
  int ActualCost() const override { return DiscountedCost(); }
};

class ExtraMultiplierConsumable : public BaseConsumable {
 public:
  ExtraMultiplierConsumable() { Type = "ExtraMultiplierConsumable"; }
  void Activate() override;
  bool Update() override;
};

class NoStumbleConsumable : public BaseConsumable {
 public:
  NoStumbleConsumable() { Type = "NoStumbleConsumable"; }
  void Activate() override;
};

class ThirdEyeConsumable : public BaseConsumable {
 public:
  ThirdEyeConsumable() { Type = "ThirdEyeConsumable"; }
  void Activate() override;
  void Deactivate() override;
};

class FastTravelConsumable : public BaseConsumable {
 public:
  FastTravelConsumable() { Type = "FastTravelConsumable"; }
  int ActualCost() const override { return DiscountedCost(); }
};
