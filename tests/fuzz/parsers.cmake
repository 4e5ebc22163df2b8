# libFuzzer targets over the settings-file readers and the signal-file reader. Included from
# this directory's CMakeLists.txt after varno_add_fuzzer and fuzz_targets are defined; the
# targets land in ${CMAKE_BINARY_DIR}/fuzz beside the archive fuzzers.

# The libraries these targets reach into get coverage and the sanitizers too (the DOS layer
# already has them).
foreach(library varno_settings varno_core varno_textui)
  target_compile_options(${library} PRIVATE ${VARNO_FUZZ_FLAGS} -fsanitize=fuzzer-no-link)
endforeach()

function(varno_add_parser_fuzzer name)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_compile_options(${name} PRIVATE ${VARNO_FUZZ_FLAGS} -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE ${VARNO_FUZZ_FLAGS} -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${name})
endfunction()

# VARNOWIN.INI and program information files (first byte: which file, and test mode).
varno_add_parser_fuzzer(settings_fuzzer varno_settings)
# The signal file read back at the start of a run.
varno_add_parser_fuzzer(signal_file_fuzzer varno_core)
