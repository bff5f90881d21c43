# The Windows resources of halvern.exe (icon group 101, version information, manifest).
# Used by host/CMakeLists.txt in a Windows build and by the Wine test (tests/win32), which
# compiles the same resource script into its test program.
#
#   halvern_add_windows_resources(<target> ICON <file.ico> VERSION <x.y.z> BUILD_NUMBER <n>)
#
# The version strings read "<x.y.z>+<n>"; the binary version is x,y,z,n.

set(_halvern_resources_dir "${CMAKE_CURRENT_LIST_DIR}/../host/resources")

function(halvern_add_windows_resources target)
  cmake_parse_arguments(ARG "" "ICON;VERSION;BUILD_NUMBER" "" ${ARGN})
  if(NOT ARG_ICON OR NOT ARG_VERSION OR "${ARG_BUILD_NUMBER}" STREQUAL "")
    message(FATAL_ERROR "halvern_add_windows_resources: ICON, VERSION and BUILD_NUMBER are required")
  endif()
  get_filename_component(resources_dir "${_halvern_resources_dir}" ABSOLUTE)
  set(manifest "${resources_dir}/halvern.manifest")

  string(REPLACE "." "," version_commas "${ARG_VERSION}")
  set(HALVERN_RC_VERSION "${ARG_VERSION}+${ARG_BUILD_NUMBER}")
  set(HALVERN_RC_VERSION_COMMAS "${version_commas},${ARG_BUILD_NUMBER}")
  file(TO_CMAKE_PATH "${ARG_ICON}" HALVERN_RC_ICON)
  if(MSVC)
    # The linker writes the manifest; ours is merged into it, and its own UAC entry is left
    # out so that the execution level comes only from our file.
    set(HALVERN_RC_MANIFEST_LINE "")
    target_sources(${target} PRIVATE "${manifest}")
    target_link_options(${target} PRIVATE /MANIFESTUAC:NO)
  else()
    file(TO_CMAKE_PATH "${manifest}" manifest_path)
    set(HALVERN_RC_MANIFEST_LINE "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${manifest_path}\"")
  endif()

  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc")
  configure_file("${resources_dir}/halvern.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${ARG_ICON};${manifest}")
endfunction()
