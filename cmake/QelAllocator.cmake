# qel_allocator: the memory allocator of the programs that hold a large airport's data, halvern
# and the benchmarks that measure it. On Linux that is jemalloc, told by host/allocator.cpp to
# use transparent huge pages. A load of 100,000 flights writes about a hundred megabytes of
# memory the process has never touched, and every 4 KB page of it costs a page fault; with 2 MB
# pages it is one fault where it was 512. (jemalloc keeps small freed blocks for reuse; blocks
# of 8 MB and more go back to the system at once, which keeps a load's peak memory down.)
# Measured with bench/bench_ingest (docs/architecture.md, "Loading large answers"). Not with the
# sanitizers, which bring their own allocator, and not on Windows.
add_library(qel_allocator INTERFACE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND QEL_JEMALLOC AND NOT QEL_SANITIZE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
  target_sources(qel_allocator INTERFACE "${PROJECT_SOURCE_DIR}/host/allocator.cpp")
  target_link_libraries(qel_allocator INTERFACE PkgConfig::JEMALLOC)
endif()
