# embed_bytes(<target> <input file> <namespace> <symbol>): compiles the file's bytes into <target>
# as `const std::span<const std::uint8_t> <namespace>::<symbol>`.
set(EMBED_BYTES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_bytes_script.cmake" CACHE INTERNAL "")

function(embed_bytes target input namespace symbol)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAMESPACE=${namespace} -DSYMBOL=${symbol}
            -P "${EMBED_BYTES_SCRIPT}"
    DEPENDS "${input}" "${EMBED_BYTES_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
