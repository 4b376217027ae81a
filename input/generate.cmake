# Generates the scanner and the parser into ${GEN_DIR} and appends them to
# GENERATED_SOURCES. Bison also writes its state report, which a unit test
# reads (its path is in rsin_parser_report.h) to check the automaton; the
# generated parser then passes through trace_form.cmake, which gives its
# debug trace the program's form.

set(RSIN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/input)

add_custom_command(
  OUTPUT ${GEN_DIR}/rsin_parser.cc ${GEN_DIR}/rsin_parser.hh ${GEN_DIR}/rsin_parser.output
  COMMAND ${BISON_EXECUTABLE} -Wall -Werror
          --report=state,solved --report-file=${GEN_DIR}/rsin_parser.output
          --header=${GEN_DIR}/rsin_parser.hh
          -o ${GEN_DIR}/rsin_parser.bison.cc ${RSIN_DIR}/rsin_parser.yy
  COMMAND ${CMAKE_COMMAND} -DIN=${GEN_DIR}/rsin_parser.bison.cc -DOUT=${GEN_DIR}/rsin_parser.cc
          -P ${RSIN_DIR}/trace_form.cmake
  DEPENDS ${RSIN_DIR}/rsin_parser.yy ${RSIN_DIR}/trace_form.cmake
  COMMENT "Generating the parser from rsin_parser.yy"
  VERBATIM)

add_custom_command(
  OUTPUT ${GEN_DIR}/rsin_scanner.cc
  COMMAND ${FLEX_EXECUTABLE} -o ${GEN_DIR}/rsin_scanner.cc ${RSIN_DIR}/rsin_parser.lex
  DEPENDS ${RSIN_DIR}/rsin_parser.lex ${GEN_DIR}/rsin_parser.hh
  COMMENT "Generating the scanner from rsin_parser.lex"
  VERBATIM)

file(CONFIGURE OUTPUT ${GEN_DIR}/rsin_parser_report.h
     CONTENT "#define RSIN_PARSER_REPORT \"${GEN_DIR}/rsin_parser.output\"\n")

list(APPEND GENERATED_SOURCES ${GEN_DIR}/rsin_parser.cc ${GEN_DIR}/rsin_parser.hh ${GEN_DIR}/rsin_scanner.cc)
