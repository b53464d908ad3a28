/*
 * Assembles two command resources that share their job, page and repeat commands and differ only
 * in the page settings. Command() wraps values in the common escape header, LongPair() covers the
 * frequent case of two long parameters, and Build() places the caller's settings among the fixed
 * groups.
 */
#include "samples/sample_commands.h"

#include <string>
#include <utility>

#include "samples/command_resource_builder.h"

namespace kova::samples {
namespace {

using namespace std::string_view_literals;
using enum ElementWidth;

enum GroupID : int32_t {
    START_JOB = 2,
    PAGE_SETTINGS = 3,
    START_PAGE = 4,
    CANCEL_PAGE = 6,
    EJECT_PAGE = 7,
    END_PAGE = 8,
    END_JOB = 9,
    START_REPEAT = 11,
    REPEAT = 12,
    END_REPEAT = 13,
};

// Element 0 is the escape prefix with the letter, element 1 the length, and the values start at
// element 2.
CommandSpec Command(char letter, const std::vector<ElementSpec>& values = {}) {
    constexpr int32_t FIRST_VALUE = 2;
    // The length covers the elements from FIRST_VALUE up to, but not including, the end index: 2
    // to 4 for two values, 2 to 2 for none.
    CommandSpec command = {ConstElement(std::string("\x1B(") + letter),
                           LengthElement(Word, FIRST_VALUE, FIRST_VALUE + static_cast<int32_t>(values.size()))};
    command.insert(command.end(), values.begin(), values.end());
    return command;
}

CommandSpec LongPair(char letter, ParamID first, ParamID second) {
    return Command(letter, {ParameterElement(first, Long), ParameterElement(second, Long)});
}

std::vector<uint8_t> Build(std::vector<CommandSpec> page_settings) {
    const CommandSpec reset = {ConstElement("\x1B@")};
    // The last repeat command needs the sv suffix: as a plain C string, "\0" would count as empty
    // and its single zero byte would be lost.
    return BuildCommandResource({
        {START_JOB, {reset, Command('G', {ConstElement("\1")})}},
        {PAGE_SETTINGS, std::move(page_settings)},
        {START_PAGE, {Command('B')}},
        {CANCEL_PAGE, {Command('X')}},
        {EJECT_PAGE, {{ConstElement("\f")}}},
        {END_PAGE, {Command('E', {ParameterElement(PARAM_WRITE_BEGAN_WITH_ESC_I, Byte)})}},
        {END_JOB, {reset}},
        {START_REPEAT, {Command('r', {ConstElement("\1")})}},
        {REPEAT, {Command('r', {ConstElement("\2")})}},
        {END_REPEAT, {Command('r', {ConstElement("\0"sv)})}},
    });
}

}  // namespace

std::vector<uint8_t> BuildSampleCommands() {
    // The order of the elements is their order in the stream, and vertical values precede
    // horizontal ones in U and D. U carries 1 + 1 + 1 + 2 = 5 bytes of values.
    return Build({
        Command('U', {ParameterElement(PARAM_CMD_PAGE_UNIT, Byte), ParameterElement(PARAM_CMD_VERTICAL_UNIT, Byte),
                      ParameterElement(PARAM_CMD_HORIZONTAL_UNIT, Byte), ParameterElement(PARAM_CMD_UNIT_BASE, Word)}),
        Command('D', {ParameterElement(PARAM_CMD_RESOLUTION_BASE, Word), ParameterElement(PARAM_CMD_DOT_PITCH_Y, Byte),
                      ParameterElement(PARAM_CMD_DOT_PITCH_X, Byte)}),
        LongPair('S', PARAM_CMD_PAPER_WIDTH, PARAM_CMD_PAPER_LENGTH),
        Command('C', {ParameterElement(PARAM_CMD_PRINT_LENGTH, Long)}),
        LongPair('c', PARAM_CMD_PRINT_TOP, PARAM_CMD_PRINT_BOTTOM),
    });
}

std::vector<uint8_t> BuildSamplePageImageCommands() {
    // Here the horizontal value comes first in each pair.
    return Build({
        LongPair('S', PARAM_PAPER_SIZE_X, PARAM_PAPER_SIZE_Y),
        LongPair('R', PARAM_IMAGE_RES_X, PARAM_IMAGE_RES_Y),
        LongPair('A', PARAM_PRINTABLE_WIDTH, PARAM_PRINTABLE_LENGTH),
    });
}

}  // namespace kova::samples
