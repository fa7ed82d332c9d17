# cmake -DREADELF=... -DBINARY=... -P no_host_library.cmake
# Fails when the binary needs the host library (libcadhost) at run time: the
# terrain algorithms and their tests are built and run without a host.
execute_process(COMMAND ${READELF} -d ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read the dynamic section of ${BINARY}")
endif()
if(dynamic MATCHES "libcadhost")
  message(FATAL_ERROR "${BINARY} needs libcadhost")
endif()
