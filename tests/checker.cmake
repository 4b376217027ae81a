# The checker's verdict table: every hand-worked property through the bounded
# and the full check, with both forms of the transition relation and with
# reordering; every variant must print the same, expected verdict line.
# One test per model, so that they run in parallel.
file(GLOB CHECKER_MODELS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/checker/models/*.rs)
foreach(model ${CHECKER_MODELS})
  get_filename_component(model_name ${model} NAME)
  get_filename_component(model_stem ${model} NAME_WE)
  add_test(NAME checker/agreement/${model_stem}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/checker/agreement/agreement.sh $<TARGET_FILE:korvane>
                   ${model_name})
  set_tests_properties(checker/agreement/${model_stem} PROPERTIES TIMEOUT 120 ENVIRONMENT "${TEST_ENVIRONMENT}")
endforeach()

# Which check each property takes (the existential-fragment test as the run
# applies it), with its verdict.
add_test(NAME checker/fragment/which-check
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/checker/fragment/which-check.sh $<TARGET_FILE:korvane>)
set_tests_properties(checker/fragment/which-check PROPERTIES TIMEOUT 120 ENVIRONMENT "${TEST_ENVIRONMENT}")
