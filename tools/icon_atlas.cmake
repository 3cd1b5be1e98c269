# Rasterises the HUD's icons (data/ui/icons/*.svg, each drawn on a 64x64 view box) into one
# atlas picture with librsvg's rsvg-convert: the drawings are laid side by side in a grid of
# one SVG document, rendered once, and an index names each icon's cell.
#   cmake -DICONS_DIR=<svg folder> -DOUT_DIR=<generated/ui> -DRSVG=<rsvg-convert> [-DCELL=128]
#         [-DNAME=icon_atlas] -P icon_atlas.cmake
# Writes OUT_DIR/<NAME>.png and OUT_DIR/<NAME>.txt ("atlas <width> <height>", then
# "<name> <x> <y> <width> <height>" per icon, pixels from the top left).
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED CELL)
  set(CELL 128)
endif()
if(NOT DEFINED NAME)
  set(NAME icon_atlas)
endif()
set(cell ${CELL})
math(EXPR gap "${CELL} / 32")
set(columns 8)
file(GLOB icons "${ICONS_DIR}/*.svg")
list(SORT icons)
list(LENGTH icons count)
if(count EQUAL 0)
  message(FATAL_ERROR "icon_atlas: no icons in ${ICONS_DIR}")
endif()
math(EXPR rows "(${count} + ${columns} - 1) / ${columns}")
math(EXPR pitch "${cell} + 2 * ${gap}")
math(EXPR width "${columns} * ${pitch}")
math(EXPR height "${rows} * ${pitch}")
set(svg "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${width}\" height=\"${height}\" viewBox=\"0 0 ${width} ${height}\">\n")
set(index "atlas ${width} ${height}\n")
set(i 0)
foreach(icon IN LISTS icons)
  get_filename_component(name "${icon}" NAME_WE)
  file(READ "${icon}" body)
  # The drawing without its own root element, placed in its cell by a nested one; ids get
  # the icon's name in front so two drawings never share one.
  string(REGEX REPLACE "^.*<svg[^>]*>" "" body "${body}")
  string(REGEX REPLACE "</svg>[ \t\r\n]*$" "" body "${body}")
  string(REPLACE "id=\"" "id=\"${name}_" body "${body}")
  string(REPLACE "url(#" "url(#${name}_" body "${body}")
  math(EXPR x "(${i} % ${columns}) * ${pitch} + ${gap}")
  math(EXPR y "(${i} / ${columns}) * ${pitch} + ${gap}")
  string(APPEND svg "<svg x=\"${x}\" y=\"${y}\" width=\"${cell}\" height=\"${cell}\" viewBox=\"0 0 64 64\">${body}</svg>\n")
  string(APPEND index "${name} ${x} ${y} ${cell} ${cell}\n")
  math(EXPR i "${i} + 1")
endforeach()
string(APPEND svg "</svg>\n")
file(MAKE_DIRECTORY "${OUT_DIR}")
file(WRITE "${OUT_DIR}/${NAME}.svg" "${svg}")
execute_process(COMMAND "${RSVG}" --format=png -o "${OUT_DIR}/${NAME}.png" "${OUT_DIR}/${NAME}.svg"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "icon_atlas: rsvg-convert could not render ${OUT_DIR}/${NAME}.svg")
endif()
file(WRITE "${OUT_DIR}/${NAME}.txt" "${index}")
