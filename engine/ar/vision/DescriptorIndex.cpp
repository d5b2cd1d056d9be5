#include "engine/ar/vision/DescriptorIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <random>

namespace engine::ar::vision {

DescriptorIndex::DescriptorIndex(Settings settings) : settings_(settings) {}

void DescriptorIndex::chooseBits(size_t rows) {
    // Buckets of a few rows whatever the number of targets: each sixteen-fold growth
    // past 16 rows a bucket takes one bit more a key, and one table more for the
    // matches a longer key misses.
    keyBits_ = settings_.keyBits;
    tables_ = settings_.tables;
    while (rows > (size_t(16) << keyBits_) && keyBits_ < 16) {
        ++keyBits_;
        ++tables_;
    }
    tables_ = std::min(tables_, kMaxTables);
    // The same bits on every build: the engine's generator's numbers (fixed by the
    // standard) drawn by our own shuffle, not a library's.
    std::mt19937 rng(0x5eed1u);
    std::vector<uint16_t> all(256);
    std::iota(all.begin(), all.end(), uint16_t(0));
    bits_.clear();
    for (int t = 0; t < tables_; ++t) {
        for (size_t i = all.size() - 1; i > 0; --i)
            std::swap(all[i], all[rng() % (i + 1)]);
        bits_.emplace_back(all.begin(), all.begin() + keyBits_);
    }
}

uint32_t DescriptorIndex::key(int table, const uint64_t* words) const {
    uint32_t k = 0;
    for (uint16_t b : bits_[size_t(table)])
        k = (k << 1) | uint32_t((words[b >> 6] >> (b & 63)) & 1u);
    return k;
}

void DescriptorIndex::build(const uint8_t* descriptors, size_t rows) {
    rows_ = rows;
    data_.resize(rows * 4);
    if (rows)
        std::memcpy(data_.data(), descriptors, rows * 32);
    chooseBits(rows);
    size_t buckets = size_t(1) << keyBits_;
    start_.assign(size_t(tables_), std::vector<uint32_t>(buckets + 1, 0));
    members_.assign(size_t(tables_), std::vector<uint32_t>(rows));
    std::vector<uint32_t> keys(rows);
    for (int t = 0; t < tables_; ++t) {
        auto& start = start_[size_t(t)];
        for (size_t r = 0; r < rows; ++r) {
            keys[r] = key(t, &data_[r * 4]);
            ++start[keys[r] + 1];
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t r = 0; r < rows; ++r)
            members_[size_t(t)][fill[keys[r]]++] = uint32_t(r);
    }
    seen_.assign(rows, 0);
    stamp_ = 0;
}

namespace {

// The walk over a query's buckets, with the population count given: the machine's
// instruction where it has one, else the portable count (a call into the support
// library unless the build's baseline has the instruction).
template <class Popcount>
[[gnu::always_inline]] inline void scan(const DescriptorIndex::Scan& in,
                                        DescriptorIndex::Neighbours& n, Popcount popcount) {
    const uint64_t* q = in.query;
    for (int t = 0; t < in.tables; ++t) {
        uint32_t k = in.keys[t];
        const uint32_t* start = in.starts[t];
        const uint32_t* members = in.members[t];
        for (uint32_t i = start[k]; i < start[k + 1]; ++i) {
            uint32_t r = members[i];
            if (in.seen[r] == in.stamp)
                continue;
            in.seen[r] = in.stamp;
            const uint64_t* d = in.data + size_t(r) * 4;
            int dist = popcount(q[0] ^ d[0]) + popcount(q[1] ^ d[1]) + popcount(q[2] ^ d[2]) +
                       popcount(q[3] ^ d[3]);
            const int* group = in.group;
            if (dist < n.bestDistance) {
                bool sameGroup = group && n.best >= 0 && group[r] == group[n.best];
                if (!sameGroup) {
                    n.second = n.best;
                    n.secondDistance = n.bestDistance;
                }
                n.best = int(r);
                n.bestDistance = dist;
            } else if (dist < n.secondDistance && int(r) != n.best &&
                       !(group && group[r] == group[n.best])) {
                n.second = int(r);
                n.secondDistance = dist;
            }
        }
    }
}

int portableCount(uint64_t v) {
    return std::popcount(v);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]] void scanWithInstruction(const DescriptorIndex::Scan& in,
                                                   DescriptorIndex::Neighbours& n) {
    scan(in, n, [](uint64_t v) { return __builtin_popcountll(v); });
}
const bool kHasInstruction = __builtin_cpu_supports("popcnt");
#else
void scanWithInstruction(const DescriptorIndex::Scan& in, DescriptorIndex::Neighbours& n) {
    scan(in, n, portableCount);
}
const bool kHasInstruction = false;
#endif

} // namespace

bool DescriptorIndex::usesPopcountInstruction() {
    return kHasInstruction;
}

DescriptorIndex::Neighbours DescriptorIndex::nearest(const uint8_t* descriptor,
                                                     const std::vector<int>* group,
                                                     bool portable) const {
    Neighbours n;
    if (!rows_)
        return n;
    uint64_t q[4];
    std::memcpy(q, descriptor, 32);
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    Scan in;
    in.query = q;
    in.data = data_.data();
    in.group = group ? group->data() : nullptr;
    in.seen = seen_.data();
    in.stamp = stamp_;
    in.tables = tables_;
    for (int t = 0; t < in.tables; ++t) {
        in.keys[t] = key(t, q);
        in.starts[t] = start_[size_t(t)].data();
        in.members[t] = members_[size_t(t)].data();
    }
    if (kHasInstruction && !portable)
        scanWithInstruction(in, n);
    else
        scan(in, n, portableCount);
    return n;
}

} // namespace engine::ar::vision
