# Writes one package's Debian changelog, compressed as Debian wants it (gzip -9n: no name, no
# time stamp), dated from the source rather than from the moment of packaging, so that packaging
# the same source twice gives the same file: SOURCE_DATE_EPOCH when it is set (scripts/package
# sets it from the last commit, and CPack takes the packages' file times from it too), else the
# time of the checkout's last commit. It runs when the packages are made (an install step), so
# the date follows the commits of a build folder that is packaged again.
#
#   cmake -DTEMPLATE=... -DOUTPUT=....gz -DSOURCE_DIR=... -DQEL_DEB_PACKAGE=... -DQEL_DEB_VERSION=...
#         -DPROJECT_VERSION=... -DQEL_BUILD_NUMBER=... -DQEL_PACKAGE_MAINTAINER=... -P changelog.cmake

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT commit_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No date for the changelog: set SOURCE_DATE_EPOCH, or package a git checkout")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
# string(TIMESTAMP) reads SOURCE_DATE_EPOCH; %a and %b are the C locale's English names.
string(TIMESTAMP QEL_DEB_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
get_filename_component(plain "${OUTPUT}" NAME_WLE)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
configure_file("${TEMPLATE}" "${folder}/${plain}" @ONLY)
execute_process(COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${folder}/${plain}" "${OUTPUT}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${folder}/${plain}")
endif()
