#include "builder/OptimalCompressor.h"

#include "archive/format/ArchiveFormat.h"
#include "builder/BlockWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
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
// Far candidates examined per position at most. Each worker keeps its own far table: for each
// hash of 8 bytes, the newest farChain positions (over all the input before the one parsed).
// A position's candidates are read from its bucket when it is inserted, kFarLead positions
// ahead of the near finder, and kept in a ring until its search; its bucket is fetched
// kRowPrefetch positions before that, the candidates' first bytes at the reading.
constexpr int kMaxFarChain = 8;
constexpr size_t kFarLead = 8;
constexpr size_t kFarRing = 32;   // > kFarLead, a power of two
constexpr int kFarMinHashBits = 12;
constexpr int kFarMaxHashBits = 22;
constexpr size_t kFarPrefix = 8;                   // bytes hashed for the far table
// The workers' far tables together stay within this (a worker has at least one).
constexpr size_t kFarTablesBudget = size_t(256) << 20;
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

// What every worker reads: the input, the costs, the far table's size; and the progress count.
struct Shared {
    const OptimalCompressor::Options& options;
    const uint8_t* data;
    size_t size;
    Costs costs;
    size_t items;       // positions with 8 bytes to hash for the far table
    int farBits;        // the far table has 2^farBits buckets
    unsigned threads;   // worker threads
    std::atomic<size_t> done{0};

    Shared(const OptimalCompressor::Options& o, const uint8_t* d, size_t n)
        : options(o), data(d), size(n), costs(o.niceLength),
          items(n >= kFarPrefix ? n - kFarPrefix + 1 : 0), farBits(farHashBits(items)),
          threads(workerThreads(o, n))
    {
    }

    static int farHashBits(size_t items)
    {
        int bits = kFarMinHashBits;
        while (bits < kFarMaxHashBits && (size_t(1) << bits) < items)
            ++bits;
        return bits;
    }
    static size_t farTableBytes(const OptimalCompressor::Options& o, size_t n)
    {
        return (size_t(1) << farHashBits(n >= kFarPrefix ? n - kFarPrefix + 1 : 0)) * size_t(o.farChain) *
               sizeof(int32_t);
    }
    // One per processor (or as many as the options say), as far as the far tables' budget
    // and the segments go.
    static unsigned workerThreads(const OptimalCompressor::Options& o, size_t n)
    {
        const unsigned wanted = std::max(1u, o.threads ? o.threads : std::thread::hardware_concurrency());
        const size_t segments = std::max<size_t>(1, (n + o.segmentSize - 1) / o.segmentSize);
        return unsigned(std::min<size_t>(std::clamp<size_t>(kFarTablesBudget / farTableBytes(o, n), 1, wanted), segments));
    }

    size_t farTableBytes() const { return farTableBytes(options, size); }

    uint32_t farHash(size_t i) const
    {
        return uint32_t((load64(data + i) * 0x9E3779B97F4A7C15ull) >> (64 - farBits));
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

// Parses segments of the input: one per worker thread, reused from segment to segment. Its far
// table goes on from segment to segment: a later segment's start is caught up to by inserting
// the positions between.
class SegmentParser {
public:
    explicit SegmentParser(Shared& shared)
        : sh_(shared), data_(shared.data), size_(shared.size), costs_(shared.costs),
          nice_(shared.options.niceLength), links_(size_t(shared.options.farChain)),
          nearRows_(size_t(kRowEntries) << kNearHashBits), farTable_(shared.farTableBytes() / sizeof(int32_t), -1),
          costM_(kWindow + 1), costL_(kWindow + 1), from_(kWindow + 1), distance_(kWindow + 1),
          litLength_(kWindow + 1), bestL_(kWindow + 1), prevL_(kWindow + 1)
    {
    }

    // Appends the tokens for the input bytes begin..end - 1 to out. Segments are parsed in
    // increasing order.
    void parse(size_t begin, size_t end, std::vector<CompressedToken>& out)
    {
        std::fill(nearRows_.begin(), nearRows_.end(), -1);
        inserted_ = begin > kNearWindow ? begin - kNearWindow : 0;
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
    uint32_t nearHash(size_t pos) const { return (loadU32(data_ + pos) * 2654435761u) >> (32 - kNearHashBits); }
    int32_t* nearRow(size_t pos) { return &nearRows_[size_t(nearHash(pos)) * kRowEntries]; }
    int32_t* farBucket(size_t pos) { return &farTable_[size_t(sh_.farHash(pos)) * links_]; }

    // Adds every position before end to its row, newest first (a position needs 4 bytes to
    // hash); the row of a position kRowPrefetch ahead is fetched into the cache meanwhile.
    // The far table is taken kFarLead positions further.
    void insertUpTo(size_t end)
    {
        insertFarUpTo(std::min(end + kFarLead, sh_.items));
        for (; inserted_ < end && inserted_ + 4 <= size_; ++inserted_) {
            if (inserted_ + kRowPrefetch + 4 <= size_) {
                prefetch(nearRow(inserted_ + kRowPrefetch));
                const int32_t* soon = nearRow(inserted_ + kDataPrefetch);
                prefetch(data_ + std::max(soon[0], 0));
                prefetch(data_ + std::max(soon[1], 0));
            }
            int32_t* row = nearRow(inserted_);
            int32_t older[kRowEntries - 1];   // a fixed-size copy the compiler does inline
            memcpy(older, row, sizeof older);
            memcpy(row + 1, older, sizeof older);
            row[0] = int32_t(inserted_);
        }
        inserted_ = std::max(inserted_, end);
    }

    // Adds every position before end to its far bucket, newest first. The last kFarRing
    // positions' candidates (their bucket before they joined it) are kept in the ring.
    void insertFarUpTo(size_t end)
    {
        const size_t keepFrom = end > kFarRing ? end - kFarRing : 0;
        for (; farInserted_ < end; ++farInserted_) {
            const size_t p = farInserted_;
            if (p + kRowPrefetch < sh_.items)
                prefetch(farBucket(p + kRowPrefetch));
            int32_t* bucket = farBucket(p);
            if (p >= keepFrom) {
                int32_t* ring = farRing_[p & (kFarRing - 1)];
                memcpy(ring, bucket, links_ * sizeof(int32_t));
                for (size_t j = 0; j < links_ && bucket[j] >= 0; ++j)
                    prefetch(data_ + bucket[j]);
            }
            memmove(bucket + 1, bucket, (links_ - 1) * sizeof(int32_t));
            bucket[0] = int32_t(p);
        }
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
        // A far copy reaches at least the 8 hashed bytes; its candidates were kept in the ring.
        if (limit < kFarPrefix)
            return count;
        const int32_t* far = farRing_[pos & (kFarRing - 1)];
        for (size_t j = 0; j < links_ && far[j] >= 0; ++j) {
            const size_t from = size_t(far[j]);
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
    size_t links_;                    // far candidates per position
    std::vector<int32_t> nearRows_;   // kRowEntries positions per 4-byte hash, newest first, -1 free
    std::vector<int32_t> farTable_;   // links_ positions per 8-byte hash, newest first, -1 free
    int32_t farRing_[kFarRing][kMaxFarChain] = {};   // the far candidates of recent positions
    size_t inserted_ = 0;
    size_t farInserted_ = 0;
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

// Runs workers over the segments; each worker hands each segment's tokens to take (with the
// segment's index and first byte), on its own thread, and reuses the list afterwards.
using TakeTokens = std::function<void(size_t index, size_t begin, std::vector<CompressedToken>& tokens)>;

void parseSegments(Shared& shared, const OptimalCompressor::Progress& progress, const TakeTokens& take)
{
    const size_t segment = shared.options.segmentSize;
    const size_t segments = (shared.size + segment - 1) / segment;
    const unsigned threads = shared.threads;

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = threads;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            SegmentParser parser(shared);
            std::vector<CompressedToken> tokens;
            for (size_t i = next++; i < segments; i = next++) {
                tokens.clear();
                parser.parse(i * segment, std::min(shared.size, (i + 1) * segment), tokens);
                take(i, i * segment, tokens);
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
}

} // namespace

OptimalCompressor::OptimalCompressor(Options options) : options_(options)
{
    if (options_.nearChain < 1 || options_.nearChain >= kRowEntries || options_.farChain < 1 ||
        options_.farChain > kMaxFarChain || options_.niceLength < 8 || options_.segmentSize == 0 ||
        options_.goodLength < size_t(kMinCopyLength))
        throw std::invalid_argument("OptimalCompressor: near chain outside 1..7, far chain outside 1..8, nice length "
                                    "below 8, good length below 4 or segment size 0");
}

std::vector<CompressedToken> OptimalCompressor::parse(const uint8_t* data, size_t size, const Progress& progress) const
{
    if (size > 0x7FFFFFFFu)
        throw std::length_error("OptimalCompressor: input of 2 GiB or more");
    std::vector<CompressedToken> tokens;
    if (size > 0) {
        Shared shared(options_, data, size);
        std::vector<std::vector<CompressedToken>> parts((size + options_.segmentSize - 1) / options_.segmentSize);
        parseSegments(shared, progress,
                      [&](size_t i, size_t, std::vector<CompressedToken>& part) { parts[i] = part; });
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

size_t OptimalCompressor::workingMemory(size_t size) const
{
    // Per worker: its far table, near rows, window arrays, and a segment's tokens (12 bytes
    // for every 4 input bytes at most).
    const size_t perWorker = Shared::farTableBytes(options_, size) + (size_t(kRowEntries) << kNearHashBits) * 4 +
                             (kWindow + 1) * 32 + std::min(size, options_.segmentSize) * 3;
    return perWorker * Shared::workerThreads(options_, size);
}

size_t OptimalCompressor::segments(size_t size) const
{
    return (size + options_.segmentSize - 1) / options_.segmentSize;
}

void OptimalCompressor::compress(const uint8_t* data, size_t size, BlockPieces& pieces, const Progress& progress) const
{
    if (size > 0x7FFFFFFFu)
        throw std::length_error("OptimalCompressor: input of 2 GiB or more");
    if (size > 0) {
        Shared shared(options_, data, size);
        parseSegments(shared, progress, [&](size_t i, size_t begin, std::vector<CompressedToken>& tokens) {
            pieces.put(i, writeBlockPiece(data, size, begin, tokens));
        });
    }
    if (progress)
        progress(size, size);
}

std::vector<uint8_t> OptimalCompressor::compress(const uint8_t* data, size_t size, const Progress& progress) const
{
    BlockPieces pieces(segments(size), SIZE_MAX);
    compress(data, size, pieces, progress);
    return pieces.join(size);
}
