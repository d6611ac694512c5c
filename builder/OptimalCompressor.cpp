#include "builder/OptimalCompressor.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/BlockWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

constexpr size_t kWindow = size_t(1) << 16;       // positions of one dynamic-program window
constexpr int kNearBits = 20;                      // the near finder reaches 1 MiB back
constexpr size_t kNearWindow = size_t(1) << kNearBits;
constexpr int kNearHashBits = 18;
// The near finder keeps, for each 4-byte hash, the newest kRowEntries positions in one row
// (32 bytes): one cache miss gives every candidate a chain would give one miss at a time.
constexpr int kRowEntries = 8;
// Positions ahead of the one inserted whose row is fetched into the cache beforehand.
constexpr size_t kRowPrefetch = 16;
// Positions ahead whose first candidates' bytes are fetched (their row is in the cache by then).
constexpr size_t kDataPrefetch = 4;
// Far candidates examined per position at most. A position's far candidates are read link by
// link ahead of its search, kFarStage positions apart, each link fetched a stage before it is
// read and each candidate's bytes at least a stage before the search.
constexpr int kMaxFarChain = 8;
constexpr size_t kFarStage = 4;
constexpr size_t kFarRing = 64;   // > kFarStage * (kMaxFarChain + 1), a power of two
constexpr int kFarMinHashBits = 12;
constexpr int kFarMaxHashBits = 22;
constexpr size_t kFarPrefix = 8;                   // bytes hashed for the far chain
constexpr size_t kNoAnchor = SIZE_MAX;
// A near copy this long makes the far chain not worth searching: a longer far copy, if any, is
// found again at the next positions, where the near copy is shorter.
constexpr size_t kFarSkip = 32;
// After 2^kSkipShift searches in a row without a copy, one position is skipped between
// searches, after twice as many two, and so on up to kMaxSkip.
constexpr int kSkipShift = 5;
constexpr size_t kMaxSkip = 16;
constexpr int64_t kInfinity = INT64_MAX / 4;
constexpr int kMaxCandidates = 64;

uint64_t load64(const uint8_t* p)
{
    uint64_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void prefetch(const void* p)
{
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The number of equal bytes at a and b, at most limit.
size_t matchLength(const uint8_t* a, const uint8_t* b, size_t limit)
{
    size_t n = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; n + 8 <= limit; n += 8) {
        const uint64_t x = load64(a + n) ^ load64(b + n);
        if (x != 0)
            return n + size_t(__builtin_ctzll(x)) / 8;
    }
#endif
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

// Token costs in bits, taken from the block writer's own counts.
struct Costs {
    explicit Costs(uint32_t niceLength)
    {
        copyLength.resize(niceLength);
        run.resize(niceLength);
        for (uint32_t n = kMinCopyLength; n < niceLength; ++n)
            copyLength[n] = copyBits(n, kMinCopyDistance);
        for (uint32_t n = kMinRunCount; n < niceLength; ++n)
            run[n] = byteRunBits(n);
        // A number's width depends only on how many bits its value has.
        const int nearest = copyBits(kMinCopyLength, kMinCopyDistance);
        for (int b = 0; b <= 32; ++b) {
            const uint64_t value = b == 0 ? 0 : uint64_t(1) << (b - 1);
            distanceByBits[b] = value + kMinCopyDistance > 0xFFFFFFFFu
                                    ? distanceByBits[b - 1]
                                    : copyBits(kMinCopyLength, uint32_t(value + kMinCopyDistance)) - nearest;
        }
        literalStart = int64_t(literalRunBits(1));
        literalGrowth.resize(kWindow + 1);
        for (uint32_t n = 2; n <= kWindow; ++n)
            literalGrowth[n] = uint8_t(literalRunBits(n) - literalRunBits(n - 1));
    }

    // The bits a copy's distance adds to those of the same copy from kMinCopyDistance back.
    int64_t distance(uint32_t d) const
    {
        const uint32_t value = d - kMinCopyDistance;
        return distanceByBits[value == 0 ? 0 : 32 - __builtin_clz(value)];
    }

    std::vector<int64_t> copyLength;   // copyBits(n, kMinCopyDistance) for n < niceLength
    std::vector<int64_t> run;          // byteRunBits(n) for n < niceLength
    int64_t distanceByBits[33] = {};
    int64_t literalStart;               // literalRunBits(1)
    std::vector<uint8_t> literalGrowth; // literalRunBits(n) - literalRunBits(n - 1), n <= kWindow
};

// What every worker reads: the input, the far chain, the costs; and the progress count.
//
// The far chain links items: with spacing 1 every position that has 8 bytes to hash is an item
// (item i is position i); with a larger spacing only some are, chosen by their bytes (so that
// both copies of the same bytes choose alike), at least `spacing` apart. A position's far
// candidates come from its anchor, the first item at or after it.
struct Shared {
    const OptimalCompressor::Options& options;
    const uint8_t* data;
    size_t size;
    Costs costs;
    unsigned threads;               // worker threads at most
    uint32_t spacing;
    std::vector<int32_t> farPrev;   // per item: the previous item with the same 8-byte hash, or -1
    std::vector<int32_t> farPos;    // per item, spacing > 1: its position
    std::atomic<size_t> done{0};

    Shared(const OptimalCompressor::Options& o, const uint8_t* d, size_t n)
        : options(o), data(d), size(n), costs(o.niceLength),
          threads(std::max(1u, o.threads ? o.threads : std::thread::hardware_concurrency())),
          spacing(o.farSpacing ? o.farSpacing : OptimalCompressor::automaticFarSpacing(n))
    {
        chooseItems();
        buildFarChain();
    }

    uint32_t farHash(size_t i, int bits) const
    {
        return uint32_t((load64(data + i) * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    }

    size_t items() const { return farPrev.size(); }
    // The first item at or after pos (items() when there is none).
    size_t anchorOf(size_t pos) const
    {
        if (spacing == 1)
            return std::min(pos, items());
        return size_t(std::lower_bound(farPos.begin(), farPos.end(), int32_t(std::min<size_t>(pos, INT32_MAX))) -
                      farPos.begin());
    }

    // With spacing > 1, the items are the positions whose hash (of their 8 bytes, another than
    // the chain's) is below every other within spacing - 1 positions either side. Whether a
    // position is one depends only on the bytes around it, so two copies of the same bytes have
    // the same items (but within spacing of their ends); and items are at least spacing apart.
    // A pass with a stack of the positions whose hash is below every later one so far.
    void chooseItems()
    {
        const size_t last = size >= kFarPrefix ? size - kFarPrefix + 1 : 0;   // positions that hash
        if (spacing == 1) {
            farPrev.assign(last, -1);
            return;
        }
        struct Entry {
            uint64_t hash;
            size_t pos;
            bool lowest;   // below every hash within reach before it
        };
        const size_t reach = spacing - 1;
        std::deque<Entry> stack;   // positions within reach of the one looked at, hashes rising
        farPos.reserve(last / spacing + 1);
        for (size_t i = 0; i < last; ++i) {
            // A position that nothing within reach after it undercut is an item if nothing
            // within reach before it did.
            while (!stack.empty() && stack.front().pos + reach < i) {
                if (stack.front().lowest)
                    farPos.push_back(int32_t(stack.front().pos));
                stack.pop_front();
            }
            const uint64_t hash = load64(data + i) * 0xC2B2AE3D27D4EB4Full;
            bool lowest = true;
            while (!stack.empty() && stack.back().hash >= hash) {
                lowest = lowest && stack.back().hash > hash;
                stack.pop_back();
            }
            stack.push_back({hash, i, lowest && stack.empty()});
        }
        for (const Entry& e : stack) {
            if (e.lowest)
                farPos.push_back(int32_t(e.pos));
        }
        farPrev.assign(farPos.size(), -1);
    }

    // Links every item to the previous one with the same 8-byte hash. The items are cut into
    // one piece per thread, each linked with a head table of its own; then the first item of
    // each hash in a piece is linked to the last one before the piece.
    void buildFarChain()
    {
        if (spacing == 1)
            linkItems([](size_t k) { return k; });
        else
            linkItems([this](size_t k) { return size_t(farPos[k]); });
    }

    // position(k): item k's position.
    template <typename Position>
    void linkItems(Position position)
    {
        const size_t count = items();
        int bits = kFarMinHashBits;
        while (bits < kFarMaxHashBits && (size_t(1) << bits) < count)
            ++bits;
        const size_t pieces = std::max<size_t>(1, std::min<size_t>(threads, count / (size_t(1) << 20)));
        std::vector<std::vector<int32_t>> heads(pieces, std::vector<int32_t>(size_t(1) << bits, -1));
        const auto piece = [&](size_t p) {
            const size_t begin = count * p / pieces, end = count * (p + 1) / pieces;
            std::vector<int32_t>& head = heads[p];
            for (size_t k = begin; k < end; ++k) {
                if (k + kRowPrefetch < end)
                    prefetch(&head[farHash(position(k + kRowPrefetch), bits)]);
                const uint32_t h = farHash(position(k), bits);
                farPrev[k] = head[h];
                head[h] = int32_t(k);
            }
        };
        std::vector<std::thread> workers;
        for (size_t p = 1; p < pieces; ++p)
            workers.emplace_back(piece, p);
        piece(0);
        for (std::thread& w : workers)
            w.join();
        // heads[0] becomes the table after every piece so far.
        for (size_t p = 1; p < pieces; ++p) {
            const size_t begin = count * p / pieces, end = count * (p + 1) / pieces;
            std::vector<int32_t>& before = heads[0];
            for (size_t k = begin; k < end; ++k) {
                if (farPrev[k] < 0)
                    farPrev[k] = before[farHash(position(k), bits)];
            }
            for (size_t h = 0; h < before.size(); ++h) {
                if (heads[p][h] >= 0)
                    before[h] = heads[p][h];
            }
            std::vector<int32_t>().swap(heads[p]);
        }
    }
};

struct Match {
    uint32_t length, distance;
};

// Appends t, joining it to a literal run before it.
void appendToken(std::vector<CompressedToken>& out, const CompressedToken& t)
{
    if (t.kind == CompressedToken::kLiterals && !out.empty() && out.back().kind == CompressedToken::kLiterals)
        out.back().length += t.length;
    else
        out.push_back(t);
}

// Parses segments of the input: one per worker thread, reused from segment to segment.
// kEveryPosition: the far chain links every position (spacing 1).
template <bool kEveryPosition>
class SegmentParser {
public:
    explicit SegmentParser(Shared& shared)
        : sh_(shared), data_(shared.data), size_(shared.size), costs_(shared.costs),
          nice_(shared.options.niceLength), nearRows_(size_t(kRowEntries) << kNearHashBits), costM_(kWindow + 1),
          costL_(kWindow + 1), from_(kWindow + 1), distance_(kWindow + 1), litLength_(kWindow + 1),
          bestL_(kWindow + 1), prevL_(kWindow + 1)
    {
    }

    // Appends the tokens for the input bytes begin..end - 1 to out.
    void parse(size_t begin, size_t end, std::vector<CompressedToken>& out)
    {
        std::fill(nearRows_.begin(), nearRows_.end(), -1);
        inserted_ = begin > kNearWindow ? begin - kNearWindow : 0;
        if constexpr (!kEveryPosition) {
            anchor_ = sh_.anchorOf(inserted_);
            std::fill(std::begin(ringAhead_), std::end(ringAhead_), kNoAnchor);   // nothing staged yet
        }
        runEnd_ = begin;
        nextSearch_ = begin;
        lastSearch_ = begin;
        misses_ = 0;
        for (size_t s = begin; s < end;) {
            const size_t next = parseWindow(s, std::min(end, s + kWindow), end, out);
            sh_.done += next - s;
            s = next;
        }
    }

private:
    size_t itemPosition(int32_t item) const
    {
        if constexpr (kEveryPosition)
            return size_t(item);
        else
            return size_t(sh_.farPos[size_t(item)]);
    }

    uint32_t nearHash(size_t pos) const { return (loadU32(data_ + pos) * 2654435761u) >> (32 - kNearHashBits); }
    int32_t* nearRow(size_t pos) { return &nearRows_[size_t(nearHash(pos)) * kRowEntries]; }

    // Adds every position before end to its row, newest first (a position needs 4 bytes to
    // hash); the row of a position kRowPrefetch ahead is fetched into the cache meanwhile.
    void insertUpTo(size_t end)
    {
        for (; inserted_ < end && inserted_ + 4 <= size_; ++inserted_) {
            if (inserted_ + kRowPrefetch + 4 <= size_) {
                prefetch(nearRow(inserted_ + kRowPrefetch));
                const int32_t* soon = nearRow(inserted_ + kDataPrefetch);
                prefetch(data_ + std::max(soon[0], 0));
                prefetch(data_ + std::max(soon[1], 0));
            }
            stageFarCandidates(inserted_);
            int32_t* row = nearRow(inserted_);
            int32_t older[kRowEntries - 1];   // a fixed-size copy the compiler does inline
            memcpy(older, row, sizeof older);
            memcpy(row + 1, older, sizeof older);
            row[0] = int32_t(inserted_);
        }
        inserted_ = std::max(inserted_, end);
    }

    // Reads link j of the far candidates of the position kFarStage * (farChain - j + 1) ahead
    // of q, for each j, into the ring.
    void stageFarCandidates(size_t q)
    {
        if constexpr (kEveryPosition)
            stageOwnCandidates(q);
        else
            stageAnchorCandidates(q);
    }

    // Every position linked: the candidates are a position's own links.
    void stageOwnCandidates(size_t q)
    {
        const int links = sh_.options.farChain;
        for (int j = 0; j < links; ++j) {
            const size_t p = q + kFarStage * size_t(links - j + 1);
            if (p + kFarPrefix > size_)
                continue;
            int32_t* ring = farRing_[p & (kFarRing - 1)];
            const int32_t c = j == 0 ? sh_.farPrev[p] : ring[j - 1] >= 0 ? sh_.farPrev[size_t(ring[j - 1])] : -1;
            ring[j] = c;
            if (c >= 0) {
                prefetch(&sh_.farPrev[size_t(c)]);
                prefetch(data_ + c);
            }
        }
    }

    // Some positions linked: the candidates are the anchor's links, and the distance to the
    // anchor is kept beside them.
    void stageAnchorCandidates(size_t q)
    {
        const int links = sh_.options.farChain;
        for (int j = 0; j < links; ++j) {
            const size_t p = q + kFarStage * size_t(links - j + 1);
            const size_t slot = p & (kFarRing - 1);
            int32_t* ring = farRing_[slot];
            int32_t c;
            if (j == 0) {
                while (anchor_ < sh_.items() && size_t(sh_.farPos[anchor_]) < p)
                    ++anchor_;
                if (anchor_ >= sh_.items()) {
                    ringAhead_[slot] = kNoAnchor;
                    continue;
                }
                ringAhead_[slot] = size_t(sh_.farPos[anchor_]) - p;
                c = sh_.farPrev[anchor_];
            } else {
                if (ringAhead_[slot] == kNoAnchor)
                    continue;
                const int32_t before = ring[j - 1];
                c = before >= 0 ? sh_.farPrev[size_t(before)] : -1;
                if (before >= 0 && size_t(sh_.farPos[size_t(before)]) >= ringAhead_[slot])
                    prefetch(data_ + (size_t(sh_.farPos[size_t(before)]) - ringAhead_[slot]));
            }
            ring[j] = c;
            if (c >= 0) {
                prefetch(&sh_.farPrev[size_t(c)]);
                prefetch(&sh_.farPos[size_t(c)]);
            }
        }
    }

    // The far candidates of pos, as items (a copy from each starts `ahead` bytes before the
    // item's position), nearest first, -1 after the last; ahead is kNoAnchor when pos has no
    // anchor. From the ring where every link was staged (not for the first positions of the
    // input), else read now.
    const int32_t* farCandidates(size_t pos, int32_t* read, size_t& ahead) const
    {
        const int links = sh_.options.farChain;
        if (pos >= kFarStage * size_t(links + 1)) {
            // Every position linked: the ring was not staged past the last 8-byte prefix,
            // where a far copy does not fit anyway.
            ahead = kEveryPosition ? 0 : ringAhead_[pos & (kFarRing - 1)];
            return farRing_[pos & (kFarRing - 1)];
        }
        const size_t anchor = sh_.anchorOf(pos);
        if (anchor >= sh_.items()) {
            ahead = kNoAnchor;
            return read;
        }
        ahead = itemPosition(int32_t(anchor)) - pos;
        int32_t c = sh_.farPrev[anchor];
        for (int j = 0; j < links; ++j) {
            read[j] = c;
            c = c >= 0 ? sh_.farPrev[size_t(c)] : -1;
        }
        return read;
    }

    // Weighs the copy from `from` for pos; false when the search can stop (a nice or full copy).
    bool consider(size_t pos, size_t from, size_t limit, size_t& best, Match* out, int& count) const
    {
        const size_t distance = pos - from;
        if (distance < size_t(kMinCopyDistance))
            return true;
        const size_t most = std::min(distance, limit);   // a copy never overlaps its output
        if (most <= best || data_[from + best] != data_[pos + best])
            return true;
        const size_t length = matchLength(data_ + from, data_ + pos, most);
        if (length <= best)
            return true;
        best = length;
        out[count++] = {uint32_t(length), uint32_t(distance)};
        return length < limit && length < nice_ && count < kMaxCandidates;
    }

    // The copies for pos of at most limit bytes, longer one after another, each the nearest
    // found of its length; their number.
    int findMatches(size_t pos, size_t limit, Match* out)
    {
        if (limit < size_t(kMinCopyLength))
            return 0;
        insertUpTo(pos);
        int count = 0;
        size_t best = size_t(kMinCopyLength) - 1;
        const int32_t* row = nearRow(pos);
        int i = 0;
        for (; i < sh_.options.nearChain; ++i) {
            if (row[i] < 0 || pos - size_t(row[i]) >= kNearWindow)
                break;
            if (!consider(pos, size_t(row[i]), limit, best, out, count))
                return count;
            if (best >= sh_.options.goodLength) {
                ++i;
                break;
            }
        }
        // The near search covered every distance below the first candidate it left.
        const size_t searched =
            row[i] >= 0 && pos - size_t(row[i]) < kNearWindow ? pos - size_t(row[i]) : kNearWindow;
        // A copy as long as its distance is cut short by the rule that copies never overlap: the
        // bytes repeat with that period, so twice the distance back allows one twice as long.
        while (count > 0 && out[count - 1].length == out[count - 1].distance &&
               size_t(out[count - 1].distance) * 2 <= pos) {
            const int before = count;
            if (!consider(pos, pos - size_t(out[count - 1].distance) * 2, limit, best, out, count))
                return count;
            if (count == before)
                break;
        }
        if (best >= kFarSkip)
            return count;
        // A far copy reaches the 8 hashed bytes of the anchor.
        int32_t read[kMaxFarChain];
        size_t ahead;
        const int32_t* far = farCandidates(pos, read, ahead);
        if (ahead == kNoAnchor || limit < ahead + kFarPrefix)
            return count;
        for (int j = 0; j < sh_.options.farChain && far[j] >= 0; ++j) {
            const size_t at = itemPosition(far[j]);
            if (at < ahead)
                break;
            const size_t from = at - ahead;
            if (pos - from >= searched && !consider(pos, from, limit, best, out, count))
                return count;
        }
        return count;
    }

    // Equal bytes from pos on, at most up to end.
    size_t runAt(size_t pos, size_t end)
    {
        if (pos >= runEnd_) {
            runEnd_ = pos + 1;
            while (runEnd_ < end && data_[runEnd_] == data_[pos])
                ++runEnd_;
        }
        return runEnd_ - pos;
    }

    void relax(size_t target, int64_t cost, size_t source, uint32_t distance)
    {
        if (cost < costM_[target]) {
            costM_[target] = cost;
            from_[target] = uint32_t(source);
            distance_[target] = distance;
            prevL_[target] = bestL_[source];
        }
    }

    // How many of the `skipped` positions before window position k (window start s) the copy m
    // also matches from, so that it can start there.
    size_t backwards(size_t s, size_t k, size_t skipped, const Match& m) const
    {
        size_t b = 0;
        while (b < std::min(skipped, k) && m.length + b < m.distance && s + k >= m.distance + b + 1 &&
               data_[s + k - b - 1] == data_[s + k - b - 1 - m.distance])
            ++b;
        return b;
    }

    // The cheapest literal run ending at window position k: the one ending at k - 1 grown by a
    // byte, or a new one after the copy or run that reaches k - 1. Keeping one literal run per
    // position (not the cheapest of every length class) may miss a run that starts later and
    // costs a few bits less where a longer one needs a wider count: the parse takes 0.03 %
    // more bytes on the bench payload, in a third less time.
    void literalArrival(size_t k)
    {
        int64_t best = kInfinity;
        uint32_t length = 0;
        if (costL_[k - 1] < kInfinity) {
            length = litLength_[k - 1] + 1;
            best = costL_[k - 1] + costs_.literalGrowth[length];
        }
        if (costM_[k - 1] < kInfinity && costM_[k - 1] + costs_.literalStart < best) {
            best = costM_[k - 1] + costs_.literalStart;
            length = 1;
        }
        costL_[k] = best;
        litLength_[k] = length;
    }

    // Runs the dynamic program over s..windowEnd and appends the cheapest tokens; a copy or run
    // of niceLength or more ends the window early and is taken whole (up to end). The position
    // where parsing goes on.
    size_t parseWindow(size_t s, size_t windowEnd, size_t end, std::vector<CompressedToken>& out)
    {
        const size_t n = windowEnd - s;
        // Costs are set to infinity only as far as a token from k can reach (a token taken into
        // the program is shorter than niceLength): a window that a long copy ends early costs
        // no more than the positions it covered.
        size_t ready = 0;
        const auto prepareUpTo = [&](size_t last) {
            for (; ready <= last; ++ready)
                costM_[ready] = costL_[ready] = kInfinity;
        };
        prepareUpTo(0);
        costM_[0] = 0;
        Match matches[kMaxCandidates];
        for (size_t k = 0;; ++k) {
            prepareUpTo(std::min(n, k + nice_));
            if (k > 0)
                literalArrival(k);
            bestL_[k] = costL_[k] < costM_[k];
            if (k == n)
                break;
            const int64_t here = std::min(costM_[k], costL_[k]);
            const size_t pos = s + k;
            const size_t run = runAt(pos, end);
            const bool search = pos >= nextSearch_;
            const int count = search ? findMatches(pos, end - pos, matches) : 0;
            // Where nothing matches (compressed files, say), look less and less often; a copy
            // found after skipping may start at a skipped position.
            size_t back = 0;
            if (search) {
                if (count > 0)
                    back = backwards(s, k, pos - lastSearch_ - 1, matches[count - 1]);
                misses_ = count > 0 ? 0 : misses_ + 1;
                nextSearch_ = pos + 1 + std::min<size_t>(misses_ >> kSkipShift, kMaxSkip);
                lastSearch_ = pos;
            }
            const size_t longest = count > 0 ? matches[count - 1].length : 0;
            if (run >= nice_ || longest >= nice_) {
                if (run >= longest) {
                    backtrack(s, k, out);
                    appendToken(out, CompressedToken::run(data_[pos], uint32_t(run)));
                } else {
                    backtrack(s, k - back, out);
                    appendToken(out, CompressedToken::copy(uint32_t(longest + back), matches[count - 1].distance));
                }
                return pos + std::max(run, longest);
            }
            for (size_t b = 1; b <= back && longest + b < nice_ && longest <= n - k; ++b)
                relax(k + longest, std::min(costM_[k - b], costL_[k - b]) + costs_.distance(matches[count - 1].distance) +
                                       costs_.copyLength[longest + b], k - b, matches[count - 1].distance);
            const size_t room = n - k;
            for (size_t m = kMinRunCount; m <= std::min(run, room); ++m)
                relax(k + m, here + costs_.run[m], k, 0);
            size_t shorter = size_t(kMinCopyLength) - 1;
            for (int i = 0; i < count && shorter < room; ++i) {
                const int64_t base = here + costs_.distance(matches[i].distance);
                const size_t top = std::min<size_t>(matches[i].length, room);
                for (size_t m = shorter + 1; m <= top; ++m)
                    relax(k + m, base + costs_.copyLength[m], k, matches[i].distance);
                shorter = top;
            }
        }
        backtrack(s, n, out);
        return windowEnd;
    }

    // Appends the cheapest tokens from the window's start s to window position k.
    void backtrack(size_t s, size_t k, std::vector<CompressedToken>& out)
    {
        path_.clear();
        bool literal = bestL_[k];
        while (k > 0) {
            if (literal) {
                path_.push_back(CompressedToken::literals(litLength_[k]));
                k -= litLength_[k];
                literal = false;
                continue;
            }
            const size_t source = from_[k];
            const uint32_t length = uint32_t(k - source);
            path_.push_back(distance_[k] == 0 ? CompressedToken::run(data_[s + source], length)
                                              : CompressedToken::copy(length, distance_[k]));
            literal = prevL_[k];
            k = source;
        }
        for (auto t = path_.rbegin(); t != path_.rend(); ++t)
            appendToken(out, *t);
    }

    Shared& sh_;
    const uint8_t* data_;
    size_t size_;
    const Costs& costs_;
    size_t nice_;
    int32_t farRing_[kFarRing][kMaxFarChain] = {};   // staged far candidates by position
    size_t ringAhead_[kFarRing] = {};   // spacing > 1: their anchor's distance ahead, or kNoAnchor
    size_t anchor_ = 0;                 // spacing > 1: the anchor of the position staged last
    std::vector<int32_t> nearRows_;   // kRowEntries positions per 4-byte hash, newest first, -1 free
    size_t inserted_ = 0;
    size_t runEnd_ = 0;
    size_t nextSearch_ = 0;   // the next position where copies are searched for
    size_t misses_ = 0;       // searches in a row that found no copy
    size_t lastSearch_ = 0;   // the last position searched
    // Per window position: the cheapest arrival by a copy or run (M) and by a literal run (L).
    std::vector<int64_t> costM_, costL_;
    std::vector<uint32_t> from_;       // M: where the copy or run starts
    std::vector<uint32_t> distance_;   // M: the copy's distance, 0 for a run
    std::vector<uint32_t> litLength_;  // L: the literal run's length
    std::vector<bool> bestL_;          // the cheaper arrival is L
    std::vector<bool> prevL_;          // M: the copy or run follows an L arrival
    std::vector<CompressedToken> path_;
};

// Runs workers over the segments; the parts in order.
std::vector<std::vector<CompressedToken>> parseSegments(Shared& shared, const OptimalCompressor::Progress& progress)
{
    const size_t segment = shared.options.segmentSize;
    const size_t segments = (shared.size + segment - 1) / segment;
    const unsigned threads = unsigned(std::min<size_t>(shared.threads, segments));

    std::vector<std::vector<CompressedToken>> parts(segments);
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = threads;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            const auto parseAll = [&](auto& parser) {
                for (size_t i = next++; i < segments; i = next++)
                    parser.parse(i * segment, std::min(shared.size, (i + 1) * segment), parts[i]);
            };
            if (shared.spacing == 1) {
                SegmentParser<true> parser(shared);
                parseAll(parser);
            } else {
                SegmentParser<false> parser(shared);
                parseAll(parser);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure)
                failure = std::current_exception();
            next = segments;
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(250));
            if (progress && running > 0) {
                lock.unlock();
                progress(shared.done.load(), shared.size);
                lock.lock();
            }
        }
    }
    for (std::thread& w : workers)
        w.join();
    if (failure)
        std::rethrow_exception(failure);
    return parts;
}

} // namespace

OptimalCompressor::OptimalCompressor(Options options) : options_(options)
{
    if (options_.nearChain < 1 || options_.nearChain >= kRowEntries || options_.farChain < 1 ||
        options_.farChain > kMaxFarChain || options_.farSpacing > 64 ||
        options_.niceLength < 8 || options_.segmentSize == 0 || options_.goodLength < size_t(kMinCopyLength))
        throw std::invalid_argument("OptimalCompressor: near chain outside 1..7, far chain outside 1..8, far spacing "
                                    "above 64, nice length below 8, good length below 4 or segment size 0");
}

uint32_t OptimalCompressor::automaticFarSpacing(size_t size)
{
    const size_t every = size_t(256) << 20;   // 4 bytes per position
    const size_t per = size_t(128) << 20;     // 8 bytes per item
    return size <= every ? 1 : uint32_t((size + per - 1) / per);
}

std::vector<CompressedToken> OptimalCompressor::parse(const uint8_t* data, size_t size, const Progress& progress) const
{
    if (size > 0x7FFFFFFFu)
        throw std::length_error("OptimalCompressor: input of 2 GiB or more");
    std::vector<CompressedToken> tokens;
    if (size > 0) {
        Shared shared(options_, data, size);
        std::vector<std::vector<CompressedToken>> parts = parseSegments(shared, progress);
        // The far chain is not held while the parts are joined.
        std::vector<int32_t>().swap(shared.farPrev);
        std::vector<int32_t>().swap(shared.farPos);
        size_t count = 0;
        for (const auto& p : parts)
            count += p.size();
        tokens.reserve(count);
        for (auto& p : parts) {
            for (const CompressedToken& t : p)
                appendToken(tokens, t);
            std::vector<CompressedToken>().swap(p);
        }
    }
    if (progress)
        progress(size, size);
    return tokens;
}
