# varno_layer(TARGET LAYER)
# The product's layers, lowest first: platform (the DOS services over the host), common (the
# settings files), processor. Code includes headers by their path from the top of the tree
# ("platform/dos/dos.h"), but a library sees only its own layer and those below it: the build
# tree holds one include root per layer, layers/<LAYER>/, with a single link <LAYER> to that
# layer's source folder. A library puts its layer's root in its PUBLIC include directories, so
# the libraries above it that link it see that layer too, and nothing sees upwards: a platform
# file that includes "common/..." or "processor/..." fails to compile. Tools, tests, fuzz
# targets and benchmarks see the whole tree (the top-level CMakeLists.txt adds it for them).
function(varno_layer target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  if(NOT IS_SYMLINK ${root}/${layer})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${layer} ${root}/${layer} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
