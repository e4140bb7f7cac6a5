# Helpers that keep every module's CMakeLists a few lines long.

# vorn_module(<target> DEPS <targets...> [EXCLUDE <subfolders...>]): a static library of every .cpp
# under the calling folder, less the subfolders named (which are libraries of their own).
# Include paths are rooted at the repository so headers read as "engine/core/game_object.h".
function(vorn_module target)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS M_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  # A subfolder with a CMakeLists of its own is a module of its own.
  file(GLOB_RECURSE sublists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sublist ${sublists})
    get_filename_component(subdir ${sublist} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${subdir}/")
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# vorn_test_dir(<name> DIR <folder> DEPS <targets...> [EXCLUDE <subfolders...>]): one GoogleTest
# executable of every *.cpp under the folder (less the subfolders named), registered with CTest
# test by test.
function(vorn_test_dir name)
  cmake_parse_arguments(T "" "DIR" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  foreach(sub IN LISTS T_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  # Our own main: it runs the engine reset after every test.
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/main/test_main.cpp)
  target_link_libraries(${name} PRIVATE ${T_DEPS} vorn_test_support GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_compile_definitions(${name} PRIVATE VORN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(VORN_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VORN_UNITY_BATCH_SIZE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "VORN_CONTENT_DIR=${PROJECT_SOURCE_DIR}/content;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# vorn_forbid_links(<target> FORBIDDEN <targets...>): fails the configure step when <target> links,
# directly or through its dependencies, any of the forbidden targets. Call it once every target
# exists (the root CMakeLists, after its subfolders).
function(vorn_forbid_links target)
  cmake_parse_arguments(F "" "" "FORBIDDEN" ${ARGN})
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${current} LINK_LIBRARIES)
    endif()
    if(deps)
      list(APPEND queue ${deps})
    endif()
  endwhile()
  foreach(bad IN LISTS F_FORBIDDEN)
    if(bad IN_LIST seen)
      message(FATAL_ERROR "${target} must not depend on ${bad}: the tools are built apart from the game")
    endif()
  endforeach()
endfunction()
