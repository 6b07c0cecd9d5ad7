// The caller's random source, as the rules draw from it: they own none, and make their draws in
// the order the game has always made them.
#pragma once

namespace game::rules {

class Draws {
public:
    virtual ~Draws() = default;
    // Uniform in [0, 1], both ends included.
    virtual float Value() = 0;
    // Uniform integer in 0..99.
    virtual int Draw100() = 0;
};

}  // namespace game::rules
