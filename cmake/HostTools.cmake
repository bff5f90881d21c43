# The build's own tools in a cross build: tools/brand built for the build host (with the host's
# Qt, SVG included) as a project of its own, and imported under the names the rules use
# (qel_brand_render, qel_rename_font_family), so that cmake/BrandIcons.cmake and the resource
# rules work unchanged.
include(ExternalProject)
set(_qel_host_tools_dir "${CMAKE_BINARY_DIR}/host-tools")
set(_qel_host_tools qel_brand_render qel_rename_font_family)
set(_qel_host_tool_files)
foreach(tool IN LISTS _qel_host_tools)
  list(APPEND _qel_host_tool_files "${_qel_host_tools_dir}/${tool}")
endforeach()
# The host's compilers and packages, not the target's: the toolchain file and the target's
# prefix stay out of the inner project.
ExternalProject_Add(qel_host_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}/tools/brand"
  BINARY_DIR "${_qel_host_tools_dir}"
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
             -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_PREFIX_PATH=
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${_qel_host_tools}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${_qel_host_tool_files})
foreach(tool IN LISTS _qel_host_tools)
  add_executable(${tool} IMPORTED GLOBAL)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION "${_qel_host_tools_dir}/${tool}")
  add_dependencies(${tool} qel_host_tools)
endforeach()
