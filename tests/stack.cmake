# Runs under small stack and address-space limits (tests/stack/stack-limits.sh).
foreach(mode stack address)
  add_test(NAME stack/${mode}-limit
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/stack/stack-limits.sh $<TARGET_FILE:korvane> ${mode})
  set_tests_properties(stack/${mode}-limit PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "${TEST_ENVIRONMENT}")
endforeach()
