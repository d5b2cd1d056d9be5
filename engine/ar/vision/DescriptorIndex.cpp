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
    // The upper part of a bit number picks the word and the low six bits the place in it: bit 130
    // is bit 2 of word 2.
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
    members_.assign(size_t(tables_), {});
    // Descriptors are not spread evenly: many points of many pictures look alike (an
    // edge, a corner of a letter), and their buckets hold thousands of rows. A key that
    // many rows share says little about which target a point is of, and walking those
    // buckets was most of a query's time at 500 targets: a bucket of more than
    // kCrowded times the mean is left out of its table (the other tables still reach
    // its rows).
    std::vector<uint32_t> keys(rows), count(buckets);
    size_t cap = std::max<size_t>(kMinCrowded, kCrowded * rows / buckets);
    for (int t = 0; t < tables_; ++t) {
        auto& start = start_[size_t(t)];
        std::fill(count.begin(), count.end(), 0);
        for (size_t r = 0; r < rows; ++r) {
            keys[r] = key(t, &data_[r * 4]);
            ++count[keys[r]];
        }
        for (size_t b = 0; b < buckets; ++b)
            start[b + 1] = start[b] + (count[b] > cap ? 0 : count[b]);
        members_[size_t(t)].resize(start[buckets]);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t r = 0; r < rows; ++r)
            if (count[keys[r]] <= cap)
                members_[size_t(t)][fill[keys[r]]++] = uint32_t(r);
    }
}

namespace {

// The walk over a query's buckets, with the population count given: the machine's
// instruction where it has one, else the portable count (a call into the support
// library unless the build's baseline has the instruction).
// A row seen in several of the query's buckets is counted again each time: that
// changes neither neighbour (only a strictly nearer row does), and costs less than
// remembering the rows seen. The rows are scattered over the whole index, so each
// one's descriptor is fetched from memory a few rows ahead of its count.
template <class Popcount>
[[gnu::always_inline]] inline void scan(const DescriptorIndex::Scan& in,
                                        DescriptorIndex::Neighbours& n, Popcount popcount) {
    constexpr size_t kBatch = 512, kAhead = 12;
    uint32_t rows[kBatch];
    const uint64_t* q = in.query;
    auto count = [&](size_t used) {
        for (size_t i = 0; i < used; ++i) {
            if (i + kAhead < used)
                __builtin_prefetch(in.data + size_t(rows[i + kAhead]) * 4);
            uint32_t r = rows[i];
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
    };
    size_t used = 0;
    for (int t = 0; t < in.tables; ++t) {
        uint32_t k = in.keys[t];
        const uint32_t* members = in.members[t];
        for (uint32_t i = in.starts[t][k], end = in.starts[t][k + 1]; i < end; ++i) {
            if (used < kAhead)
                __builtin_prefetch(in.data + size_t(members[i]) * 4);
            rows[used++] = members[i];
            if (used == kBatch) {
                count(used);
                used = 0;
            }
        }
    }
    count(used);
}

int portableCount(uint64_t v) {
    return std::popcount(v);
}

template <class Popcount>
[[gnu::always_inline]] inline std::pair<int, int>
nearestRow(const uint8_t* descriptor, const uint8_t* descriptors, const std::vector<uint32_t>& rows,
           Popcount popcount) {
    uint64_t q[4], d[4];
    std::memcpy(q, descriptor, 32);
    std::pair<int, int> best{-1, 256};
    for (size_t i = 0; i < rows.size(); ++i) {
        std::memcpy(d, descriptors + size_t(rows[i]) * 32, 32);
        int dist = popcount(q[0] ^ d[0]) + popcount(q[1] ^ d[1]) + popcount(q[2] ^ d[2]) +
                   popcount(q[3] ^ d[3]);
        if (dist < best.second)
            best = {int(i), dist};
    }
    return best;
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]] void scanWithInstruction(const DescriptorIndex::Scan& in,
                                                   DescriptorIndex::Neighbours& n) {
    scan(in, n, [](uint64_t v) { return __builtin_popcountll(v); });
}
[[gnu::target("popcnt")]] std::pair<int, int>
nearestWithInstruction(const uint8_t* descriptor, const uint8_t* descriptors,
                       const std::vector<uint32_t>& rows) {
    return nearestRow(descriptor, descriptors, rows,
                      [](uint64_t v) { return __builtin_popcountll(v); });
}
const bool kHasInstruction = __builtin_cpu_supports("popcnt");
#else
void scanWithInstruction(const DescriptorIndex::Scan& in, DescriptorIndex::Neighbours& n) {
    scan(in, n, portableCount);
}
std::pair<int, int> nearestWithInstruction(const uint8_t* descriptor, const uint8_t* descriptors,
                                           const std::vector<uint32_t>& rows) {
    return nearestRow(descriptor, descriptors, rows, portableCount);
}
const bool kHasInstruction = false;
#endif

} // namespace

std::pair<int, int> DescriptorIndex::nearestOf(const uint8_t* descriptor,
                                               const uint8_t* descriptors,
                                               const std::vector<uint32_t>& rows) {
    return kHasInstruction ? nearestWithInstruction(descriptor, descriptors, rows)
                           : nearestRow(descriptor, descriptors, rows, portableCount);
}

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
    Scan in;
    in.query = q;
    in.data = data_.data();
    in.group = group ? group->data() : nullptr;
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
