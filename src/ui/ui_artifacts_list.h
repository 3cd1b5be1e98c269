#pragma once

#include "pickups/artifact_proto_data.h"
#include "ui/artifact_cell_data.h"
#include "ui/ui_store_list.h"

// The store's modifiers page: each press buys the next of an artifact's five levels.
class UIArtifactsList : public UIStoreList<ArtifactProtoData, ArtifactCellData> {
 public:
  // The menus' hint sent after a level was bought.
  static constexpr int kPurchaseHint = 3;

  using UIStoreList::UIStoreList;

  void CellBuyOneButtonPressed(ArtifactCellData& cell);
  void OnPurchaseYes();

  int artifactToPurchase = -1;

 protected:
  std::vector<ArtifactProtoData> Catalogue() const override;
  int PriorityOf(const ArtifactProtoData& entry) const override { return entry._sortPriority; }
  int IdOf(const ArtifactProtoData& entry) const override { return entry._id; }
  std::string TitleOf(const ArtifactProtoData& entry) const override { return entry._title; }
  void OnBuyPressed(ArtifactCellData& cell) override { CellBuyOneButtonPressed(cell); }

 private:
  ArtifactCellData* pressedCell_ = nullptr;
};
