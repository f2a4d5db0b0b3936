#pragma once

namespace velmar {

// Lets the heap keep the pages its freed blocks leave, up to some tens of megabytes, for the next blocks asked
// for, where by default it hands back every stretch of more than 128 KiB freed at its top, and maps and unmaps
// each block of more than 128 KiB on its own. The query builder makes and frees a syntax tree with its
// statistics at every edit: given back each time, the same pages are faulted in again at the next, at a cost the
// system pays beside the program's own work. Blocks of more than 32 MiB are still mapped on their own and handed
// back when freed, and a parse of a long statement still trims the heap when it ends. Called once, at the
// program's start, before other threads run.
void KeepFreedHeapPages();

} // namespace velmar
