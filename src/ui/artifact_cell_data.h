#pragma once

#include "pickups/artifact_proto_data.h"
#include "ui/store_cell_data.h"

// An artifact (a modifier) in the store: its level marks, and the next level's price until
// the fifth level is bought.
class ArtifactCellData : public StoreCellData {
 public:
  using StoreCellData::StoreCellData;

  void SetData(const ArtifactProtoData& data) { _data = data; }
  const ArtifactProtoData& Data() const { return _data; }
  void Refresh() override;

 private:
  ArtifactProtoData _data;
};
