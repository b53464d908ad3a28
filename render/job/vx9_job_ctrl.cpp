#include "render/job/vx9_job_ctrl.h"

#include <string>
#include <utility>

#include "base/util/arithmetic.h"
#include "render/job/band/band_checks.h"
#include "render/job/band/interleave.h"
#include "render/job/halftone/normal_halftone_processor.h"
#include "render/job/halftone/stacked_halftone_processor.h"

namespace kova::render {
namespace {

// Only a print mode of several layers has its dots counted and its set-up product published.
std::unique_ptr<HalftoneProcessor> MakeProcessor(const JobContext& context, bool stacked) {
    if (!stacked) return std::make_unique<NormalHalftoneProcessor>(context);
    return std::make_unique<StackedHalftoneProcessor>(context, StackedHalftoneProcessor::Purpose::PageImage);
}

// For each image of the page, the channels that the printer gets as the host holds them: all but the attributes, which
// go as none where the host leaves them out.
std::vector<ChannelSet> ChannelsSent(const HSCtrl& page) {
    std::vector<ChannelSet> sent;
    for (const IMAGE_INFO& image : page.Images()) {
        const auto channels = ChannelsOf(image);
        ChannelSet& image_sent = sent.emplace_back();
        for (size_t channel = 0; channel < channels.size(); ++channel) {
            image_sent.set(channel, channels[channel] != CHANNEL_INTENT);
        }
    }
    return sent;
}

// How the printer gets the pixels of an image as the host describes it: in 8 bits, and planes as whole pixels.
IMAGE_INFO AsSent(const IMAGE_INFO& host_image) {
    IMAGE_INFO image = AfterReduction(host_image);
    if (image.bytes_for_next_pixel == 1) image.bytes_for_next_pixel = image.data_ch_num;
    return image;
}

// What a refusal calls an image that the printer cannot take.
std::string KindOf(const IMAGE_INFO& host_image, const IMAGE_INFO& sent) {
    const int32_t channels = sent.data_ch_num;
    std::string kind;
    switch (sent.data_type) {
        case KOVA_DATA_RGB: kind = "RGB"; break;
        case KOVA_DATA_CMYK: kind = Contains(ChannelsOf(sent), CHANNEL_INTENT) ? "CMYK with intent" : "CMYK"; break;
        case KOVA_DATA_INK: kind = "an image of " + std::to_string(channels) + " inks"; break;
        case KOVA_DATA_GRAY: kind = ChannelsOf(sent).front() == KOVA_CH_CCC ? "a CCC image" : "a gray image"; break;
        case KOVA_HALFTONE_DIRECT: return std::to_string(-host_image.bytes_for_next_pixel) + "-bit ready-made dots";
        default: return "data type " + std::to_string(host_image.data_type);
    }
    // A kind that the printer takes in whole pixels is refused for the size of its pixels.
    IMAGE_INFO whole_pixels = sent;
    whole_pixels.bytes_for_next_pixel = channels;
    if (Vx9PageOutput::Carries(whole_pixels)) {
        kind += " in pixels of " + std::to_string(sent.bytes_for_next_pixel) + " bytes";
    }
    return kind;
}

// Before the page sends a byte: a page whose bands could only be refused would otherwise print blank. The page is
// refused for just what its bands would be, so a job that only counts still counts what it cannot send.
void CheckPageImages(const Checker& check, const HSCtrl& page, const Vx9PageOutput& output) {
    for (int32_t index = 0; index < CountSupportedImages(page); ++index) {
        const IMAGE_INFO& host_image = page.HostImages()[static_cast<size_t>(index)];
        const IMAGE_INFO sent = AsSent(host_image);
        check.Require(output.TakesBandsOf(sent), KOVA_ERR_PARAM, "IMAGE_INFO[%d]: a page image cannot carry %s\n",
                      index, KindOf(host_image, sent).c_str());
    }
}

}  // namespace

std::unique_ptr<HalftoneProcessor> Vx9JobCtrl::CreateHalftoneProcessor() {
    m_Stacked = HasLayers();
    return MakeProcessor(m_Context, m_Stacked);
}

// For a host that has selected a print mode of another kind since it created the instance: a page prints as it would
// in a job of its own.
KovaErrorCode Vx9JobCtrl::ChangeProcessor(bool stacked) {
    auto processor = MakeProcessor(m_Context, stacked);
    if (const KovaErrorCode code = processor->LoadModule()) return code;
    processor->StartJob();
    m_Processor = std::move(processor);
    m_Stacked = stacked;
    return KOVA_OK;
}

std::unique_ptr<PrinterOutput> Vx9JobCtrl::CreatePrinterOutput(const HostCallback& host) {
    return std::make_unique<Vx9PageOutput>(m_Context, host);
}

KovaErrorCode Vx9JobCtrl::StartPage() {
    if (const KovaErrorCode code = m_Context.RunChecks([this](const Checker& check) {
            if (m_Output) CheckPageImages(check, m_Context.description, Output());
        })) {
        return code;
    }
    if (const KovaErrorCode code = HasLayers() != m_Stacked ? ChangeProcessor(HasLayers()) : KOVA_OK) return code;
    m_UnsampledReducer.StartPage();
    m_NextUnsampledRow = 0;
    return BandRoad::StartPage();
}

KovaErrorCode Vx9JobCtrl::BandOut(std::span<const area_info> areas, std::span<const bandbmp_info2> records,
                                  BandDump dump, const std::function<void()>& checked) {
    if (const KovaErrorCode code = BandRoad::BandOut(areas, records, dump, checked)) return code;
    return SendsUnsampled() ? SendUnsampled({areas, records}) : KOVA_OK;
}

KovaErrorCode Vx9JobCtrl::OutputBand(const Band& band) {
    if (const KovaErrorCode code = Output().IsDotCountOn() ? HalftoneAndOutput(band) : KOVA_OK) return code;
    return SendsUnsampled() ? KOVA_OK : SendImages(band);
}

// The printer gets the host's pixels as they are, every channel but the attributes.
std::vector<ChannelSet> Vx9JobCtrl::RequiredChannels() const {
    std::vector<ChannelSet> required = BandRoad::RequiredChannels();
    if (!m_Output || !Output().IsPrinterDataOn()) return required;
    const std::vector<ChannelSet> sent = ChannelsSent(m_Context.description);
    for (size_t image = 0; image < required.size(); ++image) required[image] |= sent[image];
    return required;
}

KovaErrorCode Vx9JobCtrl::SendUnsampled(const BandRecords& host) {
    const int32_t step = m_Context.description.SkipPixels() + 1;
    std::vector<IMAGE_INFO> images;
    for (IMAGE_INFO image : m_Context.description.Images()) {
        image.image_size_x = SaturatingCast(static_cast<double>(image.image_size_x) * step);
        image.image_size_y = SaturatingCast(static_cast<double>(image.image_size_y) * step);
        image.bytes_for_next_pixel /= step;
        images.push_back(image);
    }
    if (const KovaErrorCode code =
            m_Context.RunChecks([&](const Checker& check) { CheckBandAreas(check, images, host.areas); })) {
        return code;
    }
    Band band = MakeBand(host, images);
    const int32_t expected_row = std::exchange(m_NextUnsampledRow, band.area.clip.bottom);
    if (const KovaErrorCode code = m_UnsampledReducer.Reduce(band, images, expected_row)) return code;
    return SendImages(band);
}

// A band that is refused leaves nothing of itself in the page: every image is laid out and checked before the first
// is sent.
KovaErrorCode Vx9JobCtrl::SendImages(const Band& band) {
    struct Sent {
        IMAGE_INFO description;
        BandImage image;
    };
    std::vector<Sent> images;
    for (size_t index = 0; index < band.images.size() && band.images[index].line_stride > 0; ++index) {
        Sent& sent =
            images.emplace_back(Sent{AfterReduction(m_Context.description.Images()[index]), band.images[index]});
        if (const KovaErrorCode code =
                Output().IsPrinterDataOn() ? InterleaveChannels(sent.image, m_Interleaved[index]) : KOVA_OK) {
            return code;
        }
        sent.description.bytes_for_next_pixel = sent.image.pixel_step;
        if (const KovaErrorCode code = Output().CheckBandImage(sent.description, sent.image.area.rect,
                                                               sent.image.channels.front(), sent.image.line_stride)) {
            return code;
        }
    }
    const VX9Page::Mark mark = Output().BandMark();
    for (const auto& [description, image] : images) {
        if (const KovaErrorCode code =
                Output().SendBandImage(description, image.area.rect, image.channels.front(), image.line_stride)) {
            Output().TakeBackBand(mark, code);
            return code;
        }
    }
    return KOVA_OK;
}

}  // namespace kova::render
