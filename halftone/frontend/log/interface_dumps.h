// How the records of KOVA_HT's interface appear in its log. Any of them may be null.
#pragma once

#include "halftone/frontend/log/log_writer.h"
#include "include/kova/halftone.h"

namespace kova::halftone {

void DumpInitParam(LogWriter& out, const HtInitParam* param);
void DumpDoParam(LogWriter& out, const HtDoParam* param);
void DumpDoOutput(LogWriter& out, const HtDoOutput* output);
void DumpSwitch(LogWriter& out, const HtSwitch* switching, const char* null_name);

void DumpReturnCode(LogWriter& out, int32_t code);

}  // namespace kova::halftone
