#pragma once

namespace qel::backend {

// A core dump of this process would hold passwords being checked, live session tokens and the
// database's credentials. Turns core dumps off for good (the hard limit too) and makes the
// process non-dumpable, which also keeps other processes of the same user from attaching to it
// or reading its memory. Called first thing in main(). Does nothing where there is no such
// setting.
void disableCoreDumps();

} // namespace qel::backend
