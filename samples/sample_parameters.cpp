/*
 * Builds the table that defines the sample printer's parameters, one to a row: id and name, value
 * type, host access, default, allowed values and public number, matched by position. Between,
 * OneOf, Join and the short constants keep a row to one line. A row may stop early; the members it
 * leaves off take the defaults of ParameterSpec. Each call builds a new table that the caller
 * owns. SamplePrintModes stores one and adds, under the same ids, the values that depend on the
 * print mode.
 */
#include "samples/sample_parameters.h"

namespace kova::samples {
namespace {

// Goes with exactly one number in the default column, such as {4}. The braces are needed because
// scalars and arrays share one member, a list of integers.
constexpr ParamType INT = ParamType::Sint32;
constexpr ParamType FLAG = ParamType::Bool;
// The length of the default counts: {0, 0} starts a parameter with two elements, {} with none.
constexpr ParamType INTS = ParamType::Sint32Array;
constexpr ParamType BYTES = ParamType::Uint08Array;
// No row of this type states a default, as that column holds numbers. PARAM_CALIB_TABLE_PATH
// passes {} just to reach the next column, where it asks for an existing file.
constexpr ParamType TEXT = ParamType::Text;

// The host can set these, so a range in the row bounds what comes from outside. The INT rows with
// this access all have one, except PARAM_PRINT_MODE.
constexpr HostAccess OPEN = HostAccess::ReadWrite;
// Some of these rows are empty here and get their value per print mode: KVIDS32_PRT_INKSET_ALL
// starts as {} and MakeMode gives it the mode's inks.
constexpr HostAccess READ = HostAccess::ReadOnly;
constexpr HostAccess WRITE = HostAccess::WriteOnly;
// No row with this access has a public number. Changing one to READ or OPEN widens what a host can
// reach.
constexpr HostAccess NONE = HostAccess::None;

// Both ends count as allowed, as the range {-1, -1} in gamma shows, which would otherwise hold
// nothing. Between(0, 2) therefore admits 0, 1 and 2. Callers pass min no larger than max.
AllowedValues Between(int32_t min, int32_t max) {
    return {.ranges = {{min, max}}};
}

// For separate values instead of a span. The two rows that use it have to agree with MakeMode,
// which writes 1 or 2 bits per dot and a header form of 0 or 1; a mode with 4 bits would fall
// outside its row's list.
AllowedValues OneOf(Values list) {
    return {.list = std::move(list)};
}

// Works on its own copy of the first list, so a constant such as ink_codes can be joined again
// later. Order and duplicates stay as given.
Values Join(Values first, const Values& second) {
    // The copy also keeps Join(x, x) valid: insert must not be given a range from the very vector
    // that it enlarges.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

// Fills the first two members of a row from one word: ID(PARAM_RESET) becomes PARAM_RESET,
// "PARAM_RESET". The # operator takes the argument as it is spelt, before macro expansion, so
// renaming an identifier also changes the name stored in the table. The comma must stay outside
// any brackets, or the two would no longer land in separate members.
#define ID(id) id, #id

// A table, one parameter to a line.
// NOLINTNEXTLINE(readability-function-size)
std::vector<ParameterSpec> SampleParameters() {
    // Has neither range nor list. It fills the allowed-values column in rows that go on to a
    // public number, since members are matched by position; rows without a number can simply end
    // sooner.
    const AllowedValues any;
    // Zero has to stay inside, because it is the default of all four rows that use this: the spool
    // buffer size and the paper's id, width and length.
    const AllowedValues not_negative = Between(0, INT32_MAX);
    // Symmetric about 0, the default of the six colour controls that share it.
    const AllowedValues adjustment = Between(-50, 50);
    // The three single percentages start at 100, well inside the range. PARAM_INK_PERCENT is a
    // list and starts empty, and there the range is meant for its elements.
    const AllowedValues percent = Between(0, 400);
    // Two ranges, which Between cannot express: -1 alone, then 50 to 300, so that 0 and 49 are
    // both refused. The default of PARAM_HT_GAMMA is -1 and needs the first range.
    const AllowedValues gamma = {.ranges = {{-1, -1}, {50, 300}}};  // -1 is the colour table's own
    // The second number tells a value that was set to 0, {0, 1}, from one that nobody has set, {0,
    // 0}. Twelve command rows start from this pair.
    const Values unset_pair = {0, 0};                               // {value, set}, which KOVA_MW fills in

    // Three codes for whole ink sets, then the six single inks, nine entries in all. FOUR_INKS is
    // a subset of SIX_INKS, so the list covers the four-ink modes as well.
    const Values ink_codes = Join({KOVA_INKSET_ALL, KOVA_INKSET_COLOR, KOVA_INKSET_TINTED_WHITE}, SIX_INKS);
    // Contains ink_codes entire and so must come after it: 4 + 9 = 13 entries. An ink added to
    // SIX_INKS reaches both supported-code rows this way.
    const Values channel_codes = Join({KOVA_CH_CCC, KOVA_CH_RGB, KOVA_CH_CMYK, KOVA_CH_CMYK_INTENT}, ink_codes);
    // MakeMode sets no list of its own for this parameter, so the three modes share this one, and
    // an entry added or removed here changes them all.
    const Values data_types = {KOVA_DATA_RGB, KOVA_DATA_RGB_16, KOVA_DATA_CMYK, KOVA_DATA_CMYK_16,
                               KOVA_DATA_INK, KOVA_DATA_INK_16, KOVA_DATA_GRAY, KOVA_HALFTONE_DIRECT};
    const Values spool_types = {KOVA_SPOOL_BYTES, KOVA_SPOOL_TAGGED, KOVA_SPOOL_INK_AMOUNT, KOVA_SPOOL_HALFTONE,
                                KOVA_SPOOL_PAGE_IMAGE};

    // clang-format off
    return {
        // parameter                         type   host   default  allowed values, public number
        {ID(PARAM_RESET),                    INT,   WRITE, {0}},
        {ID(PARAM_PRINT_MODE),               INT,   OPEN,  {1}},
        {ID(PARAM_PRINT_MODE_COUNT),         INT,   READ,  {0}},
        {ID(PARAM_ID_LIMIT),                 INT,   NONE,  {0}},
        {ID(PARAM_INTERFACE_VERSION),        INT,   NONE,  {0}},
        {ID(PARAM_LIBRARY_VERSION),          TEXT},
        {ID(PARAM_SPOOL_TYPE),               INT,   NONE,  {0}},
        {ID(PARAM_IN_REPEAT_MODE),           FLAG,  NONE,  {0}},

        // From the INI file
        {ID(PARAM_INI_DIRECTORY),            TEXT},
        {ID(PARAM_PRINT_MODE_PATH),          TEXT},
        {ID(PARAM_HALFTONE_LIBRARY_PATH),    TEXT},
        {ID(PARAM_HALFTONE_RESOURCE_PATH),   TEXT},
        {ID(PARAM_MICROWEAVE_LIBRARY_PATH),  TEXT},
        {ID(PARAM_MICROWEAVE_RESOURCE_PATH), TEXT},
        {ID(PARAM_COMMAND_RESOURCE_PATH),    TEXT},
        {ID(PARAM_LOG_DIRECTORY),            TEXT},
        {ID(PARAM_DUMP_DIRECTORY),           TEXT},
        {ID(PARAM_LOG_LEVEL),                INT,   NONE,  {0}},
        {ID(PARAM_THREAD_COUNT),             INT,   OPEN,  {1}, Between(1, 16), KOVA_PARAM_THREAD_COUNT},
        {ID(PARAM_SPOOL_BUFFER_SIZE),        INT,   NONE,  {0}, not_negative},

        // What a page may be
        {ID(PARAM_IMAGE_MAX),                INT,   NONE,  {4}},
        {ID(PARAM_CONV_MAX),                 INT,   NONE,  {4}},
        {ID(PARAM_OUT_GROUP_MAX),            INT,   NONE,  {KOVA_OUT_GROUP_NUM_MAX}},
        {ID(PARAM_CCC_MAX),                  INT,   NONE,  {1}},
        {ID(PARAM_AREA_MAX),                 INT,   NONE,  {4}},
        {ID(PARAM_BAND_RECORD_MAX),          INT,   NONE,  {4}},
        {ID(PARAM_SUPPORTED_INK_CODES),      INTS,  NONE,  ink_codes},
        {ID(PARAM_SUPPORTED_DATA_TYPES),     INTS,  NONE,  data_types},
        {ID(PARAM_TRAILING_DATA_TYPES),      INTS},
        {ID(PARAM_SUPPORTED_CHANNEL_COUNTS), INTS,  NONE,  {1, 2, 3, 4, 5, 6}},
        {ID(PARAM_SUPPORTED_CHANNEL_CODES),  INTS,  NONE,  channel_codes},
        {ID(PARAM_SUPPORTED_RESOLUTIONS),    INTS},
        {ID(PARAM_SUPPORTED_SPOOL_TYPES),    INTS,  NONE,  spool_types},
        {ID(PARAM_REPEAT_MODE_SUPPORTED),    FLAG,  NONE,  {1}},

        // The paper
        {ID(PARAM_PAGE_RES_X),               INT,   READ,  {SAMPLE_PAGE_RESOLUTION}},
        {ID(PARAM_PAGE_RES_Y),               INT,   READ,  {SAMPLE_PAGE_RESOLUTION}},
        {ID(PARAM_TOP_MARGIN),               INT,   READ,  {SAMPLE_MARGIN}},
        {ID(PARAM_BOTTOM_MARGIN),            INT,   NONE,  {SAMPLE_MARGIN}},
        {ID(PARAM_LEFT_MARGIN),              INT,   NONE,  {SAMPLE_MARGIN}},
        {ID(PARAM_RIGHT_MARGIN),             INT,   NONE,  {SAMPLE_MARGIN}},
        {ID(PARAM_PAPER_SIZE_ID),            INT,   NONE,  {0}, not_negative},
        {ID(PARAM_PAPER_SIZE_X),             INT,   NONE,  {0}, not_negative},
        {ID(PARAM_PAPER_SIZE_Y),             INT,   NONE,  {0}, not_negative},
        {ID(PARAM_PAGE_KIND),                INT,   OPEN,  {KOVA_PAGE_CUT_PAPER}, Between(0, KOVA_PAGE_COLOR_BASE)},

        // Inks and channels
        {ID(PARAM_RGBSET_ALL),               INTS,  READ,  {0, 1, 2, 3}},
        {ID(PARAM_CMYKSET_ALL),              INTS,  READ,  {4, 5, 6, 7}},
        {ID(PARAM_SRC_INKSET_ALL),           INTS,  READ},
        {ID(PARAM_SRC_INKSET_COLOR),         INTS,  READ},
        {ID(KVIDS32_PRT_INKSET_ALL),         INTS,  READ,  {}, any, KOVA_PARAM_INKSET_ALL},
        {ID(PARAM_INKSET_COLOR),             INTS,  READ,  {}, any, KOVA_PARAM_INKSET_COLOR},
        {ID(PARAM_INKSET_TINTED_WHITE),      INTS},
        {ID(IDS32_H_OUT_INKSET_ALL),         INTS},

        // The print head
        {ID(KVIDS32_PRT_RES_X),              INT,   READ,  {SAMPLE_PRINT_RESOLUTION}},
        {ID(KVIDS32_PRT_RES_y),              INT,   READ,  {SAMPLE_PRINT_RESOLUTION}},
        {ID(PARAM_LAYER_COUNT),              INT,   READ,  {1}, any, KOVA_PARAM_LAYER_COUNT},
        {ID(PARAM_HEAD_SPLIT_NUM),           INT,   NONE,  {1}},
        {ID(PARAM_REVERSE_GROUP_ORDER),      FLAG,  NONE,  {0}},
        {ID(PARAM_RASTER_HEADER_FORM),       INT,   NONE,  {0}, OneOf({0, 1})},
        {ID(PARAM_MODE_SWITCH),              INT,   READ,  {0}},
        {ID(PARAM_MODE_BYTES),               BYTES, NONE,  {0}},

        // Halftoning
        {ID(PARAM_HT_TYPE),                  INT,   READ,  {0}},
        {ID(PARAM_HT_MEDIA_TYPE),            INT,   NONE,  {0}},
        {ID(PARAM_HT_OUTPUT_TYPE),           INT,   NONE,  {0}},
        {ID(PARAM_HT_PRT_RESOLUTION_X),      INT,   NONE,  {SAMPLE_PRINT_RESOLUTION}},
        {ID(PARAM_HT_PRT_RESOLUTION_Y),      INT,   NONE,  {SAMPLE_PRINT_RESOLUTION}},
        {ID(IDS32_H_PRT_BIT_P_COLOR),        INT,   READ,  {1}, OneOf({1, 2}), KOVA_PARAM_BITS_PER_DOT},
        {ID(PARAM_COLOR_REPRODUCTIONS),      INTS,  READ},
        {ID(PARAM_HT_INPUT_TYPE_RGB),        INT,   NONE,  {3}},
        {ID(PARAM_HT_INPUT_TYPE_RGBX),       INT,   NONE,  {3}},
        {ID(PARAM_HT_INPUT_TYPE_CMYK),       INT,   NONE,  {4}},
        {ID(PARAM_HT_INPUT_TYPE_INK),        INT,   NONE,  {0}},
        {ID(PARAM_PLANE_BASE),               INT,   NONE,  {0}},
        {ID(PARAM_PLANE_DIVISOR),            INT,   NONE,  {1}},
        {ID(PARAM_PLANE_SHIFT),              INT,   NONE,  {0}},
        {ID(PARAM_PLANE_COUNTER),            INT,   NONE,  {0}},
        {ID(PARAM_TARGET_INK_RATE),          INTS},
        {ID(PARAM_TARGET_INK_LAYERS),        INTS},
        {ID(PARAM_DOUBLE_GAMMA_0),           INTS},
        {ID(PARAM_DOUBLE_GAMMA_255),         INTS},
        {ID(PARAM_OUTPUT_INK_ORDER),         BYTES},

        // Colour controls
        {ID(PARAM_HT_BRIGHTNESS),            INT,   OPEN,  {0}, adjustment},
        {ID(PARAM_HT_CONTRAST),              INT,   OPEN,  {0}, adjustment},
        {ID(PARAM_HT_SATURATION),            INT,   OPEN,  {0}, adjustment},
        {ID(PARAM_HT_RED_STRENGTH),          INT,   OPEN,  {0}, adjustment},
        {ID(PARAM_HT_GREEN_STRENGTH),        INT,   OPEN,  {0}, adjustment},
        {ID(PARAM_HT_BLUE_STRENGTH),         INT,   OPEN,  {0}, adjustment},
        {ID(PARAM_HT_GAMMA),                 INT,   OPEN,  {-1}, gamma},
        {ID(PARAM_INK_AMOUNTS),              INTS,  OPEN,  {}, Between(0, 4096)},
        {ID(PARAM_INK_PERCENT),              INTS,  OPEN,  {}, percent, KOVA_PARAM_INK_PERCENT},
        {ID(PARAM_COLOR_INK_PERCENT),        INT,   OPEN,  {100}, percent, KOVA_PARAM_COLOR_INK_PERCENT},
        {ID(PARAM_INK_218_PERCENT),          INT,   OPEN,  {100}, percent, KOVA_PARAM_INK_218_PERCENT},
        {ID(PARAM_INK_219_PERCENT),          INT,   OPEN,  {100}, percent, KOVA_PARAM_INK_219_PERCENT},

        // Calibration
        {ID(PARAM_RESOURCE_DIRECTORY),       TEXT,  OPEN},
        {ID(PARAM_HT_PRINTER_ID),            BYTES, OPEN},
        {ID(PARAM_CALIB_TABLE_PATH),         TEXT,  OPEN,  {}, {.existing_file = true}},
        {ID(PARAM_CALIB_TABLE_DATA),         BYTES, OPEN},
        {ID(PARAM_HT_CALIB_TABLE),           BYTES},
        {ID(PARAM_SECOND_TABLE),             BYTES},
        {ID(PARAM_HT_SPOT_COLOR_TABLE),      BYTES},
        {ID(PARAM_CALIBRATION_RESOURCE),     BYTES, OPEN,  {}, any, KOVA_PARAM_CALIB_RESOURCE},
        {ID(PARAM_MEDIA_PROFILE),            BYTES, OPEN,  {}, any, KOVA_PARAM_MEDIA_PROFILE},
        {ID(PARAM_CALIBRATION_CHECKED),      FLAG,  READ,  {0}, any, KOVA_PARAM_CALIB_MATCH},
        {ID(PARAM_CALIBRATED_RESOURCES_1),   INTS},
        {ID(PARAM_CALIBRATION_CACHE),        BYTES},

        // Dot counts and ink amounts
        {ID(PARAM_DOT_COUNT_MODE),           INT,   OPEN,  {0}, Between(0, 2), KOVA_PARAM_DOT_COUNT_MODE},
        {ID(IDU08_J_DOT_COUNT_VALUE),        BYTES, READ,  {}, any, KOVA_PARAM_DOT_COUNT},
        {ID(PARAM_RAW_DOT_COUNT),            BYTES},
        {ID(PARAM_DOT_COUNT_WEIGHTS),        INTS},
        {ID(PARAM_DOT_COUNT_DIVISOR),        INT,   NONE,  {1}},
        {ID(KVIDS32_J_INKAMOUNT_CALC_MODE),  INT,   OPEN,  {0}, Between(0, 2), KOVA_PARAM_INK_AMOUNT_MODE},
        {ID(KVIDS32_J_INKAMOUNT_SKIP_PIXEL), INT,   OPEN,  {0}, Between(0, 63), KOVA_PARAM_INK_AMOUNT_SKIP_PIXEL},
        {ID(KVIDS32_J_INKAMOUNT_DATA),       INTS,  READ,  {}, any, KOVA_PARAM_INK_AMOUNT},
        {ID(IDS32_PRT_INK_DROPLET_SIZE),     INTS},

        // Values for the commands
        {ID(PARAM_WRITE_BEGAN_WITH_ESC_I),   INT,   NONE,  {0}},
        {ID(PARAM_CMD_RESOLUTION_BASE),      INT,   NONE,  {14400}},
        {ID(PARAM_CMD_DOT_PITCH_X),          INT,   NONE,  {0}},
        {ID(PARAM_CMD_DOT_PITCH_Y),          INT,   NONE,  {0}},
        {ID(PARAM_CMD_MODE_SWITCH_OFF),      INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_RESERVED),             INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_MODE_BYTE),            INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_PAGE_UNIT),            INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_VERTICAL_UNIT),        INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_HORIZONTAL_UNIT),      INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_PRINT_TOP),            INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_PRINT_BOTTOM),         INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_PAPER_WIDTH),          INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_PAPER_LENGTH),         INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_PRINT_LENGTH),         INTS,  NONE,  unset_pair},
        {ID(PARAM_CMD_UNIT_BASE),            INTS,  NONE,  unset_pair},

        // Values for the commands of a page image
        {ID(PARAM_IMAGE_RES_X),              INT,   NONE,  {0}},
        {ID(PARAM_IMAGE_RES_Y),              INT,   NONE,  {0}},
        {ID(PARAM_PRINTABLE_WIDTH),          INT,   NONE,  {0}},
        {ID(PARAM_PRINTABLE_LENGTH),         INT,   NONE,  {0}},
        {ID(PARAM_MEDIA_WIDTH),              INT,   NONE,  {0}},
        {ID(PARAM_MEDIA_LENGTH),             INT,   NONE,  {0}},
        {ID(PARAM_MEDIA_TEMPLATE),           BYTES},
        {ID(PARAM_MEDIA_TRAILER_TEMPLATE),   BYTES},
        {ID(PARAM_CMD_MEDIA),                BYTES},
        {ID(PARAM_CMD_MEDIA_TRAILER),        BYTES},
        {ID(PARAM_SETUP_PRODUCT),            BYTES},
    };
    // clang-format on
}

}  // namespace kova::samples
