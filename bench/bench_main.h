#pragma once

#include <map>
#include <string>

// Median seconds per iteration of each benchmark, by registered name. With a
// single repetition the one measurement stands in for the median.
using BenchTimes = std::map<std::string, double>;

// Runs the registered benchmarks with the console reporter, fifteen short
// repetitions by default, randomly interleaved (the machine is shared and
// noisy; flags on the command line win),
// then hands the medians to `summary`, if given, to print what they mean.
int RunBenchmarks(int argc, char** argv, void (*summary)(const BenchTimes& times) = nullptr);

// Prints one line naming the CPU, so every table says where it was measured.
void PrintCpu();
