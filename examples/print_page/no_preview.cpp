// The preview of a build without a PNG library: there is none, and the options refuse to ask for one.
#include <stdexcept>

#include "examples/print_page/preview.h"

namespace print_page {

bool CanWritePreview() {
    return false;
}

void WritePreview(std::span<const uint8_t>, size_t, size_t, const std::string&) {
    throw std::logic_error("this print_page was built without libpng and draws no preview");
}

}  // namespace print_page
