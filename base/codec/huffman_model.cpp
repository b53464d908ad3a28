#include "base/codec/huffman_model.h"

#include <cstddef>

namespace kova::codec {
namespace {

constexpr uint32_t FIRST_REBUILD_INTERVAL = 1096;
constexpr uint32_t REBUILD_INTERVAL = 3704;
constexpr size_t NODE_COUNT = SYMBOL_COUNT - 1;

struct Leaf {
    uint16_t count;
    uint16_t symbol;
};

using Leaves = std::array<Leaf, SYMBOL_COUNT>;
using LeavesPerLength = std::array<uint16_t, SYMBOL_COUNT>;  // no tree is deeper than it has leaves

// A Shell sort is not stable, and the order in which it leaves equal counts decides their codes.
Leaves SortByFallingCount(const SymbolCounts& counts) {
    Leaves leaves;
    for (uint16_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) leaves[symbol] = {counts[symbol], symbol};
    for (size_t gap = SYMBOL_COUNT / 2; gap > 0; gap /= 2) {
        for (size_t next = gap; next < SYMBOL_COUNT; ++next) {
            const Leaf leaf = leaves[next];
            size_t place = next;
            for (; place >= gap && leaves[place - gap].count < leaf.count; place -= gap)
                leaves[place] = leaves[place - gap];
            leaves[place] = leaf;
        }
    }
    return leaves;
}

// Builds the tree from two queues, the leaves and the nodes made so far. A tie goes to the leaf.
LeavesPerLength CountLeavesPerLength(const Leaves& leaves) {
    struct Node {
        uint32_t weight;
        uint16_t parent;
        uint16_t leaf_children;
    };
    std::array<Node, NODE_COUNT> nodes{};
    size_t leaves_left = SYMBOL_COUNT;
    size_t next_node = 0;
    for (uint16_t made = 0; made < NODE_COUNT; ++made) {
        for (int child = 0; child < 2; ++child) {
            if (leaves_left == 0 || (next_node < made && nodes[next_node].weight < leaves[leaves_left - 1].count)) {
                nodes[made].weight += nodes[next_node].weight;
                nodes[next_node++].parent = made;
            } else {
                nodes[made].weight += leaves[--leaves_left].count;
                ++nodes[made].leaf_children;
            }
        }
    }

    // A parent is made after its children, so walking backwards meets it first.
    LeavesPerLength per_length{};
    std::array<uint16_t, NODE_COUNT> child_depth;
    for (size_t node = NODE_COUNT; node-- > 0;) {
        child_depth[node] = node == NODE_COUNT - 1 ? 1 : child_depth[nodes[node].parent] + 1;
        per_length[child_depth[node]] += nodes[node].leaf_children;
    }
    return per_length;
}

// Two overlong siblings leave: one takes their parent's place, the other pairs up with a shorter leaf.
void LimitCodeLengths(LeavesPerLength& per_length) {
    for (size_t length = per_length.size() - 1; length > MAX_CODE_LENGTH; --length) {
        while (per_length[length] > 0) {
            size_t shorter = length - 2;
            while (per_length[shorter] == 0) --shorter;
            per_length[length] -= 2;
            per_length[length - 1] += 1;
            per_length[shorter] -= 1;
            per_length[shorter + 1] += 2;
        }
    }
}

}  // namespace

void RebuildHuffmanTables(const SymbolCounts& counts, HuffmanCodes& codes) {
    const Leaves leaves = SortByFallingCount(counts);
    LeavesPerLength per_length = CountLeavesPerLength(leaves);
    LimitCodeLengths(per_length);

    auto leaf = leaves.begin();
    uint16_t bits = 0;
    for (uint16_t length = 1; length <= MAX_CODE_LENGTH; ++length, bits *= 2) {
        for (uint16_t i = 0; i < per_length[length]; ++i) codes[(leaf++)->symbol] = {bits++, length};
    }
}

void HuffmanModel::Start() {
    m_Counts.fill(1);
    Rebuild();
    m_SymbolsUntilRebuild = FIRST_REBUILD_INTERVAL;
}

void HuffmanModel::Rebuild() {
    RebuildHuffmanTables(m_Counts, m_Codes);
    m_Counts.fill(1);
    m_SymbolsUntilRebuild = REBUILD_INTERVAL;
}

}  // namespace kova::codec
