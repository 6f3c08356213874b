# Installs the build tree into a fresh prefix and checks that the programs, the desktop entry
# and its icons arrive where the desktop menus look for them.
#   cmake -DBUILD_DIR=... -DPREFIX=... -P install_check.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(installed
        bin/vantrel
        bin/vantrel-convert
        share/applications/vantrel.desktop
        share/icons/hicolor/48x48/apps/vantrel.png
        share/icons/hicolor/256x256/apps/vantrel.png)
    if(NOT EXISTS ${PREFIX}/${installed})
        message(FATAL_ERROR "not installed: ${installed}")
    endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/vantrel.desktop entry)
foreach(line "Exec=vantrel %F" "Icon=vantrel")
    list(FIND entry "${line}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
