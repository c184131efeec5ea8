#pragma once

#include <QFont>

namespace pelscan::ui {

// Captions, field boxes and buttons: a proportional Japanese gothic whose
// lines are 12 pixels high and whose captions fit the widths of the layout.
QFont caption_font();

// The menus: the same face one pixel larger, as menus have room for it.
QFont menu_font();

// The listing box: a fixed-pitch Japanese gothic at 13.5 points in which a
// half-width character is exactly half as wide as a full-width one, so the
// columns of a listing line up.
QFont listing_font();

}  // namespace pelscan::ui
