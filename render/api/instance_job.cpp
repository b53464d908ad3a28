// Jobs, pages, repeats and bands.
#include <algorithm>
#include <array>
#include <cinttypes>
#include <utility>

#include "render/api/instance.h"
#include "render/api/page_setup.h"
#include "render/output/spool/spool_output.h"
#include "render/params/page_limits.h"
#include "render/params/page_reader.h"

namespace kova::render {
namespace {

// Band records with channel pointers of their own, all null to begin with.
class BandRecords {
public:
    BandRecords() = default;
    BandRecords(const BandRecords&) = delete;

    std::span<const uint8_t*> Add(int32_t bytes_for_next_line, int32_t area_info_index) {
        m_Records[m_Count] = {m_Channels[m_Count].data(), bytes_for_next_line, area_info_index};
        return m_Channels[m_Count++];
    }

    void AddWithoutChannels(int32_t bytes_for_next_line, int32_t area_info_index) {
        m_Records[m_Count++] = {nullptr, bytes_for_next_line, area_info_index};
    }

    std::span<const bandbmp_info2> View() const { return std::span(m_Records).first(m_Count); }

private:
    std::array<bandbmp_info2, KOVA_IMAGE_NUM_MAX> m_Records{};
    std::array<std::array<const uint8_t*, KOVA_INK_NUM_MAX>, KOVA_IMAGE_NUM_MAX> m_Channels{};
    size_t m_Count = 0;
};

// A call's log entry, which is written once: where the call's checks end and its work begins, or, for a call that
// they refuse, at its end.
template <typename Write>
class EntryOnce {
public:
    explicit EntryOnce(Write write) : m_Write(std::move(write)) {}

    void operator()() {
        if (!std::exchange(m_Written, true)) m_Write();
    }

private:
    Write m_Write;
    bool m_Written = false;
};

// The bytes of one line of a record's band at its image's pixel step (packed, for ready-made dots), as the host counts
// them. 0 while the record's image or area is unknown or its rectangle lies off the image: later checks refuse those.
int64_t LineBytes(const HSCtrl& page, std::span<const area_info> areas, size_t index, int32_t area_index) {
    const auto images = page.Images();
    if (index >= images.size() || area_index < 0 || area_index >= std::ssize(areas)) return 0;
    const int32_t step = page.SkipPixels() + 1;
    const KOVA_RECT& rect = areas[static_cast<size_t>(area_index)].band_rect;
    if (rect.left < 0 || rect.left >= rect.right || rect.right > int64_t{images[index].image_size_x} * step) return 0;
    return HostLineBytes(images[index], step, int64_t{rect.right} - rect.left);
}

// A band call without its areas or its records is refused before anything else is looked at, and names no fault.
template <typename Record>
bool LacksArrays(const HostBand<Record>& band) {
    return !band.areas || !band.records;
}

constexpr auto REFUSE_WITHOUT_ARRAYS = [] { return KOVA_ERR_PARAM_NOT_SUPPORT; };

}  // namespace

bool Instance::IsJobCall(CallEvent event) {
    switch (event) {
        case CallEvent::StartJob:
        case CallEvent::EndJob:
        case CallEvent::StartPage:
        case CallEvent::EndPage:
        case CallEvent::StartRepeatMode:
        case CallEvent::DoRepeat:
        case CallEvent::EndRepeatMode:
        case CallEvent::Band: return true;
        default: return false;
    }
}

uint64_t Instance::HandedOn() const {
    const SpoolOutput* spool = m_Job ? m_Job->Spool() : nullptr;
    return spool ? spool->HandedOn() : 0;
}

bool Instance::JobLost() const {
    const SpoolOutput* spool = m_Job ? m_Job->Spool() : nullptr;
    return spool && spool->JobLost();
}

void Instance::RefuseLostJob() const {
    m_Check.Require(!JobLost(), KOVA_ERR_MEMORY,
                    "The job cannot go on after a failed allocation: delete the instance\n");
}

void Instance::LoseJobAfterSending(KovaErrorCode code, uint64_t handed_on_before) {
    if ((code & KOVA_CATEGORY_MASK) != KOVA_ERR_MEMORY || HandedOn() == handed_on_before) return;
    if (SpoolOutput* spool = m_Job ? m_Job->Spool() : nullptr) spool->LoseJob();
}

KovaErrorCode Instance::StartJob() {
    m_Logger.LogStartJob();
    return Logged(Run(CallEvent::StartJob, [&] {
        const KovaErrorCode code = Job().StartJob();
        return code ? code : m_Params.SetInt(PARAM_IN_REPEAT_MODE, 0);
    }));
}

KovaErrorCode Instance::EndJob() {
    m_Logger.LogCall("KOVA_EndJob");
    return Logged(Run(CallEvent::EndJob, [&] { return Job().EndJob(); }));
}

KovaErrorCode Instance::StartPage(BASE_INFO* base_info, int32_t image_info_num, const IMAGE_INFO* image_info,
                                  int32_t conv_info_num, const CONV_INFO* conv_info) {
    m_Logger.CountStartPage(base_info, image_info, conv_info);
    // The records are logged as the host gave them, after the checks, so that the log reads no more of them than the
    // checks did. Page set-up writes a paper size into the host's BASE_INFO.
    const BASE_INFO given = base_info ? *base_info : BASE_INFO{};
    HostReads reads;
    const RecordSource source = {&reads, [&](int32_t id) -> size_t {
                                     const auto internal_id = m_Params.ConvertParamID(id);
                                     return internal_id ? m_Table.Find(*internal_id)->ElementSize() : 0;
                                 }};
    EntryOnce entry([&] {
        m_Logger.LogStartPage(base_info ? &given : nullptr, image_info_num, image_info, conv_info_num, conv_info,
                              source);
    });
    const KovaErrorCode code = Run(CallEvent::StartPage, [&] {
        JobCtrl& job = Job();
        m_Check.Supported(base_info, "base_info = NULL\n");
        m_Check.Supported(image_info, "image_info = NULL\n");
        m_Check.Supported(conv_info, "conv_info = NULL\n");

        // Once so that the rules can supply a paper size, and again since the stored page may have a larger one.
        SetUpPage(m_Params, *base_info, m_Check);
        const KovaErrorCode stored =
            m_Description.SetPage(base_info, image_info_num, image_info, conv_info_num, conv_info, &reads);
        m_Check.Require(stored == KOVA_OK, stored, "%s", m_Description.Message());
        entry();
        SetUpPage(m_Params, m_Description.BaseInfo(), m_Check);
        if (auto log = m_Logger.OpenTableLog()) m_Table.Dump(*log, false);

        const KovaErrorCode started = job.StartPage();
        const bool silent = started == KOVA_OK || (started & KOVA_CATEGORY_MASK) == KOVA_ERR_SEQUENCE;
        m_Check.Require(silent, started, "(JOBCtrl StartPage error)\n");
        return started;
    });
    entry();
    return Logged(code);
}

KovaErrorCode Instance::EndPage(int32_t terminate) {
    m_Logger.LogEndPage(terminate);
    return Logged(Run(CallEvent::EndPage, [&] { return Job().EndPage(terminate); }));
}

KovaErrorCode Instance::StartRepeatMode() {
    m_Logger.LogStartRepeatMode();
    return Logged(Run(CallEvent::StartRepeatMode, [&] {
        JobCtrl& job = Job();
        const auto supported = m_Params.Int(PARAM_REPEAT_MODE_SUPPORTED);
        Checker::Require(supported.has_value(), KOVA_ERR_SEQUENCE);
        m_Check.Require(*supported != 0, KOVA_ERR_SEQUENCE, "Repeatitive Print Mode is not supported in this model.\n");
        const KovaErrorCode code = job.StartRepeatMode();
        return code ? code : m_Params.SetInt(PARAM_IN_REPEAT_MODE, 1);
    }));
}

KovaErrorCode Instance::DoRepeat() {
    m_Logger.LogDoRepeat();
    return Logged(Run(CallEvent::DoRepeat, [&] {
        JobCtrl& job = Job();
        const KovaErrorCode derived = m_Params.DeriveInternalParameters();
        m_Check.Require(derived == KOVA_OK, derived, "Internal parameter setting error\n");
        return job.DoRepeat();
    }));
}

KovaErrorCode Instance::EndRepeatMode() {
    m_Logger.LogEndRepeatMode();
    return Logged(Run(CallEvent::EndRepeatMode, [&] {
        const KovaErrorCode code = Job().EndRepeatMode();
        return code ? code : m_Params.SetInt(PARAM_IN_REPEAT_MODE, 0);
    }));
}

// The band calls are logged after their checks, which say how much of the host's records the log may read, and before
// the band is printed.
KovaErrorCode Instance::BandOut(const HostBand<bandbmp_info>& band) {
    HostReads reads;
    EntryOnce entry([&] { m_Logger.LogBandOut(band, reads); });
    const KovaErrorCode code = LacksArrays(band) ? Run(REFUSE_WITHOUT_ARRAYS) : Run(CallEvent::Band, [&] {
        const auto images = m_Description.Images();
        m_Check.Supported(band.records, "p_bandbmp_info = KV_NULL\n");
        m_Check.InRange(band.record_num == std::ssize(images), "image_info_num(%d) != bandbmp_info_num(%d)\n",
                        static_cast<int32_t>(images.size()), band.record_num);

        BandRecords converted;
        for (size_t i = 0; i < images.size(); ++i) {
            const bandbmp_info& record = reads.Read(band.records[i]);
            m_Check.Supported(record.p_bits, "p_bandbmp_info->p_bits = KV_NULL\n");
            // The stored step passes over the skipped pixels as well.
            const int64_t pixel_size = images[i].bytes_for_next_pixel / (m_Description.SkipPixels() + 1);
            const int32_t channel_count = images[i].data_ch_num;
            // Dots packed in bits have no byte of their own for each channel: the offsets would point before the data.
            m_Check.Supported(pixel_size > 0 || channel_count == 1,
                              "(Not support)HalftoneDirect IMAGE_INFO[%d] data_ch_num (%d) for KOVA_BandOut\n",
                              static_cast<int32_t>(i), channel_count);
            // 16-bit samples side by side take two bytes each: in a smaller pixel they would overlap, and the last
            // pixel's would end past the band.
            m_Check.Supported(images[i].data_type >= 0 || pixel_size >= int64_t{sizeof(uint16_t)} * channel_count,
                              "(Not support)IMAGE_INFO[%d] bytes_for_next_pixel (%d) < 2 x data_ch_num (%d) for "
                              "KOVA_BandOut\n",
                              static_cast<int32_t>(i), static_cast<int32_t>(pixel_size), channel_count);
            const auto channels = converted.Add(record.bytes_for_next_line, record.area_info_index);
            for (int32_t k = 0; k < channel_count; ++k)
                channels[static_cast<size_t>(k)] = record.p_bits + k * pixel_size / channel_count;
        }
        return CheckAndPrintBand({band.area_num, band.areas, band.record_num, converted.View().data()},
                                 BandRecordLimit(), BandDump::Interleaved, reads, std::ref(entry));
    });
    entry();
    return Logged(code);
}

KovaErrorCode Instance::BandOut2(const HostBand<bandbmp_info2>& band) {
    HostReads reads;
    EntryOnce entry([&] { m_Logger.LogBandOut2(band, m_Description.Images(), reads); });
    const KovaErrorCode code = LacksArrays(band) ? Run(REFUSE_WITHOUT_ARRAYS) : Run(CallEvent::Band, [&] {
        return CheckAndPrintBand(band, BandRecordLimit(), BandDump::AsLaidOut, reads, std::ref(entry));
    });
    entry();
    return Logged(code);
}

KovaErrorCode Instance::HtBandOutIA(const HostBand<bandbmp_info2>& band) {
    m_Logger.LogCall("KOVA_HtBandOutIA");
    HostReads unused;
    return Logged(Run(CallEvent::Band, [&] { return CheckAndPrintBand(band, 1, BandDump::None, unused, [] {}); }));
}

int32_t Instance::BandRecordLimit() const {
    const auto limit = m_Params.Int(PARAM_BAND_RECORD_MAX);
    Checker::Require(limit.has_value(), KOVA_ERR_PARAM_OUTRANGE);
    m_Check.InRange(*limit > 0, "bandbmp_info num(%d) >= 1\n", *limit);
    return std::min(*limit, KOVA_IMAGE_NUM_MAX);
}

void Instance::CheckBandCounts(const HostBand<bandbmp_info2>& band, int32_t record_limit, HostReads& reads) const {
    m_Check.Supported(band.areas, "AreaInfo = KV_NULL\n");
    m_Check.Supported(band.records, "BandBmpInfo = KV_NULL\n");
    const auto printer_area_limit = m_Params.Int(PARAM_AREA_MAX);
    Checker::Require(printer_area_limit.has_value(), KOVA_ERR_PARAM);

    const int32_t area_limit = std::min(*printer_area_limit, KOVA_IMAGE_NUM_MAX);
    const auto ccc_images = static_cast<int32_t>(m_Description.CccImages().size());
    m_Check.InRange(area_limit >= 1, "area_info num(%d) >= 1\n", area_limit);
    m_Check.InRange(band.area_num <= area_limit, "area_info num(%d) <= %d\n", band.area_num, area_limit);
    m_Check.InRange(band.area_num >= 1, "area_info num(%d) >= 1\n", band.area_num);
    m_Check.InRange(band.record_num <= std::min(record_limit + ccc_images, KOVA_IMAGE_NUM_MAX),
                    "bandbmp_info num(%d) <= %d\n", band.record_num, record_limit);
    m_Check.InRange(band.record_num >= 1, "bandbmp_info num(%d) >= 1\n", band.record_num);
    const std::span areas(band.areas, static_cast<size_t>(band.area_num));
    for (int32_t i = 0; i < std::min<int64_t>(band.record_num, std::ssize(m_Description.Images())); ++i) {
        const bandbmp_info2& record = reads.Read(band.records[i]);
        const int32_t stride = record.bytes_for_next_line;
        if (record.area_info_index >= 0 && record.area_info_index < band.area_num)
            reads.Note(&areas[static_cast<size_t>(record.area_info_index)], sizeof(area_info));
        const int64_t line = LineBytes(m_Description, areas, static_cast<size_t>(i), record.area_info_index);
        m_Check.InRange(stride >= 1, "bandbmp_info[%d].bytes_for_next_line(%d) >= 1]\n", i, stride);
        m_Check.InRange(stride >= line, "bandbmp_info[%d].bytes_for_next_line(%d) < bytes of a line(%" PRId64 ")\n", i,
                        stride, line);
    }
}

KovaErrorCode Instance::CheckAndPrintBand(const HostBand<bandbmp_info2>& band, int32_t record_limit, BandDump dump,
                                          HostReads& reads, const std::function<void()>& checked) {
    JobCtrl& job = Job();
    CheckBandCounts(band, record_limit, reads);

    const auto images = m_Description.Images();
    BandRecords copies;
    for (int32_t i = 0; i < band.record_num; ++i) {
        // Records beyond the images are the host's miscount, which the job controller refuses before it looks at a
        // record: they are not read, since the host's array may end before them.
        if (i >= std::ssize(images)) {
            copies.AddWithoutChannels(0, 0);
            continue;
        }
        const bandbmp_info2& record = reads.Read(band.records[i]);
        // The job controller refuses a record without pointers, in the order of its own checks.
        if (!record.pp_bits) {
            copies.AddWithoutChannels(record.bytes_for_next_line, record.area_info_index);
            continue;
        }
        const auto channels = copies.Add(record.bytes_for_next_line, record.area_info_index);
        const auto channel_count = static_cast<size_t>(images[static_cast<size_t>(i)].data_ch_num);
        reads.Note(record.pp_bits, channel_count * sizeof(*record.pp_bits));
        std::copy_n(record.pp_bits, channel_count, channels.begin());
    }
    const std::span areas(band.areas, static_cast<size_t>(band.area_num));
    const auto accepted = [&] {
        // A band that the job controller accepts has had each of its areas read.
        reads.Note(areas.data(), areas.size_bytes());
        checked();
    };
    return job.BandOut(areas, copies.View(), dump, std::cref(accepted));
}

KovaErrorCode Instance::GetIDFData1(uint8_t* output, const uint8_t* input, intptr_t input_size) {
    return Run([&] {
        Checker::Require(m_Description.HasPage(), KOVA_ERR_INTERNAL);
        const int32_t pixel_size = m_Description.Images().front().bytes_for_next_pixel;
        const int32_t ink_count = m_Description.Conversions().front().out_ink_num;
        const intptr_t pixels = m_Job && pixel_size > 0 ? input_size / pixel_size : 0;
        Checker::Require(pixels <= 0 || (input && output), KOVA_ERR_INTERNAL);

        for (intptr_t i = 0; i < pixels; ++i, input += pixel_size, output += ink_count) {
            // The engine reads a whole colour and writes every ink of the print mode. Either may be more than the
            // host's buffers have room for at their end.
            std::array<uint8_t, KOVA_INK_NUM_MAX> colour{};
            std::copy_n(input, std::min<intptr_t>(input_size - i * pixel_size, colour.size()), colour.begin());
            std::array<uint8_t, KOVA_INK_NUM_MAX> inks{};
            if (const KovaErrorCode code = m_Job->GetIDFData1(inks.data(), colour.data())) return code;
            std::copy_n(inks.begin(), ink_count, output);
        }
        return KOVA_OK;
    });
}

KovaErrorCode Instance::GetIDFData2(int32_t* lut_gamma0, int32_t* lut_gamma255, int32_t* ink_gamma0,
                                    int32_t* ink_gamma255) {
    return Run([&] {
        const auto ink_count = static_cast<int32_t>(m_Params.Ints(IDS32_H_OUT_INKSET_ALL).size());
        return m_Job ? m_Job->GetIDFData2(lut_gamma0, lut_gamma255, ink_gamma0, ink_gamma255, ink_count) : KOVA_OK;
    });
}

}  // namespace kova::render
