# SPDX-License-Identifier: MIT
# A program built for the console subsystem, which cmd and PowerShell wait
# for and whose status they read.
#   cmake -DOBJDUMP=... -DPROGRAM=vekkar-wake.exe -P ConsoleSubsystem.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000003")
  string(REGEX MATCH "Subsystem[^\n]*" subsystem "${headers}")
  message(FATAL_ERROR "${PROGRAM} is no console program: ${subsystem}")
endif()
