#pragma once
// The C runtime's bridge from streams to the platform's handles, for the engine's native build.
#include <cstdint>
#include <cstdio>

int _fileno(FILE* stream);
// The handle of the platform layer that stands for the descriptor; it does not own it.
intptr_t _get_osfhandle(int fd);
