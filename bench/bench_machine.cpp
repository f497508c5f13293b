// The machine a bench's figures were taken on, for the scripts' summaries: cores,
// CPU model, the load average and the cost of a fresh page (see bench_memory.h).
#include "bench_memory.h"

#include <cstring>

int main(int argc, char *argv[])
{
    BenchMemory::printMachine(argc > 1 ? (std::strcmp(argv[1], "--after") == 0 ? " (after)" : " (before)") : "");
    return 0;
}
