# The vocabulary of every CMakeLists.txt in this repository.
#
# A component is a folder with a CMakeLists.txt. Its sources are the .cpp files in that folder and in those sub-folders
# that are not components themselves. All of the calls below but cabinet_content also take:
#
#   PUBLIC targets...       libraries that the component's headers need
#   PRIVATE targets...      libraries that only its sources need
#   PRECOMPILE <headers>... heavy headers that most of its sources include
#   SOURCES files...        further sources, such as generated ones

include(GoogleTest)

# Where the compiled content goes. A run copies or links it into a directory of its own.
set(CABINET_TREE ${PROJECT_BINARY_DIR}/tree)

add_custom_target(content ALL)
add_custom_target(modules)
add_custom_target(benchmarks)
add_custom_target(fuzzers)

# Adds every component below the given top-level folders, but none below a folder that follows EXCEPT.
function(cabinet_add_components)
  cmake_parse_arguments(arg "" "" "EXCEPT" ${ARGN})
  list(TRANSFORM arg_UNPARSED_ARGUMENTS APPEND /CMakeLists.txt OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${patterns})
  foreach(except IN LISTS arg_EXCEPT)
    list(FILTER lists EXCLUDE REGEX "^${except}/")
  endforeach()
  foreach(list IN LISTS lists)
    cmake_path(GET list PARENT_PATH folder)
    add_subdirectory(${folder})
  endforeach()
endfunction()

function(_cabinet_own_sources result)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  file(GLOB_RECURSE inner_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CMakeLists.txt)
  list(REMOVE_ITEM inner_lists CMakeLists.txt)
  foreach(list IN LISTS inner_lists)
    cmake_path(GET list PARENT_PATH folder)
    list(FILTER sources EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_cabinet_set_up name)
  cmake_parse_arguments(arg "" "LABEL;FILE" "PUBLIC;PRIVATE;PRECOMPILE;SOURCES" ${ARGN})
  _cabinet_own_sources(sources)
  target_sources(${name} PRIVATE ${sources} ${arg_SOURCES})
  target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  if(arg_PRECOMPILE)
    target_precompile_headers(${name} PRIVATE ${arg_PRECOMPILE})
  endif()
endfunction()

# A static library; one without sources is a library of headers.
function(cabinet_library name)
  cmake_parse_arguments(arg "" "" "PUBLIC;PRIVATE;PRECOMPILE;SOURCES" ${ARGN})
  _cabinet_own_sources(sources)
  if(sources OR arg_SOURCES)
    add_library(${name} STATIC)
    _cabinet_set_up(${name} ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_PUBLIC})
  endif()
endfunction()

# An executable, in bin/.
function(cabinet_program name)
  add_executable(${name})
  _cabinet_set_up(${name} ${ARGN})
endfunction()

# A module that the game loads at run time as ./FILE; it lies in the root of the data tree.
# The libraries that it links must have POSITION_INDEPENDENT_CODE set.
function(cabinet_module name)
  cmake_parse_arguments(arg "" "FILE" "" ${ARGN})
  add_library(${name} MODULE)
  _cabinet_set_up(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME ${arg_FILE} LIBRARY_OUTPUT_DIRECTORY ${CABINET_TREE})
  add_dependencies(modules ${name})
endfunction()

# The test framework's headers, precompiled once for all test programs.
function(_cabinet_test_headers)
  if(TARGET test_headers)
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/test_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "")
  add_library(test_headers OBJECT ${source})
  target_link_libraries(test_headers PRIVATE test_support)
  target_precompile_headers(test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_options(test_headers PRIVATE -O0)
endfunction()

# A GoogleTest program. Each case is a CTest test of its own under LABEL; the target check-LABEL builds them all.
function(cabinet_test name)
  cmake_parse_arguments(arg "" "LABEL" "" ${ARGN})
  add_executable(${name})
  _cabinet_set_up(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE test_support)
  _cabinet_test_headers()
  target_precompile_headers(${name} REUSE_FROM test_headers)
  # Test bodies are large and run once: optimising them costs more than it saves.
  target_compile_options(${name} PRIVATE -O0)
  # The time-out only catches a hang: a whole play through the menus, stepped frame by frame under software GL, takes
  # a few minutes on a busy machine.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_PREFIX ${arg_LABEL}. NO_PRETTY_VALUES
    PROPERTIES LABELS ${arg_LABEL} TIMEOUT 900)
  if(NOT TARGET check-${arg_LABEL})
    add_custom_target(check-${arg_LABEL})
  endif()
  add_dependencies(check-${arg_LABEL} ${name})
endfunction()

# A program that prints figures for scripts/bench; see bench/Support/Figure.h.
function(cabinet_benchmark name)
  add_executable(${name})
  _cabinet_set_up(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE bench_support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin/bench)
  add_dependencies(benchmarks ${name})
endfunction()

# An LLVMFuzzerTestOneInput. The fuzz preset links it with libFuzzer. The others link it with a replayer and test it
# under the label "fuzz": over the files of the data tree that SEEDS names, over the seeds that the target itself
# writes into an empty corpus folder, and over RUNS damaged copies of them, so that it can neither rot nor reach only
# its first check.
function(cabinet_fuzzer name)
  cmake_parse_arguments(arg "" "RUNS" "SEEDS" ${ARGN})
  add_executable(${name})
  _cabinet_set_up(${name} ${arg_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin/fuzz)
  add_dependencies(fuzzers ${name})
  # For scripts/fuzz, which hands a run the same files of the data tree.
  list(JOIN arg_SEEDS "\n" seed_lines)
  file(WRITE ${PROJECT_BINARY_DIR}/fuzz-seeds/${name} "${seed_lines}")
  list(TRANSFORM arg_SEEDS PREPEND ${CABINET_TREE}/)
  if(CABINET_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  target_link_libraries(${name} PRIVATE fuzz_replay)
  # A folder of its own to run in, since some targets write files there.
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(MAKE_DIRECTORY ${folder}/corpus)
  if(NOT DEFINED arg_RUNS)
    set(arg_RUNS 1000)
  endif()
  add_test(NAME fuzz.${name} COMMAND ${name} -runs=${arg_RUNS} ${folder}/corpus ${arg_SEEDS} WORKING_DIRECTORY ${folder})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
  if(NOT TARGET check-fuzz)
    add_custom_target(check-fuzz)
    add_dependencies(check-fuzz content)
  endif()
  add_dependencies(check-fuzz ${name})
endfunction()

# Compiles this folder's content by running `TOOL <this folder> <tree> ARGS...`, again whenever the tool or a file that
# matches INPUTS (recursive globs) has changed.
function(cabinet_content name)
  cmake_parse_arguments(arg "" "TOOL" "INPUTS;ARGS" ${ARGN})
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${arg_INPUTS})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CABINET_TREE}
    COMMAND ${arg_TOOL} ${CMAKE_CURRENT_SOURCE_DIR} ${CABINET_TREE} ${arg_ARGS}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${arg_TOOL} ${inputs}
    COMMENT "Compiling ${name}"
    VERBATIM)
  add_custom_target(${name} DEPENDS ${stamp})
  add_dependencies(content ${name})
endfunction()

# Copies every file below this folder's data/ to the same path in the data tree, each again whenever it has changed.
function(cabinet_copied_content name)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} data/*)
  set(copies)
  foreach(file IN LISTS files)
    add_custom_command(OUTPUT ${CABINET_TREE}/${file}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${CABINET_TREE}/${file}
      DEPENDS ${file}
      COMMENT "Copying ${file}"
      VERBATIM)
    list(APPEND copies ${CABINET_TREE}/${file})
  endforeach()
  add_custom_target(${name} DEPENDS ${copies})
  add_dependencies(content ${name})
endfunction()
