#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "base/platform/printf_format.h"
#include "render/output/job_context.h"
#include "render/output/raw_image_dump.h"

namespace kova::render {

std::string DumpName(const char* format, ...) KOVA_PRINTF_FORMAT(1, 2);

// The page dumps of one stage, by name, in the logger's dump folder. A dump exists from its first page in a job.
// Failures are reported, and give KOVA_ERR_OUTPUT.
class DumpSet {
public:
    explicit DumpSet(const JobContext& context) : m_Context(context) {}

    void StartJob();
    bool IsEnabled() const { return m_Enabled; }

    // An image's size at the printer's resolution values.
    DumpImage Describe(const IMAGE_INFO& image, std::span<const int32_t> ink_codes) const;

    // Dots of one head, at the print mode's depth.
    KovaErrorCode OpenDots(const std::string& name, DumpImage image);
    KovaErrorCode OpenConverted(const std::string& name, DumpImage image, int32_t conversion);
    KovaErrorCode OpenConvertedPlanes(const std::string& name, DumpImage image, int32_t bytes_for_next_pixel,
                                      int32_t conversion);
    KovaErrorCode Close(const std::string& name);

    RawImageDump& operator[](const std::string& name);

private:
    std::string Prefix(const std::string& name) const { return m_Context.logger.GetDumpFolder() + name; }
    KovaErrorCode Opened(KovaErrorCode code) const;

    JobContext m_Context;
    bool m_Enabled = false;
    std::map<std::string, RawImageDump> m_Dumps;
};

}  // namespace kova::render
