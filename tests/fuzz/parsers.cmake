# libFuzzer targets over the settings-file readers and the signal-file reader. Included from
# this directory's CMakeLists.txt after varno_add_fuzzer and VARNO_FUZZ_FLAGS are defined; the
# targets land in ${CMAKE_BINARY_DIR}/fuzz beside the archive fuzzers and join fuzz_targets.

# The libraries these targets reach into get coverage and the sanitizers too (the DOS layer
# already has them).
foreach(library varno_settings varno_core varno_textui)
  target_compile_options(${library} PRIVATE ${VARNO_FUZZ_FLAGS} -fsanitize=fuzzer-no-link)
endforeach()

# VARNOWIN.INI and program information files (first byte: which file, and test mode).
varno_add_fuzzer(settings_fuzzer)
target_link_libraries(settings_fuzzer PRIVATE varno_settings)
# The signal file read back at the start of a run.
varno_add_fuzzer(signal_file_fuzzer)
target_link_libraries(signal_file_fuzzer PRIVATE varno_core)
