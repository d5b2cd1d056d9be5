#pragma once
// One index over the binary descriptors of every target: locality-sensitive hashing
// by bit sampling. Each of its tables keys a descriptor by a fixed choice of a few of
// its 256 bits, so that descriptors a few bits apart mostly share a bucket in some
// table; a query computes the Hamming distance only to the rows of its buckets. The
// buckets are flat arrays, so a query costs a few cache lines a table (the general
// hash-map LSH of the usual matcher libraries spends most of a frame's time in its
// map look-ups). The bit choices come from a fixed seed: the same descriptors make
// the same index on every run.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::ar::vision {

class DescriptorIndex {
public:
    // For an index of up to 32k rows; a larger one takes longer keys and more tables.
    struct Settings {
        int tables = 12;
        int keyBits = 11;
    };
    DescriptorIndex() : DescriptorIndex(Settings{}) {}
    explicit DescriptorIndex(Settings settings);

    // `rows` descriptors of 32 bytes, one after the other.
    void build(const uint8_t* descriptors, size_t rows);
    size_t size() const { return rows_; }

    struct Neighbours {
        int best = -1, second = -1; // rows; -1 when none
        int bestDistance = 256, secondDistance = 256;
    };
    // The two nearest rows found for a 32-byte descriptor, the second one of another
    // group than the best when `group` (a group per row) is given. The distances are
    // counted with the machine's population-count instruction where it has one;
    // `portable` counts them without it (the same answer, for the tests).
    Neighbours nearest(const uint8_t* descriptor, const std::vector<int>* group = nullptr,
                       bool portable = false) const;
    // The nearest of some rows of `descriptors` (32 bytes a row) to a descriptor, by the
    // same count: its place in `rows` and its distance, or -1 and 256 when `rows` is
    // empty.
    static std::pair<int, int> nearestOf(const uint8_t* descriptor, const uint8_t* descriptors,
                                         const std::vector<uint32_t>& rows);
    // Whether this machine's instruction is used.
    static bool usesPopcountInstruction();

    // A bucket of more rows than this many times the mean (and than kMinCrowded) is
    // left out of its table.
    static constexpr size_t kCrowded = 8, kMinCrowded = 32;
    // One query's walk, for the counting code.
    static constexpr int kMaxTables = 32;
    struct Scan {
        const uint64_t* query = nullptr;
        const uint64_t* data = nullptr;
        const int* group = nullptr;
        int tables = 0;
        uint32_t keys[kMaxTables] = {};
        const uint32_t* starts[kMaxTables] = {};
        const uint32_t* members[kMaxTables] = {};
    };

private:
    Settings settings_;
    size_t rows_ = 0;
    std::vector<uint64_t> data_;               // 4 words a row
    std::vector<std::vector<uint16_t>> bits_;  // per table, the sampled bit numbers
    std::vector<std::vector<uint32_t>> start_; // per table, 2^keyBits + 1 bucket starts
    std::vector<std::vector<uint32_t>> members_;

    uint32_t key(int table, const uint64_t* words) const;
    void chooseBits(size_t rows);
    int keyBits_ = 0, tables_ = 0; // of the index built
};

} // namespace engine::ar::vision
