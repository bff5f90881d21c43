# Debian's hardening flags for every program and library of the build, as a Debian package build
# has them: dpkg-buildflags with every hardening feature (stack protector, fortified functions,
# format checks, relocations read-only and bound at start, PIE) and its file-prefix map, so that
# the binaries name the source folder "." and do not change with the place of the checkout. The
# optimisation and debug levels stay those of the build type. The packages are made from whichever build folder is at hand (CI makes
# them from its test build), so this is the default wherever dpkg-buildflags exists.
#
# Left out: the sanitizer and fuzzing builds (ASan replaces the fortified functions and stack
# checks with its own), cross builds for Windows, and fortification in unoptimised builds, where
# glibc cannot apply it.

option(QEL_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)

if(NOT QEL_HARDENING OR WIN32 OR QEL_SANITIZE OR QEL_FUZZ)
  return()
endif()
find_program(QEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QEL_DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

function(qel_dpkg_buildflags kind out)
  execute_process(
    COMMAND env "DEB_BUILD_MAINT_OPTIONS=hardening=+all" "${QEL_DPKG_BUILDFLAGS}" --get ${kind}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-[gO]")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

qel_dpkg_buildflags(CPPFLAGS _qel_cppflags)
qel_dpkg_buildflags(CXXFLAGS _qel_cxxflags)
qel_dpkg_buildflags(LDFLAGS _qel_ldflags)
set(_qel_compile_flags)
foreach(flag IN LISTS _qel_cppflags _qel_cxxflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    list(APPEND _qel_compile_flags "$<$<NOT:$<CONFIG:Debug>>:${flag}>")
  else()
    list(APPEND _qel_compile_flags "${flag}")
  endif()
endforeach()
add_compile_options(${_qel_compile_flags})
add_link_options(${_qel_ldflags})
# Executables as position-independent as the libraries (Debian's compiler defaults to PIE; this
# says so for any other).
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
list(JOIN _qel_cppflags " " _qel_cppflags)
list(JOIN _qel_cxxflags " " _qel_cxxflags)
list(JOIN _qel_ldflags " " _qel_ldflags)
message(STATUS "Debian's hardening flags: ${_qel_cppflags} ${_qel_cxxflags} ${_qel_ldflags}")
