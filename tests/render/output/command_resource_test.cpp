#include "render/output/commands/command_resource.h"

#include <gtest/gtest.h>

#include "samples/command_resource_builder.h"
#include "tests/support/command_parameters.h"
#include "tests/support/spool_recorder.h"

namespace kova::render {
namespace {

using namespace std::string_literals;
using namespace samples;
using namespace test;
using enum ElementWidth;

constexpr ParameterSource PARAMETERS = {nullptr, GetCommandParameter};

std::vector<uint8_t> OneCommand(const CommandSpec& command, int32_t version = LATEST_COMMAND_RESOURCE_VERSION) {
    return BuildCommandResource({{0, {command}}}, version);
}

// The writes of group 0, each followed by '|'.
std::string Sent(std::span<const uint8_t> file) {
    CommandResource resource;
    SpoolRecorder host;
    SpoolOutput spool({KOVA_SPOOL_TAGGED, SpoolRecorder::Callback(), &host});
    EXPECT_TRUE(resource.Load(file, PARAMETERS));
    EXPECT_EQ(resource.SendGroup(CommandGroupID::Open, spool), KOVA_OK);
    std::string sent;
    for (const auto& write : host.writes) sent += write.second + '|';
    return sent;
}

TEST(CommandResource, ReadsAFileWrittenByHand) {
    const std::string file = "COMRES_101"s + "\1\0\0\0"s + "\0\0\0\0\1\0\0\0"s +
                             "\2\0\0\0"s +                                     // group 0: one command of two elements
                             "\0\0\0\0\6\0\0\0\0\0\0\0"s + "\2\0\0\0\x1B@"s +  // constant bytes
                             "\1\0\0\0\3\0\0\0\0\0\0\0"s + "\1\0\0\0\0\0\0\0\0\0"s;  // parameter 1 in two bytes
    EXPECT_EQ(Sent(std::vector<uint8_t>(file.begin(), file.end())), "\x1B@\x78\x56|");
}

TEST(CommandResource, BuildsEachKindOfElement) {
    const ElementSpec a = ConstElement("a");
    const std::pair<CommandSpec, std::string> cases[] = {
        {{RepeatElement("\0\1"s, 3)}, "\0\1\0\1\0\1|"s},
        {{ParameterElement(NUMBER_12345678, Byte), ParameterElement(BOOL_TRUE, Word)}, "\x78\1\0|"s},
        {{ParameterElement(NUMBER_12345678, Long)}, "\x78\x56\x34\x12|"},
        {{ParameterElement(NUMBER_12345678, Word).BigEndian()}, "\x56\x78|"},
        {{ParameterElement(LIST_0102_3, Word), ParameterElement(TEXT_AB, Byte)}, "\2\1\0|"s},
        {{ParameterElement(LIST_0102_3, ByteString, 5), ParameterElement(BYTES_41_00, ByteString)}, "\2\1\0\0\3A\0|"s},
        {{PaddedParameterElement(TEXT_AB, ByteString, 4, ' '), ParameterElement(TEXT_AB, ByteString, 4)}, "AB  AB|"},
        {{a, ParameterElement(MISSING_PARAMETER, Byte), a}, ""},
        {{a, PaddedParameterElement(MISSING_PARAMETER, ByteString, 2, '.')}, ""},
        {{a, ParameterElement(MISSING_PARAMETER, Byte).Optional(), a}, "aa|"},
        {{PaddedParameterElement(MISSING_PARAMETER, ByteString, 2, '.').Optional()}, "..|"},
        {{PaddedParameterElement(MISSING_PARAMETER, Word, 0, '.').Optional()}, "\0\0|"s},
        {{a, LengthElement(Word, 2, 3).BigEndian(), ConstElement("12345"), ParameterElement(BOOL_TRUE, Word)},
         "a\0\00712345\1\0|"s},
        {{LengthElement(Byte, 0, 99), a, ChecksumElement(Word, 1, 1)}, "\3aa\0|"s},
        {{ConstElement("\x01\xFF\x02"), ChecksumElement(Byte, 0, 1)}, "\x01\xFF\x02\x02|"},
        // The first checksum covers the second, which has to be worked out before it.
        {{ChecksumElement(Byte, 1, 3), ConstElement("\5"), ChecksumElement(Byte, 1, 1), LengthElement(Byte, 0, 2)},
         "\x0D\5\5\3|"},
    };
    for (const auto& [command, bytes] : cases) EXPECT_EQ(Sent(OneCommand(command)), bytes);
}

TEST(CommandResource, OlderVersionsLackTheLaterFields) {
    const CommandSpec command = {ParameterElement(LIST_0102_3, Word).BigEndian(), ConstElement("").Optional()};
    EXPECT_EQ(Sent(OneCommand(command, 110)), "\1\2|");
    EXPECT_EQ(Sent(OneCommand(command, 101)), "\2\1|");
    EXPECT_EQ(Sent(OneCommand(command, 100)), "");
}

TEST(CommandResource, SendsTheFirstGroupOfANumberUntilAWriteIsRefused) {
    const auto command = [](const char* text) { return CommandSpec{ConstElement(text)}; };
    CommandResource resource;
    ASSERT_TRUE(resource.Load(
        BuildCommandResource({{2, {command("one"), command("bad"), command("three")}}, {2, {command("other")}}}),
        PARAMETERS));
    SpoolRecorder host{.accepts = [](const std::string& bytes) { return bytes != "bad"; }};
    SpoolOutput spool({KOVA_SPOOL_TAGGED, SpoolRecorder::Callback(), &host});
    EXPECT_EQ(resource.SendGroup(CommandGroupID::EndJob, spool), KOVA_OK);
    EXPECT_EQ(resource.SendGroup(CommandGroupID::StartJob, spool), KOVA_ERR_OUTPUT);
    EXPECT_EQ(host.Bytes(), "one");
}

TEST(CommandResource, TellsAWrongHeaderFromADamagedBody) {
    const auto expect_refusal = [](std::span<const uint8_t> file, bool valid) {
        CommandResource resource;
        EXPECT_FALSE(resource.Load(file, PARAMETERS)) << file.size();
        EXPECT_EQ(resource.IsValid(), valid) << file.size();
    };
    const auto whole = OneCommand({RepeatElement("ab", 2), ParameterElement(1, Byte), LengthElement(Byte, 0, 1)});
    // Only a wrong magic or version makes the file wrong; one that ends inside its version is cut short.
    for (size_t size = 0; size < whole.size(); ++size) expect_refusal(std::span(whole).first(size), size >= 7);
    expect_refusal(OneCommand({}, 102), false);
    expect_refusal(BuildCommandResource({{-1, {}}}), true);

    const CommandSpec damaged[] = {
        {{.kind = 4}},
        {{.kind = 0, .body = {0xFF, 0xFF, 0xFF, 0xFF}}},
        {{.kind = 2, .body = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
        {RepeatElement("ab", -1)},
        {RepeatElement("ab", INT32_MAX)},
        {LengthElement(Byte, -1, 0)},
        {ChecksumElement(Byte, 1, 1), ChecksumElement(Byte, 2, 2), ChecksumElement(Byte, 0, 0)},
    };
    for (const CommandSpec& command : damaged) expect_refusal(OneCommand(command), true);
}

}  // namespace
}  // namespace kova::render
