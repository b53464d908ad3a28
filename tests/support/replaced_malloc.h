// The C library's allocation functions of the test programs that link kova_replaced_malloc, and so of everything that
// the process runs: the three libraries, the C++ run-time's operator new, and what the C library allocates for them,
// such as file buffers and the thread-local blocks of libraries loaded at run time. glibc lets a program replace the
// whole family; these count each request and take their blocks from glibc's own allocator. Linux without sanitizers
// only, since a sanitizer brings an allocator of its own.
#pragma once

#include "tests/support/allocation_refusal.h"
