#pragma once

#include <vector>

#include "pickups/bonus_item.h"

class BonusItemProtoData;
class GamePlayer;
class HeadlessPiece;

// Coins and bonus items on the headless world's pieces, laid by the rule the placed pieces
// follow: coin runs in one allowed lane, carried across pieces until the run's count is
// reached, arcing over jumps, spaced apart by the scene's minimum distance; now and then a
// pickup or a gem in the middle of a quiet straight. Items go back to the pool "BonusItems"
// with their piece.
class HeadlessItemLayer {
 public:
  HeadlessItemLayer(const BonusItemProtoData& bonus, const GamePlayer& runner);
  ~HeadlessItemLayer();
  HeadlessItemLayer(const HeadlessItemLayer&) = delete;
  HeadlessItemLayer& operator=(const HeadlessItemLayer&) = delete;

  void OnPiecePlaced(HeadlessPiece& piece);
  // Every laid item back to the pool, and the coin run starts over.
  void Clear();
  int LaidCount() const { return static_cast<int>(laid_.size()); }

 private:
  struct Laid {
    const HeadlessPiece* piece;
    int pieceIndex;
    BonusItemHandle item;
  };
  void ReturnItemsOfRemovedPieces();
  void LayCoins(HeadlessPiece& piece);
  bool LayBonusItem(HeadlessPiece& piece);
  void Lay(HeadlessPiece& piece, BonusItemType type, const glm::vec3& position);
  BonusItemType NextCoinKind() const;
  int DrawRunTarget() const;

  const BonusItemProtoData& bonus_;
  const GamePlayer& runner_;
  std::vector<Laid> laid_;
  float sinceCoinRun_ = 0.0f;
  float sinceBonusItem_ = 0.0f;
  float sinceGem_ = 0.0f;
  int runCoins_ = 0;
  int runTarget_ = 0;
  int lane_ = 1;
};
