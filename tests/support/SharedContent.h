#pragma once
// The game's content (sprite atlas and sound clips), made once per process and shared by every
// test and benchmark that starts a game. No test framework here: the benchmarks link it too.
#include "scene/GameContent.h"

const GameContent& SharedGameContent();
