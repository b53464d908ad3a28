// The sample printer's command resources. Apart from ESC @ and the form feed, every command is
// ESC ( <letter> <16-bit length> <values>, with little-endian numbers:
//
//     job start      ESC @, G (graphics mode)
//     page settings  U (units), D (dot pitch), S (paper size), C (printable length), c (margins);
//                    for a page image: R (image resolution), A (printable area)
//     page start     B          cancel  X          eject  form feed
//     page end       E (1 when a write of the page to the spool began with ESC i; mostly 0, since the bytes
//                    of a raster unit begin with a vertical move)
//     job end        ESC @
//     repeat mode    r with 1 (start), 2 (next page) or 0 (end)
//
// Nothing is sent when an instance is created or deleted.
#pragma once

#include <cstdint>
#include <vector>

namespace kova::samples {

// For the INI key CR.
std::vector<uint8_t> BuildSampleCommands();

// For the INI key C3.
std::vector<uint8_t> BuildSamplePageImageCommands();

}  // namespace kova::samples
