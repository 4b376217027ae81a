# The fuzz target of the front end (tests/fuzz/frontend_fuzz.cpp).
# With KORVANE_FUZZ (clang with libFuzzer; `make fuzz` configures it in
# build-fuzz) the program's code is instrumented for the fuzzer and the
# target korvane_fuzz is built. Every other build compiles the same harness
# with a plain main and replays the seeds through it, as a test.
option(KORVANE_FUZZ "Build the libFuzzer target of the front end (clang only)" OFF)

if(KORVANE_FUZZ)
  set(FUZZ_INSTRUMENT -fsanitize=fuzzer-no-link)
  target_compile_options(korvane_core PRIVATE ${FUZZ_INSTRUMENT})
  if(TARGET korvane_generated)
    target_compile_options(korvane_generated PRIVATE ${FUZZ_INSTRUMENT})
  endif()
  add_executable(korvane_fuzz EXCLUDE_FROM_ALL tests/fuzz/frontend_fuzz.cpp)
  target_compile_options(korvane_fuzz PRIVATE ${KORVANE_WARNINGS} -fsanitize=fuzzer)
  target_link_options(korvane_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_libraries(korvane_fuzz PRIVATE korvane_core)
else()
  add_executable(korvane_fuzz_replay tests/fuzz/frontend_fuzz.cpp tests/fuzz/replay_main.cpp)
  target_compile_options(korvane_fuzz_replay PRIVATE ${KORVANE_WARNINGS})
  target_link_libraries(korvane_fuzz_replay PRIVATE korvane_core)
  add_test(NAME fuzz/replay-seeds
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/replay.sh $<TARGET_FILE:korvane_fuzz_replay>
                   ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(fuzz/replay-seeds PROPERTIES TIMEOUT 300 ENVIRONMENT "${TEST_ENVIRONMENT}")
endif()
