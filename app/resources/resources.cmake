# Embedded resources of the UI library. The Material Icons font is taken from the system
# package at build time, renamed (below) and compiled in; it is not kept in the repository. Small images of
# our own (resources/icons/) and the logo's vector source (assets/brand/, shared with the
# icon renderer and packaging) are compiled in from the source tree. The resource
# file is named qel_icons, and qel::initResources() registers it (Q_INIT_RESOURCE).
# Included from app/CMakeLists.txt after qel_ui exists, so the generated files belong to
# the same directory scope as the target.

set(QEL_MATERIAL_ICONS_FONT
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
    CACHE FILEPATH "Material Icons font embedded into the application (Debian: fonts-material-design-icons-iconfont)")
if(NOT EXISTS "${QEL_MATERIAL_ICONS_FONT}")
  message(FATAL_ERROR "Material Icons font not found at ${QEL_MATERIAL_ICONS_FONT}; "
                      "run scripts/install-deps or set QEL_MATERIAL_ICONS_FONT")
endif()

set(_qel_res_dir "${CMAKE_CURRENT_BINARY_DIR}/resources")
set(_qel_icon_font "${_qel_res_dir}/fonts/MaterialIcons-Regular.ttf")
# The embedded copy gets a family of its own (app/theme: AppTheme::kIconFontFamily): under the
# original name, a machine with the font installed as well has two fonts of one family, and
# the font database may load the installed one (at start-up, a WOFF2 file to decompress).
set(QEL_ICON_FONT_FAMILY "Corvane QEL Icons")
add_custom_command(
  OUTPUT "${_qel_icon_font}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_qel_res_dir}/fonts"
  COMMAND qel_rename_font_family "${QEL_MATERIAL_ICONS_FONT}" "${_qel_icon_font}" "${QEL_ICON_FONT_FAMILY}"
  DEPENDS "${QEL_MATERIAL_ICONS_FONT}" qel_rename_font_family
  COMMENT "Embedding the Material Icons font as ${QEL_ICON_FONT_FAMILY}"
  VERBATIM)
set(QEL_RESOURCES_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/resources")
set(QEL_BRAND_SOURCE_DIR "${PROJECT_SOURCE_DIR}/assets/brand")
# Without Qt SVG (the Windows build) the in-app logo is embedded as two pictures rendered here,
# one for each reading direction, large enough to scale down to any size the screens draw; the
# drop-down arrow likewise (named without a suffix, so that Qt reads it by its content).
include(BrandIcons)
set(QEL_LOGO_PICTURES "")
set(QEL_DROP_DOWN_ARROW "${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/arrow_drop_down.svg")
if(NOT TARGET Qt6::Svg)
  set(QEL_DROP_DOWN_ARROW "${_qel_res_dir}/icons/arrow_drop_down.png")
  add_custom_command(
    OUTPUT "${QEL_DROP_DOWN_ARROW}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_qel_res_dir}/icons"
    COMMAND qel_brand_render "${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/arrow_drop_down.svg" --png 40
            "${QEL_DROP_DOWN_ARROW}"
    DEPENDS qel_brand_render "${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/arrow_drop_down.svg"
    COMMENT "Rendering the drop-down arrow"
    VERBATIM)
  set(_qel_logo_side 256)
  foreach(direction ltr rtl)
    set(_png "${_qel_res_dir}/brand/logo-${direction}.png")
    set(_option --png)
    if(direction STREQUAL "rtl")
      set(_option --png-rtl)
    endif()
    add_custom_command(
      OUTPUT "${_png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${_qel_res_dir}/brand"
      COMMAND qel_brand_render "${QEL_BRAND_LOGO_SVG}" ${_option} ${_qel_logo_side} "${_png}"
      DEPENDS qel_brand_render "${QEL_BRAND_LOGO_SVG}"
      COMMENT "Rendering the in-app logo (${direction})"
      VERBATIM)
    string(APPEND QEL_LOGO_PICTURES "    <file>brand/logo-${direction}.png</file>\n")
  endforeach()
  target_compile_definitions(qel_ui PRIVATE QEL_HAVE_SVG=0)
else()
  target_compile_definitions(qel_ui PRIVATE QEL_HAVE_SVG=1)
endif()
configure_file("${CMAKE_CURRENT_SOURCE_DIR}/resources/qel_icons.qrc.in" "${_qel_res_dir}/qel_icons.qrc" @ONLY)
qt6_add_resources(_qel_icon_rcc_sources "${_qel_res_dir}/qel_icons.qrc")
set_source_files_properties(${_qel_icon_rcc_sources} PROPERTIES SKIP_AUTOGEN ON)
target_sources(qel_ui PRIVATE ${_qel_icon_rcc_sources})
