#include "lib/compress/Encoders.h"

#include <algorithm>
#include <optional>
#include <queue>

namespace mosak {

namespace {

// A tree of the units: leaves hold a unit, inner nodes two children.
struct Node {
    int Child[2] = { -1, -1 };
    uint8_t Unit = 0;
    bool Leaf() const { return Child[0] < 0; }
};

struct Tree {
    std::vector<Node> Nodes;
    int Root = -1;
};

// A Huffman tree of the counts; ties go to the node made first, so the tree
// is the same on every run. Fewer than two units in use get a second leaf
// that is never written, since the root must have two children.
Tree HuffmanTree(const std::vector<uint64_t>& counts)
{
    Tree tree;
    using Entry = std::pair<uint64_t, int>; // count, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (size_t unit = 0; unit < counts.size(); ++unit) {
        if (counts[unit] == 0)
            continue;
        Node leaf;
        leaf.Unit = uint8_t(unit);
        queue.push({ counts[unit], int(tree.Nodes.size()) });
        tree.Nodes.push_back(leaf);
    }
    while (queue.size() < 2) {
        Node leaf;
        leaf.Unit = tree.Nodes.empty() || tree.Nodes[0].Unit != 0 ? 0 : 1;
        queue.push({ 0, int(tree.Nodes.size()) });
        tree.Nodes.push_back(leaf);
    }
    while (queue.size() > 1) {
        const Entry a = queue.top();
        queue.pop();
        const Entry b = queue.top();
        queue.pop();
        Node inner;
        inner.Child[0] = a.second;
        inner.Child[1] = b.second;
        queue.push({ a.first + b.first, int(tree.Nodes.size()) });
        tree.Nodes.push_back(inner);
    }
    tree.Root = queue.top().second;
    return tree;
}

// A tree as even as can be over the units in use: the layout's fallback.
Tree EvenTree(const std::vector<uint64_t>& counts)
{
    std::vector<uint64_t> flat(counts.size(), 0);
    for (size_t unit = 0; unit < counts.size(); ++unit)
        flat[unit] = counts[unit] ? 1 : 0;
    return HuffmanTree(flat);
}

constexpr int kMostOffset = 63;

// The table: the size byte, the root at offset 1, then every inner node's
// two children as a pair at offsets 2p and 2p + 1. A node in pair q may have
// its children at pair q + 1 to q + 64 only (a 6-bit offset). The pairs are
// placed one after the other: the next pair goes to the children of the
// node placed last (depth first, which keeps few nodes waiting), unless
// that would leave a waiting node no room, in which case it goes to the
// node whose room ends first. Nothing when a node would have to wait longer.
std::optional<std::vector<uint8_t>> LayOut(const Tree& tree)
{
    struct Waiting {
        int Index;
        int Pair; // where the node itself lies
        int Offset; // its byte in the table
    };
    std::vector<uint8_t> table(2, 0);
    std::vector<Waiting> waiting { { tree.Root, 0, 1 } };
    auto roomFits = [](std::vector<int> deadlines, int next) {
        std::sort(deadlines.begin(), deadlines.end());
        for (size_t k = 0; k < deadlines.size(); ++k)
            if (deadlines[k] < next + int(k))
                return false;
        return true;
    };
    auto lastPair = [](const Waiting& w) { return w.Pair + kMostOffset + 1; };
    for (int pair = 1; !waiting.empty(); ++pair) {
        // Depth first when the others still fit afterwards.
        size_t pick = waiting.size() - 1;
        std::vector<int> after;
        for (size_t w = 0; w + 1 < waiting.size(); ++w)
            after.push_back(lastPair(waiting[w]));
        for (int c = 0; c < 2; ++c)
            if (!tree.Nodes[tree.Nodes[waiting[pick].Index].Child[c]].Leaf())
                after.push_back(pair + kMostOffset + 1);
        if (!roomFits(after, pair + 1)) {
            pick = 0;
            for (size_t w = 1; w < waiting.size(); ++w)
                if (lastPair(waiting[w]) < lastPair(waiting[pick]))
                    pick = w;
        }
        const Waiting parent = waiting[pick];
        waiting.erase(waiting.begin() + std::ptrdiff_t(pick));
        const int offset = pair - parent.Pair - 1;
        if (offset > kMostOffset)
            return std::nullopt;
        const Node& node = tree.Nodes[parent.Index];
        uint8_t nodeByte = uint8_t(offset);
        table.resize(size_t(2 * pair + 2), 0);
        for (int c = 0; c < 2; ++c) {
            const Node& child = tree.Nodes[node.Child[c]];
            if (child.Leaf()) {
                nodeByte |= c == 0 ? 0x80 : 0x40;
                table[size_t(2 * pair + c)] = child.Unit;
            } else {
                waiting.push_back({ node.Child[c], pair, 2 * pair + c });
            }
        }
        table[size_t(parent.Offset)] = nodeByte;
    }
    // Padded so that the bit stream after it starts on a 4-byte boundary.
    table.resize((table.size() + 3) & ~size_t(3), 0);
    table[0] = uint8_t(table.size() / 2 - 1);
    return table;
}

// The path to each unit's leaf, 0 for child 0 and 1 for child 1.
void CollectCodes(
    const Tree& tree, int node, std::vector<bool>& path, std::vector<std::vector<bool>>& codes)
{
    const Node& n = tree.Nodes[size_t(node)];
    if (n.Leaf()) {
        codes[n.Unit] = path;
        return;
    }
    for (int c = 0; c < 2; ++c) {
        path.push_back(c == 1);
        CollectCodes(tree, n.Child[c], path, codes);
        path.pop_back();
    }
}

} // namespace

void AppendHuffmanBody(std::vector<uint8_t>& out, std::span<const uint8_t> data, bool fourBit)
{
    std::vector<uint8_t> units;
    units.reserve(fourBit ? data.size() * 2 : data.size());
    for (const uint8_t byte : data) {
        if (fourBit) {
            units.push_back(byte & 0x0F);
            units.push_back(byte >> 4);
        } else {
            units.push_back(byte);
        }
    }
    std::vector<uint64_t> counts(fourBit ? 16 : 256, 0);
    for (const uint8_t unit : units)
        ++counts[unit];

    Tree tree = HuffmanTree(counts);
    auto table = LayOut(tree);
    if (!table) {
        tree = EvenTree(counts);
        table = LayOut(tree);
    }
    out.insert(out.end(), table->begin(), table->end());

    std::vector<std::vector<bool>> codes(counts.size());
    std::vector<bool> path;
    CollectCodes(tree, tree.Root, path, codes);
    uint32_t word = 0;
    int bits = 0;
    auto flush = [&] {
        for (int b = 0; b < 4; ++b)
            out.push_back(uint8_t(word >> (8 * b)));
        word = 0;
        bits = 0;
    };
    for (const uint8_t unit : units) {
        for (const bool bit : codes[unit]) {
            word |= uint32_t(bit) << (31 - bits);
            if (++bits == 32)
                flush();
        }
    }
    if (bits > 0)
        flush();
}

} // namespace mosak
