# cmake -DLOG=FILE -DCOMMAND="prog;arg;..." [-DWORKDIR=DIR] -P run_logged.cmake
# Runs a build step with its output in LOG instead of the build's, and shows the end of it on failure.
if(NOT WORKDIR)
    set(WORKDIR .)
endif()
execute_process(COMMAND ${COMMAND} WORKING_DIRECTORY ${WORKDIR} OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(STRINGS ${LOG} lines)
    list(LENGTH lines count)
    math(EXPR first "${count} - 30")
    if(first LESS 0)
        set(first 0)
    endif()
    list(SUBLIST lines ${first} -1 tail)
    list(JOIN tail "\n" tail)
    message(FATAL_ERROR "${COMMAND} failed (${status}); the end of ${LOG}:\n${tail}")
endif()
