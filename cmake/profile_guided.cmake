# Profile-guided, link-time optimized build of kc68 (GCC only).
#
# An instrumented copy of the compiler, kc68_train, first compiles a set of
# training programs: the bundled examples, the execution-test programs and, when
# Python is at hand, large generated programs of every benchmark shape. Its
# counters (one .gcda file per object) are then copied beside the objects of
# kc68lib and kc68, which are compiled with -fprofile-use. Any change of a source
# rebuilds kc68_train, which retrains the profile, so the profile always matches
# the code it guides.

find_package(Python3 COMPONENTS Interpreter)

add_subdirectory(cmake/training)

set(KC68_PROFILE_STAMP ${CMAKE_BINARY_DIR}/profile.stamp)
add_custom_command(
  OUTPUT ${KC68_PROFILE_STAMP}
  COMMAND ${CMAKE_COMMAND}
          -DTRAIN=$<TARGET_FILE:kc68_train>
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DWORK_DIR=${CMAKE_BINARY_DIR}/training
          -DPYTHON=${Python3_EXECUTABLE}
          -DTRAIN_OBJECTS=${CMAKE_BINARY_DIR}/cmake/training
          -DLIB_OBJECTS=${CMAKE_BINARY_DIR}/CMakeFiles/kc68lib.dir
          -DMAIN_OBJECTS=${CMAKE_BINARY_DIR}/CMakeFiles/kc68.dir
          -DSTAMP=${KC68_PROFILE_STAMP}
          -P ${CMAKE_SOURCE_DIR}/cmake/train_profile.cmake
  DEPENDS kc68_train ${CMAKE_SOURCE_DIR}/cmake/train_profile.cmake
          ${CMAKE_SOURCE_DIR}/bench/gen_large.py
  COMMENT "Training the profile that guides the optimization of kc68"
  VERBATIM)
add_custom_target(kc68_profile DEPENDS ${KC68_PROFILE_STAMP})

# The optimized objects wait for the profile and are rebuilt when it changes.
add_dependencies(kc68lib kc68_profile)
add_dependencies(kc68 kc68_profile)
set_property(SOURCE ${KC68_SOURCES} src/driver/main.cpp APPEND PROPERTY OBJECT_DEPENDS
             ${KC68_PROFILE_STAMP})
foreach(target kc68lib kc68)
  # A function the training never reached is still optimized for speed. Functions
  # are matched to their counters by their number in the file, which does not
  # depend on where the objects are built. Sources that only the tests link have
  # no counters.
  target_compile_options(${target} PRIVATE -fprofile-use -fprofile-partial-training
                                           --param=profile-func-internal-id=1
                                           -Wno-missing-profile -fno-pie)
  set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
endforeach()

# Linked statically, at a fixed address: resolving the symbols of shared libraries
# at every start costs more than compiling a small file, and code that may be
# loaded anywhere spends instructions and registers on finding its own data.
target_link_options(kc68 PRIVATE -static -no-pie)
