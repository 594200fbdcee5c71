# Shared settings for every target: C++17, the same warnings everywhere, optional sanitizers.

function(shogi_apply_settings target)
    target_compile_features(${target} PUBLIC cxx_std_17)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(SHOGI_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()

# shogi_add_library(NAME SOURCES ... [LIBS ...]): a static library of one folder under src/.
function(shogi_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    shogi_apply_settings(${name})
endfunction()

# shogi_add_executable(NAME SOURCES ... [LIBS ...])
function(shogi_add_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    shogi_apply_settings(${name})
endfunction()

# shogi_add_test_suite(FOLDER SOURCES ... [LIBS ...] [LABELS ...]): one GoogleTest executable
# per folder, named FOLDER_tests and labelled FOLDER (and LABELS, e.g. "platform" for each
# platform module), so `ctest -L FOLDER` runs one subsystem.
# A test whose full name contains "Slow" is left out of the sanitizer run of scripts/test.
function(shogi_add_test_suite folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    set(name ${folder}_tests)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    shogi_apply_settings(${name})
    gtest_discover_tests(${name}
        PROPERTIES LABELS ${folder}
        DISCOVERY_TIMEOUT 60
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    if(ARG_LABELS)
        # Further labels, given once the tests are discovered (the discovery's own
        # PROPERTIES cannot carry a list).
        set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
        string(JOIN "\\;" labels ${folder} ${ARG_LABELS})
        file(WRITE ${labels_file}
            "if(${name}_TESTS)\n"
            "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
    endif()
endfunction()
