#pragma once

#include "include/kova/kova.h"

namespace kova::render {

class Checker;
class CPRTInfoSet;

// Brings the parameters in line with a page that is about to start, and the record's paper size in line with the
// printer's rules. It refuses through the Checker.
void SetUpPage(CPRTInfoSet& params, BASE_INFO& base, const Checker& check);

}  // namespace kova::render
