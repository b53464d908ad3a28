#pragma once

#include <cstdint>
#include <span>

#include "microweave/tavi/command/command_params.h"
#include "microweave/tavi/command/row_coder.h"
#include "microweave/tavi/tavi.h"

namespace kova::microweave {

// The rows of one ink that follow an ESC i.
struct RasterBlock {
    uint8_t ink;
    uint8_t head;   // long form only
    int32_t width;  // bytes of a row
    int32_t rows;
    bool coded;  // the rows are in the coded buffer, or will be sent through it
};

enum class HeaderForm : uint8_t { Short = 0, Long = 1 };

// Writes PRCL, the printer's raster command language, to the environment's output. A refused command throws its own
// code and leaves the positions as they were. The environment and the parameters are borrowed.
class CommandWriter {
public:
    CommandWriter(const TaviEnvironment& environment, const CommandParams& params)
        : m_Environment(environment), m_Params(params), m_Coder(params.compression) {}

    void SetOption(CommandOption option) { m_Option = option; }
    CommandOption GetOption() const { return m_Option; }

    // Vertical positions are page rasters.
    void SetPosition(int64_t position) { m_Position = position; }
    void AdvancePosition(int64_t rasters) { m_Position += rasters; }
    // A pending move is sent by the next MoveTo() in place of the distance.
    void AddPendingMove(int64_t rasters) { m_PendingMove += rasters; }
    // The move to `position`, which counts as made.
    int64_t TakeMove(int64_t position);
    void MoveTo(int64_t position);
    void MoveToFirstData(int64_t position);
    void SendZeroMove();

    void SendPageSetup();
    void SendHeadSwitch(uint8_t value);
    void SendHorizontalPosition(int64_t dots);
    void SendCarriageReturn();

    // ESC i of the Simple Transform path, and of the Core path.
    void SendBandHeader(const RasterBlock& block, HeaderForm form, uint8_t bit_length);
    void SendPassHeader(const RasterBlock& block, HeaderForm form);

    // Rows are coded into one buffer until it is sent or dropped; the coding calls need Compresses().
    bool Compresses() const { return m_Coder.IsOn(); }
    void ReserveCodedRows(int32_t width, int32_t rows, TaviErrorCode no_memory);
    void CodeRow(std::span<const uint8_t> row) { m_CodedTotal += m_Coder.Code(row, CodedEnd()); }
    void CodeZeroRow(size_t width) { m_CodedTotal += m_Coder.CodeZeros(width, CodedEnd()); }
    size_t CodedSize(std::span<const uint8_t> row) const { return m_Coder.CodedSize(row); }
    size_t CodedTotal() const { return m_CodedTotal; }
    void DropCodedRows() { m_CodedTotal = 0; }

    void SendCodedRows() { SendData(TakeCodedRows()); }
    void SendData(std::span<const uint8_t> bytes) { Send(bytes, ERR_REFUSED_DATA); }
    // One row after the Core path's short header.
    void SendRow(std::span<const uint8_t> row, bool coded);

private:
    uint8_t* CodedEnd() const { return m_Coded.Data() + m_CodedTotal; }
    std::span<const uint8_t> TakeCodedRows();

    void Send(std::span<const uint8_t> bytes, TaviErrorCode refused, bool ends_line = false);
    // ESC ( letter, the number of parameter bytes, and those bytes: the low `size` of `value`.
    void SendExtended(char letter, uint32_t value, size_t size, TaviErrorCode refused, bool ends_line = false);
    void SendMove(int64_t rasters, TaviErrorCode refused);
    void SendExtraBytes();
    void SendHeader(const RasterBlock& block, HeaderForm form, uint8_t bit_length, TaviErrorCode refused);

    const TaviEnvironment& m_Environment;
    const CommandParams& m_Params;
    RowCoder m_Coder;
    CommandOption m_Option{};
    int64_t m_Position = 0;
    int64_t m_PendingMove = 0;
    EngineBuffer<uint8_t> m_Coded;
    size_t m_CodedTotal = 0;
};

}  // namespace kova::microweave
