# Command-line cases run with the address space of the program limited
# (tests/memlimit/korvane-limited): they show how a run ends when memory runs
# out. The address sanitizer reserves far more address space than any such
# limit allows, so the cases skip themselves in a sanitizer build.
set(MEMLIMIT_SANITIZED 0)
if(KORVANE_SANITIZE)
  set(MEMLIMIT_SANITIZED 1)
endif()
file(GLOB MEMLIMIT_CASES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/memlimit/*.case)
foreach(case ${MEMLIMIT_CASES})
  get_filename_component(case_name ${case} NAME_WE)
  add_test(NAME memlimit/${case_name}
           COMMAND cli_runner ${CMAKE_CURRENT_SOURCE_DIR}/tests/memlimit/korvane-limited ${case}
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(memlimit/${case_name} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
    ENVIRONMENT "KORVANE_PROGRAM=$<TARGET_FILE:korvane>;KORVANE_MEMORY_LIMIT_KB=100000;KORVANE_SANITIZED=${MEMLIMIT_SANITIZED}")
endforeach()
