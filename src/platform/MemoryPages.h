#pragma once

#include <cstddef>

// Advice to the system about memory the program already holds, over the whole pages of a range
// (a partial page at either end is left alone). Where the system offers no such advice, nothing
// is done.
namespace vexa::platform {

// Offers the whole 2 MB pieces of [memory, memory + bytes) for large pages: a large buffer then
// takes one page fault per 2 MB instead of one per 4 KB page.
void AdviseLargePages(const char* memory, std::size_t bytes);

// Gives the whole pages of [begin, end) back to the system; their bytes then read as zeros.
// Returns where the pages given back end, begin when none was.
const char* GiveBackPages(const char* begin, const char* end);

}  // namespace vexa::platform
