// The shapes of the jump and punch tweens, as pure functions of eased progress, so that
// they can be checked on their own.
#pragma once

namespace engine {

// Height factor (0..1) of a jump at progress p (0..1) with `jumps` hops: each hop is a
// parabola that leaves the ground, peaks at 1 halfway and lands again; 0 at p = 0 and p = 1.
[[nodiscard]] float JumpArc(float p, int jumps);

// How many swings a punch makes: `vibrato` swings a second, at least two so that every
// punch goes out, swings back past its start and settles.
[[nodiscard]] int PunchSwings(float vibrato, float duration);

// Offset factor of a punch at progress p (0..1): 0 at the start, 1 (the full punch) at the
// first swing, then swings of falling size alternating sides, the far side scaled by
// `elasticity` (0: never past the start, 1: as far as the near side), and exactly 0 at the end.
[[nodiscard]] float PunchOffset(float p, int swings, float elasticity);

}  // namespace engine
