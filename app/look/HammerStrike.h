// The hammer booster's strike. The game smashes the shoe at once and plays its smash effect on
// the cell; here a toy mallet is drawn there for that moment: it comes down hard onto the cell,
// bounces once and shrinks away, so the player sees what hit the shoe.
#pragma once

#include <vector>

#include "engine/backend/gl/Look.h"

namespace app::look {

// A toy mallet lying as it strikes: its round head's face on the ground at the origin, the
// handle reaching along +x.
engine::gl::MeshData Hammer();

class HammerStrike {
public:
    static constexpr float kSeconds = 0.5f;
    static constexpr float kImpact = 0.08f;  // seconds from appearing to hitting

    // Finds the smash effects playing.
    void BeginFrame(const engine::Engine& engine);
    // Adds a mallet where each of them is.
    void Draw(engine::gl::WorldPass& pass);

    // The mallet's placement `t` seconds into a strike at `at` (the point of impact); its swing
    // in degrees (0 lies flat on the cell, negative is raised).
    static engine::Mat4 Placement(engine::Vec3 at, float t);
    static float Swing(float t);

private:
    struct Strike {
        engine::Vec3 at;
        float t;
    };
    std::vector<Strike> strikes_;
    engine::Material material_{"hammer", engine::Color{1, 1, 1, 1}, {}, {}, {}};
};

}  // namespace app::look
