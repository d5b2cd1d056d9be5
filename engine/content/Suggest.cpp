/*
 * Finds the known name nearest to a mistyped one by counting edits, and words the hint and the
 * list of names for messages; didYouMean() builds on closestName(), which builds on
 * editDistance().
 */
#include "engine/content/Suggest.h"

#include <algorithm>
#include <cctype>

namespace engine::content {

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // One row of the edit table is overwritten in place: until it is set, row[j] holds the
            // value from the row above, saved here as the next column's diagonal.
            size_t up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string closestName(std::string_view name, const std::vector<std::string>& names) {
    std::string best;
    // The + 1 goes with the strict < below: names of up to 11 letters allow 3 edits, 12 letters
    // allow 4. Among equally near names the first listed wins.
    size_t bestDistance = std::max<size_t>(3, name.size() / 3) + 1;
    for (const std::string& n : names) {
        size_t d = editDistance(name, n);
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    return best;
}

std::string didYouMean(std::string_view name, const std::vector<std::string>& names) {
    std::string best = closestName(name, names);
    return best.empty() ? std::string() : " (did you mean '" + best + "'?)";
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) {
        if (!s.empty())
            s += ", ";
        s += n;
    }
    return s.empty() ? "none" : s;
}

} // namespace engine::content
