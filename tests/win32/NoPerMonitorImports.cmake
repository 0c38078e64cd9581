# SPDX-License-Identifier: MIT
# vekkar.exe starts on Windows 7 SP1 and 8.1: it imports none of the
# functions that only Windows 10 1607 has (it looks them up at run time).
#   cmake -DOBJDUMP=... -DPROGRAM=vekkar.exe -P NoPerMonitorImports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE imports RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
foreach(function GetDpiForWindow AdjustWindowRectExForDpi SystemParametersInfoForDpi GetDpiForSystem)
  if(imports MATCHES "[ \t]${function}\n")
    message(FATAL_ERROR "${PROGRAM} imports ${function}")
  endif()
endforeach()
if(NOT imports MATCHES "DLL Name: USER32.dll")
  message(FATAL_ERROR "no import table read from ${PROGRAM}")
endif()
