// A small seeded generator whose sequence is fixed by its seed on every
// platform (the standard distributions are not), so that a seed and a case
// number name one generated case for good.
#ifndef KORVANE_TESTS_REFERENCE_RNG_H
#define KORVANE_TESTS_REFERENCE_RNG_H

#include <cstdint>
#include <vector>

namespace ref {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    uint64_t next()
    {
        // splitmix64
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A number from lo to hi, both included.
    unsigned range(unsigned lo, unsigned hi) { return lo + static_cast<unsigned>(next() % (hi - lo + 1)); }
    // True with the given chance in percent.
    bool chance(unsigned percent) { return next() % 100 < percent; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[next() % items.size()]; }

private:
    uint64_t state_;
};

// The seed of case number `index` of a run with seed `seed`.
inline uint64_t caseSeed(uint64_t seed, uint64_t index)
{
    Rng mix(seed * 0x100000001b3ULL ^ (index + 0x51ed27ULL));
    mix.next();
    return mix.next();
}

}  // namespace ref

#endif
