# Shared build settings for every target of the project.

function(exitrow_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Woverloaded-virtual)
  if(EXITROW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(EXITROW_FUZZ)
  # Every library is instrumented for the fuzzer's coverage; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(EXITROW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(EXITROW_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Tests keep line tables only, not full debug information, when EXITROW_QUICK_TESTS is on (the ci
# preset): writing it was a third of their build. The optimisation level stays, so GCC's warnings
# are those of every other build.
function(exitrow_test_options target)
  if(EXITROW_QUICK_TESTS)
    target_compile_options(${target} PRIVATE -g1)
  endif()
endfunction()

# exitrow_include_root(TARGET SCOPE path...)
# Gives TARGET an include root of its own that holds only the given source folders or headers, each
# under the name it is included by ("src/core/rules" as "core/rules", "server" as "server"), so an
# include of a layer the target does not see fails to compile. The root is a folder of symbolic
# links in the build tree, made anew at each configure.
function(exitrow_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(path ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "${target}: ${path} does not exist")
    endif()
    string(REGEX REPLACE "^(src|tests)/" "" name ${path})
    get_filename_component(parent ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# exitrow_test(NAME DIR dir [DEPS lib...])
# One GoogleTest binary per test folder (searched recursively), registered with CTest test by test.
# It links what the folder's line of cmake/layers.txt allows and sees no other layer's headers, so a
# test's wrong-way include fails to compile; DEPS adds test support that the line's folders hold
# (the allocation counter of tests/testing). A folder below it with a line of its own is compiled
# apart, held to its own line, and linked in. When the line names something this configuration does
# not build, the binary is left out.
function(exitrow_test name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
  exitrow_layer_links(links ${ARG_DIR})
  if(links STREQUAL "NOTFOUND")
    message(STATUS "${name}: left out, cmake/layers.txt's line for ${ARG_DIR} names what is not built here")
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${name}: ${ARG_DIR} holds no test sources")
  endif()
  exitrow_layer_subfolders(subfolders ${ARG_DIR})
  set(parts)
  foreach(sub ${subfolders})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${sub}/")
    file(GLOB_RECURSE sub_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${sub}/*.cpp)
    exitrow_layer_links(sub_links ${sub})
    if(NOT sub_sources OR sub_links STREQUAL "NOTFOUND")
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${sub}" part)
    add_library(${part} OBJECT ${sub_sources})
    target_link_libraries(${part} PRIVATE ${sub_links} exitrow_test_support GTest::gmock)
    exitrow_target_options(${part})
    exitrow_test_options(${part})
    set_property(GLOBAL PROPERTY EXITROW_LAYER_PROGRAM_${sub} ${part})
    list(APPEND parts ${part})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${links} ${parts} ${ARG_DEPS} exitrow_test_support GTest::gmock)
  set_property(GLOBAL PROPERTY EXITROW_LAYER_PROGRAM_${ARG_DIR} ${name})
  exitrow_target_options(${name})
  exitrow_test_options(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${name} ENVIRONMENT "EXITROW_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# exitrow_claim_sources(path...)
# Sources that this configuration leaves out and another compiles (absolute paths): they count as in
# a target for exitrow_list_target_sources.
function(exitrow_claim_sources)
  set_property(GLOBAL APPEND PROPERTY EXITROW_CLAIMED_SOURCES ${ARGN})
endfunction()

# exitrow_list_target_sources(FILE)
# Writes the absolute path of every source file of every target, one a line, so that a test can
# find a source file that no target compiles.
function(exitrow_list_target_sources file)
  set(sources)
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(target_sources ${target} SOURCES)
      get_target_property(target_dir ${target} SOURCE_DIR)
      foreach(source ${target_sources})
        if(source MATCHES "^\\$<")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${target_dir} NORMALIZE)
        list(APPEND sources ${source})
      endforeach()
    endforeach()
  endwhile()
  get_property(claimed GLOBAL PROPERTY EXITROW_CLAIMED_SOURCES)
  list(APPEND sources ${claimed})
  list(REMOVE_DUPLICATES sources)
  list(SORT sources)
  list(JOIN sources "\n" text)
  file(WRITE ${file} "${text}\n")
endfunction()
