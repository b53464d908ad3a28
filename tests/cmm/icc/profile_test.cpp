/*
 * Checks how profiles are opened, how their tag table is read, and the streams and allocation
 * beneath. Sound profiles come from a builder, and Patched overwrites one 32-bit field to damage
 * them in a known place. Opening reports an error code, while the IccProfile methods throw, which
 * CatchCmmErrors turns back into a code. The stream test runs one script on a file and on memory
 * and expects the same answers.
 */
#include <gtest/gtest.h>

#include "base/util/byte_order.h"
#include "cmm/icc/cmm_memory.h"
#include "cmm/icc/profile_inspection.h"
#include "samples/icc_profiles.h"
#include "tests/support/cmm_rig.h"
#include "tests/support/temp_directory.h"

namespace kova::cmm {
namespace {

using samples::IccBytes;
using samples::IccProfileBuilder;
using test::InMemory;

// In an ICC profile the 128-byte header is followed by the tag count and then by entries of
// signature, offset and size, four bytes each.
constexpr size_t TAG_COUNT = 128;
constexpr size_t FIRST_ENTRY = 132;
constexpr size_t ENTRY_SIZE = 12;

IccBytes Patched(IccBytes bytes, size_t offset, uint32_t value) {
    // The call to at checks only the first of the four bytes, so offset must leave room for the
    // others.
    StoreBig(&bytes.at(offset), value);
    return bytes;
}

TEST(OpenProfile, SaysWhyItRefuses) {
    const IccBytes sound = samples::GrayProfile().Build();
    // The cuts stop one byte short of a boundary: 127 of the 128 header bytes, and 143 where the
    // first entry ends at 144. Among the links, nine output channels pass and ten do not.
    const std::pair<IccBytes, CmmError> cases[] = {
        {sound, CmmError::None},
        {IccProfileBuilder("link", "4CLR", "9CLR").Build(), CmmError::None},
        {{}, CmmError::BadArgument},
        {IccBytes(sound.begin(), sound.begin() + 127), CmmError::BadProfile},
        {Patched(sound, 36, 0), CmmError::BadProfile},
        {IccBytes(sound.begin(), sound.begin() + 143), CmmError::Unreadable},
        // Twelve times this count wraps to 8.
        {Patched(sound, TAG_COUNT, 0x15555556), CmmError::Unreadable},
        {IccProfileBuilder("nmcl", "RGB ", "Lab ").Build(), CmmError::UnsupportedProfile},
        {IccProfileBuilder("what", "RGB ", "Lab ").Build(), CmmError::UnsupportedProfile},
        {IccProfileBuilder("spac", "XYZ ", "Lab ").Build(), CmmError::UnsupportedProfile},
        {IccProfileBuilder("link", "CMYK", "ACLR").Build(), CmmError::UnsupportedProfile},
    };
    for (const auto& test : cases) {
        CmmProfileHandle profile;
        EXPECT_EQ(CmmOpenProfile(InMemory(test.first), &profile), test.second) << &test - cases;
        EXPECT_EQ(profile != nullptr, test.second == CmmError::None);
    }
    CmmProfileHandle profile;
    EXPECT_EQ(CmmOpenProfile({static_cast<CmmProfileLocation::Kind>(2), sound.data(), 200}, &profile),
              CmmError::BadArgument);
    EXPECT_EQ(CmmOpenProfile({CmmProfileLocation::Kind::File, "no such profile"}, &profile), CmmError::Unreadable);
}

TEST(IccProfile, ReadsOnlyTheFirstTagOfASignatureAndOnlyWithinTheStream) {
    const IccBytes sound = IccProfileBuilder("mntr", "GRAY", "XYZ ", 4)
                               .Set("wtpt", samples::XyzTag(0.5, 1, 0.25))
                               .Set("kTRC", samples::CurveEntriesTag({}))
                               .Build();
    // Renames the second entry, so that two tags bear the same signature.
    const IccBytes twice = Patched(sound, FIRST_ENTRY + ENTRY_SIZE, LoadBig<uint32_t>("wtpt"));
    IccProfile profile(InMemory(twice));
    EXPECT_EQ(ProfileVersionMajor(profile), 4);
    EXPECT_EQ(HeaderIlluminant(profile.Header()), D50_WHITE);
    EXPECT_EQ(MediaWhitePoint(profile), (CmmWhite{32768, 65536, 16384}));
    // The second entry is still listed, but its bytes are refused; index 2 lies past the two
    // entries.
    EXPECT_EQ(CatchCmmErrors([&] { profile.ReadTagBytes(profile.GetTagInfo(1)); }), CmmError::BadProfile);
    EXPECT_EQ(CatchCmmErrors([&] { profile.GetTagInfo(2); }), CmmError::BadArgument);

    // Field 4 of an entry is the offset and field 8 the size. Sums with 0xFFFFFFF0 can wrap in 32
    // bits, 1000 runs past the end, and sizes 0 and 8 leave no room for a value behind the type
    // head. The white point then falls back to D50.
    for (const auto& [field, value] : {std::pair{4, 0xFFFFFFF0}, {8, 0xFFFFFFF0}, {8, 1000}, {8, 0}, {8, 8}}) {
        const IccBytes damaged = Patched(sound, FIRST_ENTRY + field, value);
        IccProfile opened(InMemory(damaged));
        EXPECT_EQ(MediaWhitePoint(opened), D50_WHITE);
    }
}

TEST(CmmStream, ReadsWritesAndSeeksAlikeInMemoryAndInAFile) {
    const test::TempDirectory directory;
    const std::string path = directory.Path("stream");
    const CmmProfileLocation file = {CmmProfileLocation::Kind::File, path.c_str()};
    IccBytes memory = {1, 2, 3, 4, 5};
    EXPECT_EQ(OpenCmmStream(file, false, true)->Write(memory), 5u);
    EXPECT_EQ(OpenCmmStream(file, false, false), nullptr);

    for (const CmmProfileLocation& location : {file, InMemory(memory)}) {
        EXPECT_EQ(OpenCmmStream(location, true, false)->Write(IccBytes{9}), 0u);
        const auto stream = OpenCmmStream(location, true, true);
        EXPECT_EQ(stream->Length(), 5);
        EXPECT_FALSE(stream->Seek(-6, SeekOrigin::End));
        EXPECT_TRUE(stream->Seek(-2, SeekOrigin::End));
        // Written at position 3, this makes {1, 2, 3, 7, 5} and moves on to 4.
        EXPECT_EQ(stream->Write(IccBytes{7}), 1u);
        // Five back from 4 would be -1. The refusal must not move the position, or the next seek
        // would miss 2.
        EXPECT_FALSE(stream->Seek(-5, SeekOrigin::Current));
        EXPECT_TRUE(stream->Seek(-2, SeekOrigin::Current));
        IccBytes buffer(4);
        // Three bytes remain from position 2, so the last slot of the buffer keeps its 0.
        EXPECT_EQ(stream->Read(buffer), 3u);
        EXPECT_EQ(buffer, (IccBytes{3, 7, 5, 0}));
        // Seeking past the end succeeds; it is the read that then finds nothing.
        EXPECT_TRUE(stream->Seek(100, SeekOrigin::Start));
        EXPECT_EQ(stream->Read(buffer), 0u);
    }
}

TEST(CmmAllocArray, RefusesSizesThatWouldWrap) {
    EXPECT_EQ(CmmAllocArray<int32_t>(std::array{2, 3}, 4), std::vector<int32_t>(24));
    // 2^30 elements of 4 bytes make 2^32, which is 0 in 32 bits. The product of -1 and -1 is a
    // plausible 1, so the extents have to be checked one by one.
    EXPECT_THROW(CmmAllocArray<int32_t>(std::array{65536, 16384}, 1), std::bad_alloc);
    EXPECT_THROW(CmmAllocArray<uint8_t>(std::array{-1, -1}, 1), std::bad_alloc);
}

}  // namespace
}  // namespace kova::cmm
