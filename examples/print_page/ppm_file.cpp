/*
 * Reads a binary PPM line by line and brings its samples to 8 bits. The constructor parses the
 * header and leaves the stream at the first sample; ReadLine then continues from wherever the last
 * call stopped. Lines therefore come strictly from top to bottom, and one call at a time.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "examples/print_page/page_source.h"

namespace print_page {
namespace {

// Far beyond any paper, and small enough that a band's size cannot overflow.
constexpr int32_t WIDTH_MAX = 1 << 17;
constexpr int32_t HEIGHT_MAX = 1 << 24;
constexpr int32_t SAMPLE_MAX = 65535;

class PpmFile {
public:
    explicit PpmFile(const std::string& path) : m_Path(path), m_File(path, std::ios::binary) {
        if (!m_File) throw std::runtime_error("cannot open " + path);
        if (m_File.get() != 'P' || m_File.get() != '6') Fail("is not a binary PPM file");
        m_Width = HeaderNumber("width", WIDTH_MAX);
        m_Height = HeaderNumber("height", HEIGHT_MAX);
        m_White = HeaderNumber("largest sample", SAMPLE_MAX);
        // Exactly one whitespace byte ends the header. Skipping more could swallow samples whose
        // values happen to be whitespace codes.
        if (!std::isspace(m_File.get())) Fail("has a damaged header");
        m_Line.resize(static_cast<size_t>(m_Width) * 3 * SampleSize());
    }

    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }

    // The span must hold Width() pixels: a full line is consumed whatever its size, and a longer
    // span would index past m_Line.
    void ReadLine(std::span<Pixel> pixels) {
        if (!m_File.read(reinterpret_cast<char*>(m_Line.data()), std::ssize(m_Line))) Fail("ends before its last line");
        // Most files are of 8-bit samples, and this loop is a good share of the host's time.
        if (m_White == UINT8_MAX) {
            for (size_t x = 0; x < pixels.size(); ++x)
                pixels[x] = {m_Line[3 * x], m_Line[3 * x + 1], m_Line[3 * x + 2]};
            return;
        }
        for (size_t x = 0; x < pixels.size(); ++x) pixels[x] = {Sample(3 * x), Sample(3 * x + 1), Sample(3 * x + 2)};
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const { throw std::runtime_error(m_Path + " " + reason); }

    int32_t HeaderNumber(const std::string& name, int32_t most) {
        while ((m_File >> std::ws).peek() == '#') m_File.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        int32_t value = 0;
        if (!(m_File >> value) || value < 1 || value > most)
            Fail("has no " + name + " from 1 to " + std::to_string(most));
        return value;
    }

    size_t SampleSize() const { return m_White > UINT8_MAX ? 2 : 1; }

    // Scales to 0..255 with rounding; two-byte samples have the high byte first. With m_White
    // 1023, bytes 2 and 0 make 512, and (512 * 255 + 511) / 1023 gives 128. Samples above m_White
    // are cut to it, so the result fits a byte.
    uint8_t Sample(size_t index) const {
        const int32_t value = SampleSize() == 1 ? m_Line[index] : m_Line[2 * index] << 8 | m_Line[2 * index + 1];
        return static_cast<uint8_t>((std::min(value, m_White) * UINT8_MAX + m_White / 2) / m_White);
    }

    std::string m_Path;
    std::ifstream m_File;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_White = 0;
    std::vector<uint8_t> m_Line;
};

}  // namespace

PageSource OpenPpmFile(const std::string& path) {
    // std::function needs a copyable target and an ifstream cannot be copied, so the lambda shares
    // ownership, which also keeps the file open.
    const auto file = std::make_shared<PpmFile>(path);
    return {file->Width(), file->Height(), [file](std::span<Pixel> pixels) { file->ReadLine(pixels); }};
}

}  // namespace print_page
