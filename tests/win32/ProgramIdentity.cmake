# SPDX-License-Identifier: MIT
# A program with an identity of its own: an icon (a group icon), a version
# resource and a manifest in its resource directory, and its version and
# name among the version's strings (UTF-16), as Explorer's Properties show.
#   cmake -DOBJDUMP=... -DPROGRAM=vekkar-wake.exe -DNAME=vekkar-wake.exe -DVERSION=1.0 -P ProgramIdentity.cmake
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump could not read ${PROGRAM}")
endif()
string(FIND "${headers}" "Resource Directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} has no resources")
endif()
string(SUBSTRING "${headers}" ${at} -1 resources)
# The type table's entries: RT_GROUP_ICON 14, RT_VERSION 16, RT_MANIFEST 24.
foreach(type 00000e 000010 000018)
  # The type table's own entries stand three spaces in.
  if(NOT resources MATCHES "\n[0-9a-f]+   Entry: ID: 0x${type},")
    message(FATAL_ERROR "${PROGRAM} has no resource of type 0x${type}")
  endif()
endforeach()
file(READ ${PROGRAM} bytes HEX)
foreach(text "OriginalFilename" "${NAME}" "ProductVersion" "${VERSION}")
  # UTF-16 little-endian: each character's byte, then a zero byte.
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" wide "${hex}")
  string(FIND "${bytes}" "${wide}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${PROGRAM}'s version resource does not say ${text}")
  endif()
endforeach()
