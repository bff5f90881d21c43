// jemalloc's settings for this program, read when it starts (cmake/QelAllocator.cmake says why
// it is jemalloc). Transparent huge pages for every arena: memory written for the first time
// costs one page fault per 2 MB instead of one per 4 KB, which on some machines is most of the
// time a large load takes. Systems with huge pages switched off simply decline.

extern "C" {
// jemalloc looks this symbol up in the program at its start.
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:auto";
}
