# CPack runs this after it has installed each component into its staging folder and before it
# packs them (CPACK_PRE_BUILD_SCRIPTS). It does what Debian's dh_strip and dh_builddeb do:
#
#   - the debugging information of each ELF file goes, compressed, into the package's -dbgsym
#     package as /usr/lib/debug/.build-id/<first two hex digits of the build id>/<the rest>.debug,
#     where gdb and debuginfod look for it;
#   - the file itself is stripped (programs of all symbols, libraries of those not needed to
#     link against them; the .comment and .note sections too) and keeps a .gnu_debuglink;
#   - <package>-dbgsym_<version>_<architecture>.deb is written beside the packages, made by
#     dpkg-deb (owner root, file times clamped to SOURCE_DATE_EPOCH), depending on exactly the
#     version of its package and naming the build ids it serves.
#
# CPack's own debug packages are not used: their md5sums name the staging folder's absolute
# paths, so dpkg cannot check them and they change with the build folder.

find_program(QEL_OBJCOPY objcopy REQUIRED)
find_program(QEL_READELF readelf REQUIRED)
find_program(QEL_DPKG_DEB dpkg-deb REQUIRED)

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(directory_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                          WORLD_EXECUTE)

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(package "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  set(staging "${CPACK_TEMPORARY_DIRECTORY}/${component}")
  set(root "${CPACK_TOPLEVEL_DIRECTORY}/${package}-dbgsym")
  file(REMOVE_RECURSE "${root}")

  file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${staging}/*")
  list(SORT candidates)
  set(build_ids)
  foreach(file IN LISTS candidates)
    if(IS_SYMLINK "${file}")
      continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
      continue()
    endif()
    execute_process(COMMAND env LC_ALL=C "${QEL_READELF}" --notes "${file}" OUTPUT_VARIABLE notes
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
      message(FATAL_ERROR "${file} has no build id")
    endif()
    set(debug_folder "${root}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}")
    set(debug_file "${debug_folder}/${CMAKE_MATCH_2}.debug")
    list(APPEND build_ids "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    file(MAKE_DIRECTORY "${debug_folder}")
    run("${QEL_OBJCOPY}" --only-keep-debug --compress-debug-sections "${file}" "${debug_file}")
    if(file MATCHES "\\.so(\\.[0-9.]+)?$")
      set(strip --strip-unneeded)
    else()
      set(strip --strip-all)
    endif()
    run("${QEL_OBJCOPY}" ${strip} --remove-section=.comment --remove-section=.note "${file}")
    run("${QEL_OBJCOPY}" "--add-gnu-debuglink=${debug_file}" "${file}")
  endforeach()
  if(NOT build_ids)
    continue()
  endif()

  list(JOIN build_ids " " build_ids)
  file(MAKE_DIRECTORY "${root}/DEBIAN" "${root}/usr/share/doc")
  file(WRITE "${root}/DEBIAN/control"
       "Package: ${package}-dbgsym\n"
       "Version: ${version}\n"
       "Auto-Built-Package: debug-symbols\n"
       "Architecture: ${architecture}\n"
       "Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}\n"
       "Section: debug\n"
       "Priority: optional\n"
       "Depends: ${package} (= ${version})\n"
       "Description: debug symbols for ${package}\n"
       "Build-Ids: ${build_ids}\n")
  file(CHMOD_RECURSE "${root}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
       DIRECTORY_PERMISSIONS ${directory_permissions})
  # The copyright and changelog are those of the package it belongs to, as for Debian's.
  file(CREATE_LINK "${package}" "${root}/usr/share/doc/${package}-dbgsym" SYMBOLIC)
  execute_process(COMMAND sh -c "find usr -type f | LC_ALL=C sort | xargs md5sum > DEBIAN/md5sums"
                  WORKING_DIRECTORY "${root}" COMMAND_ERROR_IS_FATAL ANY)
  file(CHMOD "${root}/DEBIAN/md5sums" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  run("${QEL_DPKG_DEB}" --root-owner-group -Zxz --build "${root}"
      "${CPACK_PACKAGE_DIRECTORY}/${package}-dbgsym_${version}_${architecture}.deb")
endforeach()
