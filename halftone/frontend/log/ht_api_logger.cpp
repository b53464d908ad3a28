#include "halftone/frontend/log/ht_api_logger.h"

namespace kova::halftone {
namespace {

constexpr int LAST_FILE_INDEX = 99998;

}  // namespace

void HtApiLogger::Attach(LogCore* core) {
    m_Core = core;
    // Without a prefix the files would land in the host's working directory.
    if (core && *core->GetLogPrefix() != '\0' && m_Path.Empty()) ChooseFileName();
}

void HtApiLogger::ChooseFileName() {
    for (int index = 1; index <= LAST_FILE_INDEX; ++index) {
        m_Path.Format("%sAPI_HT%d.log", m_Core->GetLogPrefix(), index);
        if (FileExists(m_Path.CStr())) continue;
        m_BaseName.Format("%sAPI_HT%d", m_Core->GetLogPrefix(), index);
        return;
    }
}

void HtApiLogger::SetInkCounts(int32_t source_inks, int32_t printer_inks) {
    m_SourceInkCount = std::min(source_inks, KOVA_INK_NUM_MAX);
    m_PrinterInkCount = std::min(printer_inks, KOVA_INK_NUM_MAX);
}

void HtApiLogger::LogText(const char* text) {
    Write([&](LogWriter& out) { out.Print("LOG:%s\n", text); });
}

void HtApiLogger::DumpBinary(const char* tag, std::span<const uint8_t> bytes) const {
    if (!m_Core || m_BaseName.Empty() || bytes.empty()) return;
    PathText path;
    if (path.Format("%s%s.bin", m_BaseName.CStr(), tag)) AppendToFile(path.CStr(), bytes.data(), bytes.size());
}

void HtApiLogger::Report(const char* message) const {
    if (m_Core) m_Core->Report(message);
}

}  // namespace kova::halftone
