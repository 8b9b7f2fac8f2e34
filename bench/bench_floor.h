// The empty exported call of the floor library (bench_floor.cpp).
#ifndef VANTREL_CPP_BENCH_FLOOR_H
#define VANTREL_CPP_BENCH_FLOOR_H

#define VANTREL_CPP_BENCH_FLOOR_API __attribute__((visibility("default")))

extern "C" VANTREL_CPP_BENCH_FLOOR_API int vantrel_cpp_bench_empty_call();

#endif // VANTREL_CPP_BENCH_FLOOR_H
