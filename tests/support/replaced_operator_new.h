// The operator new and delete of the test programs that link kova_replaced_operator_new, and so of the libraries that
// they load on Linux. Every form, the aligned ones too, takes its block from the C library and counts the request, and
// one request can be made to fail.
#pragma once

#include "tests/support/allocation_refusal.h"
