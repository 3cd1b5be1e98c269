#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/grid.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "ui/layout_cells.h"
#include "ui/store_cell_data.h"

class UIViewControllerQix;

// One scrolling list of the store: a cell per catalogue entry under the authored grid, in
// ascending sort priority. Entries of equal priority keep the order of their ids, and the list
// puts the cells in order itself (the grid does not sort them by name), so negative priorities
// come first as numbers do. `Entry` is what a cell is bound to; `Cell` a StoreCellData with
// `SetData(Entry)` and `Data()`.
template <typename Entry, typename Cell>
class UIStoreList {
 public:
  UIStoreList(UIViewControllerQix& screen, engine::ui::Widget* gridWidget) : viewController(screen), grid(gridWidget) {
    if (auto* cells = dynamic_cast<engine::ui::Grid*>(gridWidget)) cells->orderByName = false;
  }
  virtual ~UIStoreList() = default;
  UIStoreList(const UIStoreList&) = delete;
  UIStoreList& operator=(const UIStoreList&) = delete;

  // Reads the catalogue, sorts it and creates the cells, once.
  void Initialize() {
    if (childCells.empty()) Refresh();
  }
  // Sorts the catalogue again and rebinds the existing cells in order (a catalogue that grew
  // or shrank gets its cells anew); the list scrolls back to its start.
  void Refresh() {
    sortedDataList = Sorted();
    if (sortedDataList.size() != childCells.size()) {
      CreateCells();
    } else {
      for (std::size_t i = 0; i < childCells.size(); ++i) Bind(*childCells[i], sortedDataList[i]);
    }
    for (const auto& cell : childCells) cell->Refresh();
    ResetScroll();
  }
  void RefreshAllCells() {
    for (const auto& cell : childCells) cell->Refresh();
  }

  UIViewControllerQix& viewController;
  engine::ui::WidgetRef grid;
  std::vector<std::unique_ptr<Cell>> childCells;
  std::vector<Entry> sortedDataList;

 protected:
  virtual std::vector<Entry> Catalogue() const = 0;
  virtual int PriorityOf(const Entry& entry) const = 0;
  virtual int IdOf(const Entry& entry) const = 0;
  virtual std::string TitleOf(const Entry& entry) const = 0;
  virtual void OnBuyPressed(Cell& cell) = 0;

  void CreateCells() {
    for (const auto& cell : childCells) {
      if (engine::ui::Widget* widget = cell->Cell()) widget->Destroy();
    }
    childCells.clear();
    engine::ui::Widget* parent = grid.Get();
    if (parent == nullptr) return;
    for (const Entry& entry : sortedDataList) {
      if (CreatePanel(entry, *parent) == nullptr) return;
    }
  }

  Cell* CreatePanel(const Entry& entry, engine::ui::Widget& parent) {
    engine::ui::Widget* widget = LayoutCells::Add(parent, StoreCellData::kLayout, CellNameOf(entry));
    if (widget == nullptr) return nullptr;
    auto cell = std::make_unique<Cell>(*widget);
    cell->SetData(entry);
    Cell& bound = *cell;
    cell->onBuyPressed = [this, &bound] { OnBuyPressed(bound); };
    childCells.push_back(std::move(cell));
    return &bound;
  }

 private:
  std::string CellNameOf(const Entry& entry) const { return StoreCellData::CellName(PriorityOf(entry), TitleOf(entry)); }

  std::vector<Entry> Sorted() const {
    std::vector<Entry> entries = Catalogue();
    std::stable_sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
      const int pa = PriorityOf(a), pb = PriorityOf(b);
      return pa != pb ? pa < pb : IdOf(a) < IdOf(b);
    });
    return entries;
  }

  void Bind(Cell& cell, const Entry& entry) {
    cell.SetData(entry);
    cell.Rename(CellNameOf(entry));
  }

  void ResetScroll() {
    engine::ui::Widget* parent = grid.Get();
    auto* cells = dynamic_cast<engine::ui::Grid*>(parent);
    auto* view = parent != nullptr ? dynamic_cast<engine::ui::ScrollView*>(parent->Parent()) : nullptr;
    if (cells == nullptr || view == nullptr) return;
    const float rows = static_cast<float>(childCells.size());
    view->SetContentSize({view->size.x, rows * cells->cellSize.y});
    view->ResetPosition();
  }
};
