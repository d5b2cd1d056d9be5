/*
 * Finds near matches for 256-bit descriptors by comparing a query only with rows that share a
 * sampled key with it. The constructor picks the bits for each table, build sorts the rows into
 * buckets, and nearest walks one bucket per table. Each build replaces the previous contents, and
 * before the first one a query finds nothing. Queries write to seen_ and stamp_ although nearest
 * is const, so two must not run at once on one index.
 */
#include "engine/ar/vision/DescriptorIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <random>

namespace engine::ar::vision {

DescriptorIndex::DescriptorIndex(Settings settings) : settings_(settings) {
    std::mt19937 rng(0x5eed1u);
    std::vector<uint16_t> all(256);
    std::iota(all.begin(), all.end(), uint16_t(0));
    for (int t = 0; t < settings_.tables; ++t) {
        // Taking the front of a shuffled list means no bit is sampled twice within a table.
        // keyBits therefore cannot exceed 256.
        std::shuffle(all.begin(), all.end(), rng);
        bits_.emplace_back(all.begin(), all.begin() + settings_.keyBits);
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
    size_t buckets = size_t(1) << settings_.keyBits;
    start_.assign(size_t(settings_.tables), std::vector<uint32_t>(buckets + 1, 0));
    members_.assign(size_t(settings_.tables), std::vector<uint32_t>(rows));
    std::vector<uint32_t> keys(rows);
    for (int t = 0; t < settings_.tables; ++t) {
        auto& start = start_[size_t(t)];
        for (size_t r = 0; r < rows; ++r) {
            keys[r] = key(t, &data_[r * 4]);
            // Counting one slot further on lets the running sum turn counts into bucket starts.
            // With four buckets and keys 2, 0, 2 the counts 0 1 0 2 0 become 0 1 1 3 3, so bucket
            // 2 covers positions 1 and 2.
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

DescriptorIndex::Neighbours DescriptorIndex::nearest(const uint8_t* descriptor,
                                                     const std::vector<int>* group) const {
    Neighbours n;
    if (!rows_)
        return n;
    uint64_t q[4];
    std::memcpy(q, descriptor, 32);
    // A fresh stamp per query marks rows already compared in another table without clearing seen_.
    // When the counter wraps to 0, old marks could match again, so they are wiped and counting
    // restarts at 1.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    for (int t = 0; t < settings_.tables; ++t) {
        uint32_t k = key(t, q);
        const auto& start = start_[size_t(t)];
        const auto& members = members_[size_t(t)];
        for (uint32_t i = start[k]; i < start[k + 1]; ++i) {
            uint32_t r = members[i];
            if (seen_[r] == stamp_)
                continue;
            seen_[r] = stamp_;
            const uint64_t* d = &data_[size_t(r) * 4];
            int dist = std::popcount(q[0] ^ d[0]) + std::popcount(q[1] ^ d[1]) +
                       std::popcount(q[2] ^ d[2]) + std::popcount(q[3] ^ d[3]);
            // Distances 40, 25, 30 give best 25 and second 30. If the rows at 25 and 30 are of one
            // group and 40 of another, the second stays 40.
            if (dist < n.bestDistance) {
                bool sameGroup = group && n.best >= 0 && (*group)[r] == (*group)[size_t(n.best)];
                if (!sameGroup) {
                    n.second = n.best;
                    n.secondDistance = n.bestDistance;
                }
                n.best = int(r);
                n.bestDistance = dist;
            } else if (dist < n.secondDistance && int(r) != n.best &&
                       !(group && (*group)[r] == (*group)[size_t(n.best)])) {
                n.second = int(r);
                n.secondDistance = dist;
            }
        }
    }
    return n;
}

} // namespace engine::ar::vision
