// Where the engine's containers find their memory.
#include "microweave/tavi/engine_memory.h"

#include <gtest/gtest.h>

#include "base/util/kova_exception.h"
#include "tests/support/tavi_rig.h"

namespace kova::microweave {
namespace {

TEST(EngineMemory, IsNeverTheCallersHeapAndFailsOutsideACallAsAnInternalError) {
    EXPECT_THROW(EngineVector<int32_t>(4), EngineMemoryOutsideCall);
    // The catch in which every export of the library ends.
    EXPECT_EQ(CatchErrors([] {
                  const EngineVector<int32_t> blocks(4);
                  return KOVA_OK;
              }),
              KOVA_ERR_INTERNAL);

    TaviEnvironment environment = MakeEnvironment();
    environment.allocate = nullptr;
    const EngineMemoryScope scope(environment);
    EXPECT_THROW(EngineVector<int32_t>(4), std::bad_alloc);
}

}  // namespace
}  // namespace kova::microweave
