# tarvelo_add_test(NAME name SOURCES ... LINK ... LABELS ... [GUI])
# Creates one test program, links the smallest target it needs, registers it with CTest
# and labels it. GUI tests run on Qt's offscreen platform with settings in a private folder.
function(tarvelo_add_test)
    cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LINK;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LINK})
    target_compile_definitions(${T_NAME} PRIVATE
        TARVELO_FIXTURES="${TARVELO_FIXTURES_DIR}"
        TARVELO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    set(env "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config/${T_NAME}")
    if(T_GUI)
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    else()
        include(GoogleTest)
        gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
            PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}")
        # PROPERTIES flattens lists (a second label would swallow ENVIRONMENT), so the
        # properties are set again once the tests are discovered.
        set(props "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_properties.cmake")
        file(WRITE "${props}" "foreach(t IN LISTS ${T_NAME}_TESTS)\n"
            "  set_tests_properties(\"\${t}\" PROPERTIES LABELS \"${T_LABELS}\" ENVIRONMENT \"${env}\")\n"
            "endforeach()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props}")
        return()
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT "${env}")
endfunction()
