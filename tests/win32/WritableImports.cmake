# SPDX-License-Identifier: MIT
# The import section is writable, as the delay-loaded imports need: a
# read-only one (binutils 2.44 makes it so) faults at the first Winsock call.
#   cmake -DOBJDUMP=... -DPROGRAM=vekkar-wake.exe -P WritableImports.cmake
execute_process(COMMAND ${OBJDUMP} -h ${PROGRAM} OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
string(REGEX MATCH "\\.idata[^\n]*\n[^\n]*" idata "${sections}")
if(NOT idata)
  message(FATAL_ERROR "${PROGRAM} has no .idata section")
endif()
if(idata MATCHES "READONLY")
  message(FATAL_ERROR "${PROGRAM}'s import section is read-only: ${idata}")
endif()
