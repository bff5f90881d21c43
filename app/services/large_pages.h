#pragma once

// Memory for a large buffer about to be filled, in large pages where the system has them.
//
// Every 4 KB page a process writes to for the first time costs a page fault; a load of a large
// airport's flights writes a hundred megabytes of new memory, and on some machines (virtual
// ones above all) those faults take longer than reading the flights. With large pages (2 MB,
// Linux's transparent huge pages) it is one fault where it was 512.

#include <QtGlobal>

namespace qel {

// Asks for large pages for [data, data + bytes), which must be memory of one allocation not
// yet written to. Only whole 2 MB blocks inside it get them, so a small buffer is left as it
// is. Nothing on systems without the call, or when the system declines.
void preferLargePages(void* data, qsizetype bytes);

} // namespace qel
