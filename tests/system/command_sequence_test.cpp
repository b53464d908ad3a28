// Which command groups each event sends, and under which tag.
#include <gtest/gtest.h>

#include <string_view>

#include "samples/command_resource_builder.h"
#include "tests/support/test_host.h"

namespace kova::test {
namespace {

using namespace samples;

constexpr int32_t GROUP_COUNT = 14;

// Every group sends its own number.
std::vector<uint8_t> SelfNamingCommands() {
    std::vector<CommandGroupSpec> groups;
    for (int32_t id = 0; id < GROUP_COUNT; ++id) groups.push_back({id, {{ConstElement(' ' + std::to_string(id))}}});
    return BuildCommandResource(groups);
}

// p: a blank page; x: a cancelled one; s: a parameter is set; < + >: repeat mode starts, goes on, ends.
KovaErrorCode Play(TestHost& host, char event) {
    static const TestPage PAGE = {{FlatRgb(8, 2, 255, 255, 255)}};
    switch (event) {
        case 's': return host.Set(KOVA_PARAM_THREAD_COUNT, {1});
        case '<': return Kova().StartRepeatMode(host.handle);
        case '+': return Kova().DoRepeat(host.handle);
        case '>': return Kova().EndRepeatMode(host.handle);
        default: break;
    }
    if (const KovaErrorCode code = host.StartPage(PAGE)) return code;
    return host.EndPage(event == 'p');
}

TEST(CommandSequence, FollowsThePageKindAndTheEvents) {
    const struct {
        int32_t page_kind;
        std::string_view events;
        std::string_view sent;
    } cases[] = {
        {KOVA_PAGE_CUT_PAPER, "ppsx", "[100] 0 2[210] 3[220] 4 7 8 4 7 8[210] 3[220] 4 6 7 8[100] 9 10"},
        {KOVA_PAGE_BANNER, "ppspx", "[100] 0 2[210] 3[220] 4 8[210] 3[220] 4 6 7 8[100] 9 10"},
        {KOVA_PAGE_COLOR_BASE, "px", "[100] 0 2[210] 3[220] 4 8 4 6 8[100] 9 10"},
        {KOVA_PAGE_BANNER, "<p+p>", "[100] 0 2[200] 11[210] 3[220] 4 7 8[200] 12[220] 4 7 8[200] 13[100] 9 10"},
    };
    for (const auto& [page_kind, events, expected] : cases) {
        TestHost host;
        host.printer.files["CR"] = SelfNamingCommands();
        ASSERT_EQ(host.Begin(MODE_SCREENED, KOVA_SPOOL_TAGGED), KOVA_OK);
        ASSERT_EQ(host.Set(KOVA_PARAM_PAGE_KIND, {page_kind}), KOVA_OK);
        for (const char event : events) ASSERT_EQ(Play(host, event), KOVA_OK) << events;
        ASSERT_EQ(host.EndJob(), KOVA_OK);
        ASSERT_EQ(host.Delete(), KOVA_OK);

        std::string sent;
        for (const auto& [tag, bytes] : host.tagged) {
            sent += '[' + std::to_string(tag) + ']' + std::string(bytes.begin(), bytes.end());
        }
        EXPECT_EQ(sent, expected) << events;
    }
}

// A page start whose commands the host refuses names the group that it refused.
TEST(CommandSequence, NamesThePageStartCommandThatTheHostRefused) {
    const struct {
        int32_t page_kind;
        std::string_view events;  // before the page
        int64_t accepted;         // commands of the page start
        std::string_view message;
    } cases[] = {
        {KOVA_PAGE_CUT_PAPER, "", 0, "(JOBCtrl StartPage error)\n"},
        {KOVA_PAGE_CUT_PAPER, "", 1, "Unknown in page command send [0]\n"},
        {KOVA_PAGE_CUT_PAPER, "p", 0, "Unknown in cut paper or colorbase mode [0]\n"},
        {KOVA_PAGE_BANNER, "ps", 0, "Unkown Banner print mode [1]\n"},
        {KOVA_PAGE_BANNER, "ps", 2, "Unknown in page command send [1]\n"},
    };
    static const TestPage PAGE = {{FlatRgb(8, 2, 255, 255, 255)}};
    for (const auto& [page_kind, events, accepted, message] : cases) {
        TestHost host;
        host.EnableLogs();
        host.printer.files["CR"] = SelfNamingCommands();
        ASSERT_EQ(host.Begin(MODE_SCREENED), KOVA_OK);
        ASSERT_EQ(host.Set(KOVA_PARAM_PAGE_KIND, {page_kind}), KOVA_OK);
        for (const char event : events) ASSERT_EQ(Play(host, event), KOVA_OK) << events;
        host.callbacks_left = accepted;
        EXPECT_EQ(host.StartPage(PAGE), KOVA_ERR_OUTPUT) << events << accepted;
        EXPECT_EQ(host.Message(), message) << events << accepted;
    }
}

}  // namespace
}  // namespace kova::test
