/*
 * Plays the host for tests of the HTIF functions and takes their handles through a page.
 * HostInstance keeps the parameters in maps that its callbacks lend out and update under one lock.
 * HostHandle gathers its public members into the init record, whose pointers lead back into those
 * members, so Record has to run again after a change. On a started page, Print copies each band,
 * offers it until no more lines come and then flushes the handle, while LineCollector supplies the
 * output record and unpacks the lines into planes.
 */
#include "tests/halftone/frontend/halftone_host.h"

#include <gtest/gtest.h>

#include "samples/photograph.h"

namespace kova::test {
namespace {

// Value i of a CCC record is that of conversion i; room for more values than a record may have.
const Ints CCC_CONVERSIONS = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Returns the number of elements and points the caller at the container's own storage, which holds
// until that value is replaced. An unknown id gives 0 and leaves both outputs untouched.
template <typename Container>
int32_t Lend(std::map<ParamID, Container>& values, ParamID id, void** value, int32_t* element_size) {
    const auto found = values.find(id);
    if (found == values.end()) return 0;
    *value = found->second.data();
    *element_size = sizeof(typename Container::value_type);
    return static_cast<int32_t>(found->second.size());
}

}  // namespace

HostInstance::HostInstance(const samples::HalftoneResources& resources)
    : ints{{PARAM_PRINT_MODE, {1}},
           {PARAM_RGBSET_ALL, {0, 1, 2, 3}},
           {PARAM_CMYKSET_ALL, {4, 5, 6, 7}},
           {PARAM_SRC_INKSET_ALL, FOUR_INKS},
           {KVIDS32_PRT_INKSET_ALL, FOUR_INKS},
           {KVIDS32_PRT_RES_X, {720}},
           {KVIDS32_PRT_RES_y, {720}},
           {PARAM_HT_PRT_RESOLUTION_X, {720}},
           {PARAM_HT_PRT_RESOLUTION_Y, {720}},
           {IDS32_H_PRT_BIT_P_COLOR, {2}},
           {PARAM_HT_TYPE, {samples::SAMPLE_HT_SCREEN}},
           {PARAM_HT_MEDIA_TYPE, {samples::SAMPLE_MEDIA_PLAIN}},
           {PARAM_HT_OUTPUT_TYPE, {samples::SAMPLE_INK_SET_FOUR}},
           {PARAM_HT_INPUT_TYPE_RGBX, {halftone::INPUT_TYPE_RGB}},
           {PARAM_HT_INPUT_TYPE_CMYK, {halftone::INPUT_TYPE_CMYK}},
           {PARAM_HT_INPUT_TYPE_INK, {halftone::DIRECT_INK_INPUT_BASE + 4}},
           {PARAM_HT_GAMMA, {-1}}} {
    for (ParamID control = PARAM_HT_BRIGHTNESS; control <= PARAM_HT_BLUE_STRENGTH; ++control) ints[control] = {0};
    texts[PARAM_HALFTONE_RESOURCE_PATH] = directory.Write("halftone.tdf", resources.BuildContainer());
}

void HostInstance::EnableLog(bool api_log) {
    // A failed ASSERT leaves just this function; the test is marked as failed but goes on.
    ASSERT_TRUE(log.EnableErrStrInfo(directory.Path().c_str()));
    if (api_log) log.AddLevel(LOG_LEVEL_LIBRARY_API);
}

std::string HostInstance::Log(std::string_view suffix) const {
    const auto names = directory.Find(suffix);
    if (names.empty()) return "";
    return names.front().ends_with(".log") ? directory.ReadText(names.front()) : directory.Read(names.front());
}

int32_t KOVA_CALL HostInstance::GetValue(void* host, ParamID id, void** value, int32_t* element_size, ParamType*) {
    auto& self = *static_cast<HostInstance*>(host);
    const std::lock_guard lock(self.m_Mutex);
    // An id belongs in one of the three maps. Those without it add 0, while two hits would add up
    // their counts and leave a single pointer.
    return Lend(self.ints, id, value, element_size) + Lend(self.bytes, id, value, element_size) +
           Lend(self.texts, id, value, element_size);
}

int32_t KOVA_CALL HostInstance::SetValue(void* host, ParamID id, const void* data, int32_t count) {
    auto& self = *static_cast<HostInstance*>(host);
    const std::lock_guard lock(self.m_Mutex);
    ++self.writes[id];
    // `count` is in elements: 4 means 16 bytes for the two double gamma parameters and 4 bytes for
    // the others. A count of 0 leaves an empty vector, by which a test recognises a cleared value.
    if (id == PARAM_DOUBLE_GAMMA_0 || id == PARAM_DOUBLE_GAMMA_255) {
        self.ints[id] = Ints(static_cast<const int32_t*>(data), static_cast<const int32_t*>(data) + count);
    } else {
        self.bytes[id] = Bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + count);
    }
    return count;
}

HostHandle::HostHandle(HostInstance& instance, int width)
    : init{.m_getValueParam = &instance,
           .m_getValueFunc = HostInstance::GetValue,
           .log = &instance.log,
           .ht_mode = HT_MODE_HALFTONE,
           .m_setValueParam = &instance,
           .m_setValueFunc = HostInstance::SetValue,
           .ht_use_nqm = 1},
      image{.image_res_x = 720,
            .image_res_y = 720,
            .image_size_x = width,
            .image_size_y = 100,
            .data_type = KOVA_DATA_RGB,
            .bytes_for_next_pixel = 4} {}

// The pixel step stays 4, so the four channels remain interleaved.
void HostHandle::UseCmyk() {
    image.data_type = KOVA_DATA_CMYK;
    channel_codes = {4, 5, 6, 7};
    color_reproduction = samples::SAMPLE_INTENT_CMYK;
}

void HostHandle::UseInks(const Ints& codes) {
    image.data_type = KOVA_DATA_INK;
    image.bytes_for_next_pixel = 1;
    channel_codes = codes;
}

// Sets pointers and counts anew at each call, since a test may have resized the vectors in
// between. The result points into this object and holds until its members change.
const HtInitParam* HostHandle::Record() {
    image.data_ch_num = static_cast<int32_t>(channel_codes.size());
    image.p_data_ch_code = channel_codes.data();
    m_Images = {image, image};
    m_Conversions.assign(2, {0, static_cast<int32_t>(inks.size()), inks.data(), color_reproduction,
                             static_cast<int32_t>(custom_params.size()), custom_params.data()});
    m_Ccc = {1, static_cast<int32_t>(ccc_values.size()), CCC_CONVERSIONS.data(), ccc_values.data()};
    m_Base.color_conv_ch_info_num = init.color_conv_ch_info_num = ccc_image ? 1 : 0;
    m_Base.p_color_conv_ch_info = init.p_color_conv_ch_info = &m_Ccc;
    init.ht_image_info_num = init.ht_conv_info_num = 2;
    init.p_base_info = &m_Base;
    init.p_image_info = m_Images.data();
    init.p_conv_info = m_Conversions.data();
    return &init;
}

KovaErrorCode HostHandle::Start() {
    // KOVA_OK is zero, so a failed set-up returns here, before its handle is used.
    if (const KovaErrorCode result = Initialize()) return result;
    HTIF_SetVPosition(handle, 0);
    return HTIF_StartPage(handle, nullptr);
}

int32_t HostHandle::NeedsReInit() {
    // Neither of the two answers, so a check that writes nothing is noticed.
    int32_t need = -1;
    EXPECT_EQ(HTIF_ReInitCheck(handle, Record(), &need), KOVA_OK);
    return need;
}

HtDoParam HostHandle::ParamFor(const TestImage& source, Band band) {
    const int right = band.right < 0 ? source.width : band.right;
    const int width = right - band.left;
    const int rows = band.bottom - band.top;
    const int step = image.bytes_for_next_pixel;
    // Interleaved if the step has room for each channel, else planar. Four channels at step 4 lie
    // 1 byte apart; at step 1, a band of 16 by 4 pixels puts them 64 apart.
    const int channel_offset = step >= image.data_ch_num ? 1 : rows * width * step;
    // Ends with the last byte in use. That band takes 3 * 1 + 63 * 4 + 1 = 256 bytes interleaved,
    // and 3 * 64 + 63 * 1 + 1 = 256 planar.
    m_BandBytes = Bytes((image.data_ch_num - 1) * channel_offset + (rows * width - 1) * step + 1);

    HtDoParam param{.inputChNum = image.data_ch_num,
                    .bpl = width * step,
                    .width = width,
                    .xOffset = band.left,
                    .yOffset = band.top,
                    .yExpand = y_expand,
                    .clipRect = {band.left + band.margin, band.top, right - band.margin, band.bottom}};
    for (int channel = 0; channel < image.data_ch_num; ++channel) {
        uint8_t* first = &m_BandBytes[channel * channel_offset];
        param.inputData[channel] = first;
        // A channel that the source lacks keeps its zeros, such as the fourth one of an RGB image.
        for (int pixel = 0; pixel < rows * width && channel < source.channels; ++pixel) {
            const int at = (band.top + pixel / width) * source.width + band.left + pixel % width;
            first[pixel * step] = source.samples[at * source.channels + channel];
        }
    }
    if (ccc_image) {
        // Unlike the samples, these rows are not copied, so the CCC image has to outlive the
        // calls. The index counts one sample per pixel.
        m_CccRows = &ccc_image->samples[band.top * ccc_image->width + band.left];
        m_CccBand = {&m_CccRows, ccc_image->width};
        param.ccc_yOffset = band.top;
        param.ccc_data = &m_CccBand;
    }
    return param;
}

Planes HostHandle::Print(const TestImage& source, const std::vector<Band>& bands) {
    // The page is measured in dots at 720 per inch: 21 pixels at 360 make 42 dots.
    LineCollector lines(handle, inks.size(), source.width * 720 / image.image_res_x, source.height * y_expand, 2);
    for (const Band& band : bands) {
        HtDoParam param = ParamFor(source, band);
        // A call yields two lines at the most, so the same band is offered again until one yields
        // none.
        do {
            EXPECT_EQ(HTIF_DoHalftone(handle, &param, lines.Output()), KOVA_OK);
        } while (lines.Collect());
    }
    EXPECT_EQ(HTIF_RemaindNormal(handle, lines.Output()), KOVA_OK);
    lines.Collect();
    return lines.planes;
}

LineCollector::LineCollector(HtHandle handle, size_t inks, int width, int height, int bits)
    : planes(inks, std::vector<int>(width * height, -1)), m_Width(width), m_Bits(bits) {
    int32_t size = 0;
    EXPECT_EQ(HTIF_GetOutputBufferSize(handle, &size, 0, static_cast<int32_t>(inks)), KOVA_OK);
    m_Buffer.resize(size);
}

HtDoOutput* LineCollector::Output() {
    std::ranges::fill(m_Buffer, 0);
    // Clears the line count as well. A call that writes nothing then makes Collect return false,
    // which ends the loop in Print.
    m_Output = {.outputData = m_Buffer.data()};
    return &m_Output;
}

bool LineCollector::Collect() {
    for (int line = 0; line < m_Output.outputLineNum; ++line) {
        for (int ink = 0; ink < m_Output.inkNum; ++ink) {
            // `outputLineSize` spans one line of all the inks, hence the division.
            const uint8_t* row = &m_Buffer[ink * m_Output.inkOffset + line * m_Output.outputLineSize / m_Output.inkNum];
            for (int x = 0; x < m_Width; ++x) {
                // The first dot sits in the top bits. With two bits, dot 5 is in byte 1 and is
                // shifted right by 8 - 2 - 2 = 4. A line outside the page makes at() throw.
                planes.at(ink).at((m_Output.vPos + line) * m_Width + x) =
                    row[x * m_Bits / 8] >> (8 - m_Bits - x * m_Bits % 8) & ((1 << m_Bits) - 1);
            }
        }
    }
    return m_Output.outputLineNum > 0;
}

TestImage Photograph(int width, int height, int channels) {
    return {width, height, channels, 1, samples::MakePhotograph(width, height, channels)};
}

// Goes round the host callbacks and the HTIF functions, so its dots are a reference for what a
// handle prints from the same resources.
Planes EngineDots(const TestImage& source, int32_t input_type, const samples::HalftoneMode& mode, int32_t scale,
                  const halftone::NqmOption& option) {
    NqmRig rig(samples::SampleHalftoneResources(), source.Describe(input_type),
               HalftoneOf(mode, samples::SAMPLE_INK_SET_FOUR, scale));
    rig.option = option;
    EXPECT_EQ(rig.Start(), 0);
    return rig.Halftone(source);
}

}  // namespace kova::test
