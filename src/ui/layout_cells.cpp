/*
 * Loads a row's layout, renames it and moves it into the list, which then owns it; the pointer
 * returned is only borrowed.
 */
#include "ui/layout_cells.h"

#include <memory>

#include "common/kx.h"
#include "engine/ui/layout_loader.h"
#include "localisation/ui_localize.h"

engine::ui::Widget* LayoutCells::Add(engine::ui::Widget& list, std::string_view resource, std::string name) {
  engine::ui::LayoutLoader loader;
  // Done before loading, so the loader knows the component when it reads the layout.
  UILocalize::RegisterWith(loader);
  std::unique_ptr<engine::ui::Widget> cell = loader.LoadResource(resource);
  if (!cell) {
    KX::ERROR("cell layout {0} could not be loaded; {1} stays empty", resource, list.Path());
    return nullptr;
  }
  cell->SetName(std::move(name));
  engine::ui::Widget& added = list.AddChild(std::move(cell));
  UILocalize::AttachToLabels(added);
  return &added;
}

void LayoutCells::Clear(engine::ui::Widget& list) {
  for (const auto& child : list.Children()) child->Destroy();
}
