# Raster icons rendered at build time from the logo's one vector source by qel_brand_render
# (tools/brand). The window icon and the Windows icon resource come from here; so should
# any packaging icon.
#
#   qel_brand_png(<output.png> <size>)   one square PNG of <size> pixels
#   qel_brand_ico(<output.ico>)          a Windows icon with QEL_BRAND_ICON_SIZES
#
# Each output belongs to the directory that calls the function (custom command outputs
# are per directory), so call it where the output is consumed.

set(QEL_BRAND_LOGO_SVG "${CMAKE_CURRENT_LIST_DIR}/../assets/brand/corvane-qel-logo.svg")
get_filename_component(QEL_BRAND_LOGO_SVG "${QEL_BRAND_LOGO_SVG}" ABSOLUTE)
# The application icon's sizes: what Windows picks from for title bars, the taskbar,
# Explorer's views and high-DPI displays.
set(QEL_BRAND_ICON_SIZES 16 20 24 32 40 48 64 96 128 256)

function(qel_brand_png output size)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND qel_brand_render "${QEL_BRAND_LOGO_SVG}" --png ${size} "${output}"
    DEPENDS qel_brand_render "${QEL_BRAND_LOGO_SVG}"
    COMMENT "Rendering the logo at ${size} pixels"
    VERBATIM)
endfunction()

function(qel_brand_ico output)
  list(JOIN QEL_BRAND_ICON_SIZES "," sizes)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND qel_brand_render "${QEL_BRAND_LOGO_SVG}" --ico ${sizes} "${output}"
    DEPENDS qel_brand_render "${QEL_BRAND_LOGO_SVG}"
    COMMENT "Rendering the logo into a Windows icon"
    VERBATIM)
endfunction()
