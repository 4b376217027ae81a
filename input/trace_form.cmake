# Brings the debug trace of the bison-generated parser into the program's
# form. Run as: cmake -DIN=raw.cc -DOUT=parser.cc -P trace_form.cmake
#
# The program's trace and symbol names differ from what bison writes in
# these points:
#  - "Reading a token: " ends without a line end, so whatever the scanner
#    writes while it runs (its diagnostics, its own trace) continues that
#    line, and otherwise "Next token is ..." completes it;
#  - the stack line comes once after each reduction, when the right side
#    has been popped and before the result is pushed, instead of after every
#    "Entering state" line;
#  - the stack line lists the states from the top of the stack down to the
#    bottom;
#  - no stack line at the end of the parse, before the clean-up lines;
#  - symbols print with their names as stored in yytname_, so "end of file",
#    "identifier" and "number" keep their double quotes;
#  - a caught syntax_error is reported only through error(): no "Caught
#    exception" line, and the right side of a rule whose action threw is
#    dropped without a stack line;
#  - the reserved symbol 2 (a token number the scanner never returns) is
#    named $undefined.
# Every edit must match exactly once, so a bison whose output differs stops
# the build here instead of silently changing the trace.

file(READ "${IN}" code)

function(edit old new)
  string(FIND "${code}" "${old}" first)
  string(FIND "${code}" "${old}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "trace_form: expected exactly one match in ${IN} for:\n${old}")
  endif()
  string(REPLACE "${old}" "${new}" code "${code}")
  set(code "${code}" PARENT_SCOPE)
endfunction()

edit([=[YYCDEBUG << "Reading a token\n";]=]
     [=[YYCDEBUG << "Reading a token: ";]=])

edit([=[
    YYCDEBUG << "Entering state " << int (yystack_[0].state) << '\n';
    YY_STACK_PRINT ();
]=] [=[
    YYCDEBUG << "Entering state " << int (yystack_[0].state) << '\n';
]=])

edit([=[
      yypop_ (yylen);
      yylen = 0;

      // Shift the result of the reduction.
]=] [=[
      yypop_ (yylen);
      yylen = 0;
      YY_STACK_PRINT ();

      // Shift the result of the reduction.
]=])

edit([=[
    yypop_ (yylen);
    yylen = 0;
    YY_STACK_PRINT ();
    goto yyerrlab1;
]=] [=[
    yypop_ (yylen);
    yylen = 0;
    goto yyerrlab1;
]=])

edit([=[
    yypop_ (yylen);
    YY_STACK_PRINT ();
    while (1 < yystack_.size ())
]=] [=[
    yypop_ (yylen);
    while (1 < yystack_.size ())
]=])

edit([=[
            YYCDEBUG << "Caught exception: " << yyexc.what() << '\n';
]=] "\n")

edit([=[
          YYCDEBUG << "Caught exception: " << yyexc.what() << '\n';
]=] "\n")

edit([=[
    for (stack_type::const_iterator
           i = yystack_.begin (),
           i_end = yystack_.end ();
         i != i_end; ++i)
      *yycdebug_ << ' ' << int (i->state);
]=] [=[
    for (stack_type::index_type i = 0; i < yystack_.size (); ++i)
      *yycdebug_ << ' ' << int (yystack_[i].state);
]=])

edit([=[<< ' ' << yysym.name () << " ("]=]
     [=[<< ' ' << yytname_[yykind] << " ("]=])

edit([=["\"end of file\"", "error", "\"invalid token\"",]=]
     [=["\"end of file\"", "error", "$undefined",]=])

file(WRITE "${OUT}" "${code}")
