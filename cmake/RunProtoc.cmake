# cmake -DPROTOC=... -DARGUMENTS="a|b|..." -DMESSAGES=FILE.pb.cc -DSTEM=ID -P RunProtoc.cmake
# Runs protoc and passes on what it prints, except its notes about unused imports: the schemas are
# given as they are, and an unused import costs nothing.
string(REPLACE "|" ";" arguments "${ARGUMENTS}")
execute_process(COMMAND ${PROTOC} ${arguments} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[^\n]*: warning: Import [^\n]* is unused\\.\n" "" output "${output}")
string(STRIP "${output}" output)
if(output)
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "protoc failed (${result})")
endif()

# The message code of every schema has two file-level tables of the same names; named after the
# schema, the files of several schemas can share one unity batch.
file(READ ${MESSAGES} code)
foreach(table IN ITEMS schemas file_default_instances)
  # The table itself, not a member or accessor of that name.
  string(REGEX REPLACE "([^A-Za-z0-9_.>:])${table}([^A-Za-z0-9_(])" "\\1${table}_${STEM}\\2" code "${code}")
endforeach()
file(WRITE ${MESSAGES} "${code}")
