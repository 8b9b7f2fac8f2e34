# ThreadSanitizer over the threads test.  The build is C++20 throughout: in
# C++20 mode libstdc++ compiles std::string's members from its headers rather
# than taking them precompiled from libstdc++.so, so the string code that the
# library and the test run is instrumented too.  Any report fails the run.
set -euo pipefail
cd "$VANTREL_CPP_ROOT"
dir="${VANTREL_CPP_BUILD_ROOT:-build}/tsan"
flags="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_STANDARD=20 \
  -DVANTREL_CPP_LTO=OFF -DVANTREL_CPP_EXAMPLES=OFF -DVANTREL_CPP_BINDINGS_TEST=OFF -DVANTREL_CPP_HARDEN=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$dir" -j "$VANTREL_CPP_JOBS" --target test_threads
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  VANTREL_CPP_THREAD_ITERATIONS=500 "$dir/tests/test_threads"
