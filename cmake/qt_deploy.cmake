# vantrel_deploy_qt(TARGET [INTO DIR] [LIBRARIES qt-targets...] [PLUGINS plugin-targets...]):
# after each build of TARGET (a Windows program linked with Qt's DLLs, or a custom target), the Qt
# DLLs named, the plug-ins (each in the folder Qt looks in for its kind: platforms/, styles/) and,
# with MinGW, the compiler's runtime DLLs are copied into DIR (by default the program's folder),
# laid out as Qt's deployment tool lays them out, so that the programs there run from their build
# folder and the release is that folder's files. Programs linked with Qt are to share its runtime
# DLLs (the target property VANTREL_SHARED_RUNTIME, set here for TARGET): one C++ runtime in the
# process, not two.
function(vantrel_deploy_qt target)
    cmake_parse_arguments(PARSE_ARGV 1 deploy "" "INTO" "LIBRARIES;PLUGINS")
    set(into ${deploy_INTO})
    if(NOT into)
        set(into $<TARGET_FILE_DIR:${target}>)
        set_target_properties(${target} PROPERTIES VANTREL_SHARED_RUNTIME ON)
    endif()
    set(commands)
    foreach(library IN LISTS deploy_LIBRARIES)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${library}> ${into})
    endforeach()
    foreach(plugin IN LISTS deploy_PLUGINS)
        get_target_property(kind ${plugin} QT_PLUGIN_TYPE)
        list(APPEND commands COMMAND ${CMAKE_COMMAND} -E make_directory ${into}/${kind}
             COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${plugin}> ${into}/${kind})
    endforeach()
    if(MINGW)
        foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
                message(FATAL_ERROR "The compiler's runtime DLL ${runtime} was not found (${found}).")
            endif()
            list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${found} ${into})
        endforeach()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
endfunction()
