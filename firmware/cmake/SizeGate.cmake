# Fails the firmware build when the image would reach the byte program at
# 0x2400 or when the firmware has initialised data (the image has no copy of
# it for the start-up code, and every static must start at zero).
file(SIZE ${BIN} binSize)
execute_process(COMMAND ${AVR_SIZE} -A ${ELF} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE ${BIN})
    message(FATAL_ERROR "avr-size failed on ${ELF}")
endif()
set(dataSize 0)
if(sections MATCHES "\n\\.data[ \t]+([0-9]+)")
    set(dataSize ${CMAKE_MATCH_1})
endif()
message(STATUS "Robot firmware image: ${binSize} bytes of ${LIMIT}, .data ${dataSize} bytes")
if(binSize GREATER LIMIT OR NOT dataSize EQUAL 0)
    file(REMOVE ${BIN})
    message(FATAL_ERROR "Robot firmware too large or with initialised data: "
                        "${binSize} bytes (limit ${LIMIT}), .data ${dataSize} bytes")
endif()
