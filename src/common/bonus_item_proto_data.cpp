/*
 * Sets and clears the shared pointer; an instance already replaced by another leaves it alone when
 * destroyed.
 */
#include "common/bonus_item_proto_data.h"

BonusItemProtoData* BonusItemProtoData::SharedInstance = nullptr;

BonusItemProtoData::BonusItemProtoData() { SharedInstance = this; }

BonusItemProtoData::~BonusItemProtoData() {
  if (SharedInstance == this) SharedInstance = nullptr;
}
