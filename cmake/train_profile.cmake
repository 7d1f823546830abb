# Runs the instrumented kc68_train on the training programs and hands its counters
# to the objects of the optimized build; see profile_guided.cmake. Invoked with
# cmake -P and the variables TRAIN, SOURCE_DIR, WORK_DIR, PYTHON, TRAIN_OBJECTS
# (the training build's folder), LIB_OBJECTS, MAIN_OBJECTS and STAMP.

# Counters add up from run to run: the training starts from none.
file(GLOB_RECURSE old_counters ${TRAIN_OBJECTS}/*.gcda)
if(old_counters)
  file(REMOVE ${old_counters})
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/examples/ DESTINATION ${WORK_DIR} FILES_MATCHING PATTERN "*.c"
     PATTERN "*.h")
# The headers of the C library that examples include, where kc68 looks first.
file(GLOB library_headers ${SOURCE_DIR}/include/*.h)
file(COPY ${library_headers} DESTINATION ${WORK_DIR})
file(GLOB test_programs ${SOURCE_DIR}/tests/run/*.c ${SOURCE_DIR}/tests/difftest/found/*.c)
file(COPY ${test_programs} DESTINATION ${WORK_DIR})

# Large programs of every benchmark shape, a tenth of the benchmark's sizes.
if(PYTHON)
  foreach(shape_size functions:20000 globals:5000 macros:1000 switch:1000 statements:1000
                     strings:10000)
    string(REPLACE ":" ";" pair ${shape_size})
    list(GET pair 0 shape)
    list(GET pair 1 size)
    execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/bench/gen_large.py ${shape} ${size}
                            -o ${WORK_DIR}/large_${shape}.c
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "training: gen_large.py ${shape} failed")
    endif()
  endforeach()
endif()

file(GLOB programs RELATIVE ${WORK_DIR} ${WORK_DIR}/*.c)
foreach(program IN LISTS programs)
  # Some programs are meant to be wrong (status 3); only a crash stops the training.
  execute_process(COMMAND ${TRAIN} ${program} WORKING_DIRECTORY ${WORK_DIR}
                  OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status MATCHES "^[0-9]+$" OR status GREATER 3)
    message(FATAL_ERROR "training: kc68_train ${program} ended with ${status}")
  endif()
endforeach()

# The counters of each object go beside the optimized object of the same source:
# the path from "src/" on names the source in both builds.
file(GLOB_RECURSE counters ${TRAIN_OBJECTS}/*.gcda)
foreach(counter IN LISTS counters)
  string(REGEX REPLACE "^.*/(src/[^/]+/[^/]+)$" "\\1" source ${counter})
  if(source STREQUAL "src/driver/main.cpp.gcda")
    set(target ${MAIN_OBJECTS}/${source})
  else()
    set(target ${LIB_OBJECTS}/${source})
  endif()
  get_filename_component(folder ${target} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${counter} ${target})
endforeach()
file(TOUCH ${STAMP})
