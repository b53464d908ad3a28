// The C library's fopen() of the test programs that link kova_refused_open, and so of the libraries that they load on
// Linux: it can refuse to open a file as if the system had no memory left for it, which is where a host short of memory
// meets a file that is there. Windows programs keep the run-time's own, which nothing replaces.
#pragma once

#include <cstdint>
#include <string>

namespace kova::test {

// Whether opens can be refused in this program.
bool CanRefuseOpens();

// Refuses, with errno ENOMEM, the open for reading of a path that ends in `suffix` that comes after `granted` more of
// them (0 refuses the next one); later ones open again. A negative number refuses none. Writes are never refused.
void RefuseOpenAfter(const std::string& suffix, int64_t granted);

// The opens for reading of such paths since the last RefuseOpenAfter(), the refused one included.
int64_t OpensOfRefusedPath();

}  // namespace kova::test
