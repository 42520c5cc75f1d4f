// LevelIndex.h -- the level index of a level id: which of the hundred layouts a level plays.
#pragma once

namespace Game {

/// (levelId − 1) mod 100, always in 0..99: level ids 1..100 give 0..99 and 101 starts over at 0.
/// Ids below 1 (never stored by the game, but a hand-edited save may hold one) wrap the same way.
constexpr int LevelIndexFromLevelId(int levelId) {
    const long long shifted = static_cast<long long>(levelId) - 1;
    return static_cast<int>(((shifted % 100) + 100) % 100);
}

}  // namespace Game
