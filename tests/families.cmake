# The benchmark families (bench/families.py --check): on small sizes korvane must
# list as many states as each family has by construction and give each property
# the verdict that holds by construction, with the bounded and the full check.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME bench/families
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/bench/families.py --check
                   --korvane $<TARGET_FILE:korvane>)
  set_tests_properties(bench/families PROPERTIES TIMEOUT 300 ENVIRONMENT "${TEST_ENVIRONMENT}")
endif()
