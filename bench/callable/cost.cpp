// What one lambda type costs the page when it is kept in a callable: N lambda types (two per
// round, a click with a pointer captured and a mapping with two), each stored, copied and called,
// built with std::function (-DUSE_STD) or with engine::Function, at the web build's flags.
// cost.sh builds it with N = 0 and N = 40 both ways and prints the difference per type.
#include <functional>

#include "engine/Function.h"

#ifdef USE_STD
template <class S>
using Fn = std::function<S>;
#else
template <class S>
using Fn = engine::Function<S>;
#endif

struct Holder {
    Fn<void()> onClick;
    Fn<int(int)> map;
};
extern "C" void sink(int);
__attribute__((noinline)) void Keep(Holder& h) {
    Holder copy = h;
    copy.onClick();
    sink(copy.map(3));
}

#define ROUND(i)                                                         \
    {                                                                    \
        Holder h;                                                        \
        int* p = &v;                                                     \
        h.onClick = [p] { sink(*p + i); };                               \
        h.map = [p, &h](int x) { return x * i + *p + (h.map ? 1 : 0); }; \
        Keep(h);                                                         \
    }
#define ROUNDS10(i) \
    ROUND(i##0)     \
    ROUND(i##1) ROUND(i##2) ROUND(i##3) ROUND(i##4) ROUND(i##5) ROUND(i##6) ROUND(i##7) ROUND(i##8) ROUND(i##9)

int main() {
    int v = 1;
    // One of each, so that what every type shares is in both builds.
    ROUND(0)
#if N >= 20
    ROUNDS10(1)
    ROUNDS10(2)
#endif
    return 0;
}
