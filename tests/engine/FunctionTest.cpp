// The engine's callable: what it holds is copied, moved and ended exactly once whichever way it is
// stored (plain bytes in place, an owning capture in place, a capture too large for the place),
// arguments reach the target as declared, and an empty one says so.
#include "engine/Function.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Function;

// Each maker returns a counting lambda (each call returns one more than the last) that holds a
// share of token, so that how many targets are alive can be read from token.use_count().
struct PlainBytes {
    static constexpr const char* kName = "plain bytes in place";
    static auto Make(const std::shared_ptr<int>&) {
        return [n = 0]() mutable { return ++n; };
    }
    static constexpr bool kOwns = false;
};
struct OwningInPlace {
    static constexpr const char* kName = "owning capture in place";
    static auto Make(const std::shared_ptr<int>& token) {
        return [token, n = 0]() mutable { return ++n + 0 * *token; };
    }
    static constexpr bool kOwns = true;
};
struct OnTheHeap {
    static constexpr const char* kName = "capture on the heap";
    static auto Make(const std::shared_ptr<int>& token) {
        return [token, pad = std::array<double, 8>{}, n = 0]() mutable { return ++n + static_cast<int>(pad[7]); };
    }
    static constexpr bool kOwns = true;
};

template <class Maker>
void CheckCopiesMovesAndEnds() {
    SCOPED_TRACE(Maker::kName);
    auto token = std::make_shared<int>(0);
    auto alive = [&] { return Maker::kOwns ? token.use_count() - 1 : 0; };
    const long one = Maker::kOwns ? 1 : 0;
    {
        Function<int()> f = Maker::Make(token);
        EXPECT_EQ(alive(), one);
        EXPECT_EQ(f(), 1);

        // A copy carries the state it was made with and goes on on its own.
        Function<int()> g = f;
        EXPECT_EQ(alive(), 2 * one);
        EXPECT_EQ(g(), 2);
        EXPECT_EQ(g(), 3);
        EXPECT_EQ(f(), 2);

        // A move takes the target itself and leaves the source empty.
        Function<int()> h = std::move(f);
        EXPECT_FALSE(f);
        EXPECT_EQ(alive(), 2 * one);
        EXPECT_EQ(h(), 3);

        // Assigning over a held target ends it; assigning to itself keeps it.
        g = h;
        EXPECT_EQ(alive(), 2 * one);
        EXPECT_EQ(g(), 4);
        g = *&g;
        EXPECT_EQ(g(), 5);
        g = std::move(*&g);
        EXPECT_EQ(g(), 6);
        h = nullptr;
        EXPECT_FALSE(h);
        EXPECT_EQ(alive(), one);

        // Moved into an empty one and back out through an exchange with a function pointer.
        f = std::move(g);
        Function<int()> p = +[] { return -1; };
        std::swap(f, p);
        EXPECT_EQ(f(), -1);
        EXPECT_EQ(p(), 7);
        EXPECT_EQ(alive(), one);

        // Assigning a new target ends the old one.
        p = [] { return 0; };
        EXPECT_EQ(alive(), 0);
        p = Maker::Make(token);
        EXPECT_EQ(p(), 1);
    }
    EXPECT_EQ(alive(), 0);
}

TEST(Function, EachStorageCopiesMovesAndEndsItsTargetOnce) {
    CheckCopiesMovesAndEnds<PlainBytes>();
    CheckCopiesMovesAndEnds<OwningInPlace>();
    CheckCopiesMovesAndEnds<OnTheHeap>();
}

TEST(Function, ArgumentsReachTheTargetAsDeclared) {
    // Out-parameters by reference, as a sound source fills its samples.
    Function<bool(const std::string&, std::vector<float>&, int&)> source = [](const std::string& clip,
                                                                              std::vector<float>& samples, int& rate) {
        samples.assign(clip.size(), 0.5f);
        rate = 22050;
        return !clip.empty();
    };
    std::vector<float> samples;
    int rate = 0;
    EXPECT_TRUE(source("tap", samples, rate));
    EXPECT_EQ(samples.size(), 3u);
    EXPECT_EQ(rate, 22050);

    // A move-only argument by value, and a result that owns memory.
    Function<std::string(std::unique_ptr<std::string>, int)> take = [](std::unique_ptr<std::string> s, int n) {
        return std::string(static_cast<size_t>(n), (*s)[0]);
    };
    EXPECT_EQ(take(std::make_unique<std::string>("x"), 3), "xxx");

    // A result converted to the declared type.
    Function<double(int)> half = [](int v) { return v / 2.0f; };
    EXPECT_DOUBLE_EQ(half(3), 1.5);
}

TEST(Function, EmptyOnesSayNoAndCallingOneAborts) {
    int (*none)() = nullptr;
    for (const Function<int()>& f : {Function<int()>(), Function<int()>(nullptr), Function<int()>(none)}) {
        EXPECT_FALSE(f);
        EXPECT_TRUE(f == nullptr);
    }
    Function<int()> held = [] { return 1; };
    EXPECT_TRUE(held);
    EXPECT_TRUE(held != nullptr);
    EXPECT_DEATH(Function<int()>()(), "");
}

}  // namespace
