# Puts the synopses of vnlabeladm's commands into the completion, as the built program's --help
# lists them: one a line, without the two blanks before each and the summary after it. The
# command table is their one home.
# cmake -DPROGRAM=vnlabeladm -DIN=completion.in -DOUT=completion -P completion_synopses.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT help MATCHES "\nCommands:\n")
  message(FATAL_ERROR "${PROGRAM} --help gave no commands (${status})")
endif()
string(REGEX REPLACE "^.*\nCommands:\n" "" commands "${help}")
# A synopsis has single blanks only; two or more begin the summary.
string(REGEX REPLACE "(^|\n)  ([^\n]*[^ \n])  +[^\n]*" "\\1\\2" commands "${commands}")
string(REGEX REPLACE "\n$" "" SORVANE_ADM_SYNOPSES "${commands}")
configure_file(${IN} ${OUT} @ONLY)
