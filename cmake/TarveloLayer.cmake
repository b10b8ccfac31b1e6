# tarvelo_layer(NAME target FOLDER folder SOURCES ... [DEPS ...] [QT])
# One layer of the program as a static library. Its headers are visible to itself and to
# the targets that link it, and to nobody else: each layer gets an include root of its own
# (build/layers/<folder>/ holding one link, <folder> -> src/<folder>), published through
# the target, so "#include "<folder>/X.h"" resolves only in layers that link this one and an
# include that runs upward fails to build. A folder may be nested (views/map): its root then
# holds views/map alone, so a sibling folder stays out of reach.
function(tarvelo_layer)
    cmake_parse_arguments(L "" "NAME;FOLDER" "SOURCES;DEPS" ${ARGN})
    string(REPLACE "/" "_" root_name ${L_FOLDER})
    set(root ${CMAKE_BINARY_DIR}/layers/${root_name})
    if(NOT EXISTS ${root}/${L_FOLDER})
        get_filename_component(link_parent ${root}/${L_FOLDER} DIRECTORY)
        file(MAKE_DIRECTORY ${link_parent})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${L_FOLDER} ${root}/${L_FOLDER} SYMBOLIC)
    endif()
    add_library(${L_NAME} STATIC ${L_SOURCES})
    target_include_directories(${L_NAME} PUBLIC ${root})
    target_link_libraries(${L_NAME} PUBLIC ${L_DEPS})
endfunction()
