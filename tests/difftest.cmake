# The reference checker and generator (tests/reference), their unit tests, and
# the differential test that compares korvane with them on generated files.
find_package(Threads REQUIRED)

file(GLOB REFERENCE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/reference/*.cpp)
set(REFERENCE_TEST_SOURCES ${REFERENCE_SOURCES})
list(FILTER REFERENCE_SOURCES EXCLUDE REGEX "_test\\.cpp$")
list(FILTER REFERENCE_TEST_SOURCES INCLUDE REGEX "_test\\.cpp$")

add_library(korvane_reference STATIC ${REFERENCE_SOURCES})
target_include_directories(korvane_reference PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(korvane_reference PRIVATE ${KORVANE_WARNINGS})

add_executable(reference_unit ${REFERENCE_TEST_SOURCES})
target_compile_options(reference_unit PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(reference_unit PRIVATE korvane_reference GTest::gtest GTest::gtest_main)
gtest_discover_tests(reference_unit TEST_PREFIX "reference/" DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

add_executable(difftest tests/difftest.cpp)
target_compile_options(difftest PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(difftest PRIVATE korvane_reference Threads::Threads)

# A few hundred generated cases in shards, so that ctest runs them in
# parallel; `make difftest N=...` runs as many as asked.
set(DIFFTEST_SEED 1)
set(DIFFTEST_SHARD_CASES 75)
foreach(shard RANGE 3)
  math(EXPR first "${shard} * ${DIFFTEST_SHARD_CASES}")
  add_test(NAME difftest/shard${shard}
           COMMAND difftest --korvane $<TARGET_FILE:korvane> --seed ${DIFFTEST_SEED}
                   --first ${first} --cases ${DIFFTEST_SHARD_CASES}
                   --out ${CMAKE_BINARY_DIR}/difftest-failures)
  set_tests_properties(difftest/shard${shard} PROPERTIES TIMEOUT 300 ENVIRONMENT "${TEST_ENVIRONMENT}")
endforeach()

# The program with its checks held to one way to their verdict, and shards
# of the same cases run with each way.
add_executable(route_driver tests/route_driver.cpp)
target_compile_options(route_driver PRIVATE ${KORVANE_WARNINGS})
target_link_libraries(route_driver PRIVATE korvane_core)
foreach(route reachable superset)
  foreach(shard RANGE 1)
    math(EXPR first "${shard} * ${DIFFTEST_SHARD_CASES}")
    add_test(NAME difftest/${route}/shard${shard}
             COMMAND difftest --korvane $<TARGET_FILE:route_driver> --route ${route} --seed ${DIFFTEST_SEED}
                     --first ${first} --cases ${DIFFTEST_SHARD_CASES}
                     --out ${CMAKE_BINARY_DIR}/difftest-failures)
    set_tests_properties(difftest/${route}/shard${shard} PROPERTIES TIMEOUT 300 ENVIRONMENT "${TEST_ENVIRONMENT}")
  endforeach()
endforeach()

add_test(NAME difftest/selfcheck
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/reference/selfcheck.sh $<TARGET_FILE:difftest>
                 $<TARGET_FILE:korvane> $<TARGET_FILE:cli_runner> ${CMAKE_BINARY_DIR}/difftest-selfcheck)
set_tests_properties(difftest/selfcheck PROPERTIES TIMEOUT 300 ENVIRONMENT "${TEST_ENVIRONMENT}")
