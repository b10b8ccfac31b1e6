# Runs tarvelo-cli once and checks its exit code and, when EXPECTED is given, that the
# output file equals the golden file byte for byte (and that none is left on failure).
#   cmake -DCLI=... -DWORKDIR=... -DARGS="a|b|c" -DOUT=... [-DEXPECTED=...] [-DEXIT=0]
#         [-DSTDOUT=regex] [-DSTDERR=regex] -P RunCliGolden.cmake
if(NOT DEFINED EXIT)
    set(EXIT 0)
endif()
string(REPLACE "|" ";" ARGS "${ARGS}")
file(REMOVE "${OUT}")
execute_process(COMMAND "${CLI}" ${ARGS} -o "${OUT}"
    WORKING_DIRECTORY "${WORKDIR}"
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL EXIT)
    message(FATAL_ERROR "exit code ${rc}, expected ${EXIT}\nstderr: ${err}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
    message(FATAL_ERROR "stdout does not match '${STDOUT}':\n${out}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
    message(FATAL_ERROR "stderr does not match '${STDERR}':\n${err}")
endif()
if(DEFINED EXPECTED)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${EXPECTED}" RESULT_VARIABLE diff)
    if(NOT diff EQUAL 0)
        file(READ "${OUT}" got)
        message(FATAL_ERROR "${OUT} differs from ${EXPECTED}:\n${got}")
    endif()
elseif(EXISTS "${OUT}")
    message(FATAL_ERROR "a failed run left ${OUT} behind")
endif()
