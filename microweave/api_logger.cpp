/*
 * Writes a text trace of the calls it is told about: a heading with the call's arguments, then a
 * closing line with the result. Depth is the state that ties the records together: a logged call
 * is written at the current depth and raises it, and Return lowers it again, so nested calls
 * appear indented under their caller. SetLog comes first, since it supplies the log and settles
 * the file name. After that, each logged call needs exactly one Return. The ink count seen at the
 * start of a job is also kept, because later arguments arrive without a length.
 */
#include "microweave/api_logger.h"

#include <cstdarg>

#include "base/util/record_dump.h"

namespace kova::microweave {
namespace {

constexpr int LAST_LOG_NUMBER = 99998;

// The lines of a record, each indented by the record's depth.
class Lines {
public:
    // Keeps a reference to the file and a copy of the depth, so an instance must not outlive the
    // open file, and a later change of the logger's depth does not reach it.
    Lines(FileObject& file, int depth) : m_File(file), m_Depth(depth) {}

    // The format is argument 2 because the implicit object pointer counts as argument 1. No
    // newline is added: a caller that wants the line to end puts \n in the format.
    void Text(const char* format, ...) KOVA_PRINTF_FORMAT(2, 3) {
        MessageText text;
        va_list arguments;
        va_start(arguments, format);
        text.VFormat(format, arguments);
        va_end(arguments);
        LogCore::WriteText(text.View(), m_File, m_Depth);
    }

    void Int(const char* label, int32_t value) { Text("%s = %d\n", label, value); }

    // A template, so that function pointers such as rasterOut and plain data pointers both fit.
    // The widening to unsigned long long matches %llx whether pointers have 32 or 64 bits.
    template <typename Pointer>
    void Address(const char* label, Pointer pointer) {
        Text("%s = %llxh\n", label, static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(pointer)));
    }

    // The label carries no newline, so the values follow it on the same line and the newline comes
    // last. The count is passed on unchecked and has to match the array.
    void Ints(const char* label, const int32_t* values, int32_t count) {
        Text("%s = ", label);
        DumpInts(values, count, m_File);
        LogCore::WriteNewline(m_File);
    }

    void Bytes(const char* label, const void* bytes, int32_t count) {
        Text("%s = ", label);
        DumpBytes(static_cast<const uint8_t*>(bytes), count, m_File);
        LogCore::WriteNewline(m_File);
    }

    // The heading of a record argument; whether there are fields to follow.
    bool Record(const char* name, const void* record) {
        Text("\t %s%s\n", name, record ? "" : " == NULL");
        return record != nullptr;
    }

    void Kind(const char* name) { Text("\t kind = %s\n", name); }

private:
    FileObject& m_File;
    int m_Depth;
};

// The kind of the call alone decides T, so a wrong pairing reads the wrong bytes. The value is
// dereferenced here and must not be null.
template <typename T>
const T& As(const void* value) {
    return *static_cast<const T*>(value);
}

void WriteSetValue(Lines& lines, SetKind kind, const void* value) {
    // The engine answers neither of the last two numbers; they only have names in the log.
    constexpr SetKind MINIMUM_LENGTH{6};
    constexpr SetKind ESCI_HEADNO{101};
    const auto named = [&](const char* name, const char* label, int32_t number) {
        lines.Kind(name);
        lines.Int(label, number);
    };
    if (kind == SetKind::UNITRASTER) return named("UNITRASTER", "\t Unit Raster ", As<int32_t>(value));
    if (kind == SetKind::BITLEN) return named("BITLEN", "\t Bit Length ", As<int32_t>(value));
    // The form and the head number are read as one signed byte, the other values as 32 bits; a
    // wider read would take in bytes behind the caller's variable. A byte of 200 is logged as -56.
    if (kind == SetKind::ESCi_FORM) return named("ESCi_FORM", "\t ESC i Form ", As<int8_t>(value));
    if (kind == MINIMUM_LENGTH) return named("MINIMUM_LENGTH", "\t Length ", As<int32_t>(value));
    if (kind == ESCI_HEADNO) return named("ESCi_HEADNO", "\t ESC i HeadNo ", As<int8_t>(value));
    // For an unlisted kind the type behind the pointer is unknown, so just the number is logged
    // and the value is not touched.
    lines.Int("\t kind", static_cast<int32_t>(kind));
}

void WriteZeroPosition(Lines& lines, const ZeroPosition& position) {
    lines.Kind("ZERO_STARTPAGE");
    lines.Int("\t CorrectLowerPosition", position.CorrectLowerPosition);
    lines.Int("\t StartRaster", position.StartRaster);
    lines.Int("\t PositioningGap", position.PositioningGap);
    lines.Int("\t Upper", position.Upper);
    lines.Int("\t Lower", position.Lower);
    lines.Int("\t AutoLower", position.AutoLower);
}

void WriteSwitchingPosition(Lines& lines, const SwitchingPosition& positions) {
    lines.Kind("SWITCHING_POSITION");
    lines.Int("\t num", positions.num);
    lines.Ints("\t p_switching_position", positions.p_switching_position, positions.num);
}

// A null pointer leaves a record with nothing but its kind.
void WriteHeadUse(Lines& lines, const HeadUse* heads) {
    lines.Kind("USE_HEAD");
    if (!heads) return;
    lines.Int("\t num", heads->num);
    lines.Bytes("\t p_enable", heads->p_enable, heads->num);
}

// The output buffer is dumped as it stands at the moment of logging, so its in_layers_ink_num
// bytes must be readable by then.
void WriteLayersInkCode(Lines& lines, const LayersInkCode& query) {
    lines.Kind("LAYERS_INK_CODE");
    lines.Int("\t in_layer_num", query.in_layer_num);
    lines.Int("\t in_base_ink_num", query.in_base_ink_num);
    lines.Bytes("\t p_in_base_ink", query.p_in_base_ink, query.in_base_ink_num);
    lines.Int("\t in_layers_ink_num", query.in_layers_ink_num);
    lines.Bytes("\t p_out_layers_ink", query.p_out_layers_ink, query.in_layers_ink_num);
}

void WriteGetValue(Lines& lines, GetKind kind, const void* value) {
    switch (kind) {
        // Both queries use the same structure. Through the fall-through a job query gets two kind
        // lines, ZERO_STARTJOB followed by ZERO_STARTPAGE, and the first one tells it apart.
        case GetKind::ZERO_STARTJOB: lines.Kind("ZERO_STARTJOB"); [[fallthrough]];
        case GetKind::ZERO_STARTPAGE: return WriteZeroPosition(lines, As<ZeroPosition>(value));
        case GetKind::MINIMUM_LENGTH:
            lines.Kind("MINIMUM_LENGTH");
            return lines.Int("\t Minimum Length", As<int32_t>(value));
        case GetKind::SWITCHING_POSITION: return WriteSwitchingPosition(lines, As<SwitchingPosition>(value));
        // Here the value points to a pointer to the record, not to the record itself as in the
        // neighbouring cases, hence the extra level in the type.
        case GetKind::USE_HEAD: return WriteHeadUse(lines, As<const HeadUse*>(value));
        case GetKind::LAYERS_INK_CODE: return WriteLayersInkCode(lines, As<LayersInkCode>(value));
        default: return lines.Int("\t kind", static_cast<int32_t>(kind));
    }
}

}  // namespace

// Opens the file anew for each block of lines. If it cannot be opened, the block is dropped and
// write is not run, so write must have no effect that other code relies on. m_Log is used
// unchecked: callers test IsOn first.
template <typename Write>
void MwApiLogger::Append(Write&& write) {
    if (auto file = m_Log->OpenLogFile(m_FileName.CStr())) {
        Lines lines(*file, m_Depth);
        write(lines);
    }
}

// The depth rises after the heading is written, and even when the file could not be opened,
// because Return lowers it without knowing. From depth 0, a call is logged at 0 and leaves 1; a
// nested call is logged at 1 and leaves 2, and its Return goes back to 1.
template <typename Write>
void MwApiLogger::Open(const char* name, Write&& write) {
    if (!IsOn()) return;
    Append([&](Lines& lines) {
        lines.Text("[%s]\n", name);
        write(lines);
    });
    ++m_Depth;
}

// A file name, once chosen, is kept: taking the log away and setting one again, even one with
// another prefix, continues in the same file.
void MwApiLogger::SetLog(LogCore* log) {
    m_Log = log;
    if (!log || !m_FileName.Empty()) return;
    // Takes the first number without a file: with API_MW1.log and API_MW2.log present, it settles
    // on 3. If every number is taken, the last name tried stays in use.
    for (int number = 1; number <= LAST_LOG_NUMBER; ++number) {
        m_FileName.Format("%sAPI_MW%d.log", log->GetLogPrefix(), number);
        if (!FileExists(m_FileName.CStr())) return;
    }
}

// For calls whose arguments are not logged. It still raises the depth and so needs its Return.
void MwApiLogger::Call(const char* name) {
    Open(name, [](Lines&) {});
}

// Does not go through Open, because the dump needs several blocks of its own after the heading.
// The depth is raised last, so that the dump still counts from the depth of this call.
void MwApiLogger::Initialize(const MwInitParam* init) {
    if (!IsOn()) return;
    Append([&](Lines& lines) {
        lines.Text("[MWIF_Initialize]\n");
        if (m_Log->IsErrStrInfoOn()) lines.Record("initParam", init);
    });
    if (m_Log->IsErrStrInfoOn() && init) DumpInitParam(*init);
    ++m_Depth;
}

// The record dumpers take the file's name rather than the open file, so they run between two
// Append blocks and not inside one. headNo, rasterUnit, msgBuf and msgBufSize are left out.
void MwApiLogger::DumpInitParam(const MwInitParam& init) {
    Append([&](Lines& lines) {
        lines.Address("\t\t m_getValueParam", init.m_getValueParam);
        lines.Address("\t\t m_getValueFunc", init.m_getValueFunc);
        lines.Int("\t\t leftMargin", init.leftMargin);
        lines.Int("\t\t inkNum", init.inkNum);
        lines.Ints("\t\t hr_inkCode", init.hr_inkCode, init.inkNum);
        lines.Bytes("\t\t ht_inkCode", init.ht_inkCode, init.inkNum);
        lines.Address("\t\t rasterOut", init.rasterOut);
        lines.Address("\t\t rasterOutParam", init.rasterOutParam);
        lines.Int("\t\t m_repeatModeFlg", init.m_repeatModeFlg);
        lines.Int("\t\t ht_image_info_num", init.ht_image_info_num);
        lines.Int("\t\t ht_conv_info_num", init.ht_conv_info_num);
    });
    DumpBaseInfo(m_FileName.CStr(), init.p_base_info, m_Depth + 1);
    DumpImageInfo(m_FileName.CStr(), init.ht_image_info_num, init.p_image_info, m_Depth + 1);
    DumpConvInfo(m_FileName.CStr(), init.ht_conv_info_num, init.p_conv_info, m_Depth + 1);
    Append([&](Lines& lines) { lines.Address("\t\t log", init.log); });
}

void MwApiLogger::DoMicroWeave(const MwDoParam* param) {
    Open("MWIF_DoMicroWeave", [&](Lines& lines) {
        // The order of the tests matters: without the detail switch the record is a bare heading,
        // and with it a null argument is noted before the fields would be read.
        if (!m_Log->IsErrStrInfoOn() || !lines.Record("pDoParam", param)) return;
        lines.Int("\t\t inkNum", param->inkNum);
        lines.Int("\t\t inkOffset", param->inkOffset);
        lines.Address("\t\t data", param->data);
        lines.Int("\t\t size", param->size);
        lines.Int("\t\t htLineNum", param->htLineNum);
        lines.Int("\t\t bPageEnd", param->bPageEnd);
    });
}

void MwApiLogger::StartJob(const JobIdentifier* identifier, const PrintDataInfo* data, const JobOption* option,
                           const OffArea* area) {
    // Set before Open, whose lambda already needs it for p_shift, and set even while logging is
    // off. Without data it is 0, so no elements are asked for.
    m_InkCount = data ? data->ink_num : 0;
    Open("MW_StartJob", [&](Lines& lines) {
        if (lines.Record("p_identifier", identifier)) {
            lines.Text("\t\t unit_no = %02xh\n", identifier->unit_no);
            lines.Int("\t\t paper_source", identifier->paper_source);
        }
        if (lines.Record("p_printdata_info", data)) {
            lines.Int("\t\t h_size", data->h_size);
            lines.Int("\t\t length", data->length);
            lines.Int("\t\t ink num", data->ink_num);
        }
        if (lines.Record("p_option", option)) {
            lines.Int("\t\t correction", option->correction);
            lines.Bytes("\t\t p_shift", option->p_shift, m_InkCount);
            lines.Int("\t\t instruction", option->instruction);
        }
        if (lines.Record("p_value", area)) {
            lines.Int("\t\t offarea_top", area->offarea_top);
            lines.Int("\t\t offarea_bottom", area->offarea_bottom);
        }
    });
}

// The length of inks is the ink count of the last StartJob, so that call has to be reported first,
// with the same job's data.
void MwApiLogger::StartPage(int32_t left_offset, const uint8_t* inks) {
    Open("MW_StartPage", [&](Lines& lines) {
        lines.Int("\t leftoffset", left_offset);
        lines.Bytes("\t p_ink", inks, m_InkCount);
    });
}

void MwApiLogger::DrawData(const RasterData* data) {
    Open("MW_DrawData", [&](Lines& lines) {
        if (!lines.Record("p_rasterdata", data)) return;
        if (!data->p_buffers) lines.Text("\t\t p_buffers = NULL\n");
        // The null test sits in the loop condition, so a missing table gives one NULL line and no
        // entries. A v_size of 2 lists p_buffers[0] and p_buffers[1]: addresses only, no raster
        // bytes.
        for (int i = 0; data->p_buffers && i < data->v_size; ++i) {
            MessageText label;
            label.Format("\t\t p_buffers[%d]", i);
            lines.Address(label.CStr(), data->p_buffers[i]);
        }
        lines.Int("\t\t next_ink_offset", data->next_ink_offset);
        lines.Int("\t\t v_size", data->v_size);
        lines.Int("\t\t v_position", data->v_position);
    });
}

void MwApiLogger::SetValue(SetKind kind, const void* value) {
    Open("MW_SetValue", [&](Lines& lines) { WriteSetValue(lines, kind, value); });
}

void MwApiLogger::GetValue(GetKind kind, const void* value) {
    Open("MW_GetValue", [&](Lines& lines) { WriteGetValue(lines, kind, value); });
}

void MwApiLogger::GetResourceDataSize(const uint8_t* source, int32_t source_size, const int32_t* size) {
    Open("MW_GetResourceDataSize", [&](Lines& lines) {
        lines.Address("\t p_src", source);
        lines.Int("\t src_size", source_size);
        lines.Text("\t dest_size = %lld\n", static_cast<long long>(reinterpret_cast<intptr_t>(size)));
    });
}

// The buffers and the id code appear as addresses, so none of their bytes reach the log.
void MwApiLogger::DecompressResource(const uint8_t* source, int32_t source_size, const uint8_t* destination,
                                     int32_t destination_size, const void* id_code) {
    Open("MW_DecompressResource", [&](Lines& lines) {
        lines.Address("\t p_src", source);
        lines.Int("\t src_size", source_size);
        lines.Address("\t p_dest", destination);
        lines.Int("\t dest_size", destination_size);
        lines.Address("\t p_IDCode", id_code);
    });
}

// Lowers the depth before writing, which puts the result at the same depth as the call's heading.
// IsOn has to give the same answer here as at the call, or the indentation drifts. The result is
// shown as unsigned hexadecimal: -1 becomes FFFFFFFF.
void MwApiLogger::Return(int32_t result) {
    if (!IsOn()) return;
    --m_Depth;
    Append([&](Lines& lines) { lines.Text("\t return_code = %X\n\n", static_cast<unsigned>(result)); });
}

// The counterpart for calls without a result; it balances the depth in the same way.
void MwApiLogger::Return() {
    if (!IsOn()) return;
    --m_Depth;
    Append([](Lines& lines) { lines.Text("\t return\n\n"); });
}

}  // namespace kova::microweave
