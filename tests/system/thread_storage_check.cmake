# Fails for each library that keeps variables of a thread's own which the C library allocates on the thread's first
# use of them: when that allocation fails, the C library ends the process, and the host with it.
#
#   cmake -D LIBRARIES=<file>;... (-D READELF=<readelf> | -D NM=<nm>) -P thread_storage_check.cmake
#
# An ELF library with such variables has a TLS program header; glibc makes their block lazily in a library that is
# loaded at run time. A Windows library of this compiler keeps them in emulated storage, __emutls_v. variables that
# libgcc allocates on first use. Native .tls sections are left alone: the Windows loader gives them to every thread as
# it starts, and a thread that cannot have them does not start.

foreach(library IN LISTS LIBRARIES)
    if(READELF)
        execute_process(COMMAND ${READELF} --program-headers --wide ${library}
                        OUTPUT_VARIABLE headers RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${READELF} cannot read ${library}")
        elseif(headers MATCHES "\n *TLS ")
            message(SEND_ERROR "${library} has thread-local storage")
        endif()
    else()
        execute_process(COMMAND ${NM} ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${NM} cannot read ${library}")
        endif()
        string(REGEX MATCHALL "__emutls_v\\.[^\n]+" variables "${symbols}")
        list(TRANSFORM variables REPLACE "^__emutls_v\\." "")
        list(REMOVE_DUPLICATES variables)
        if(variables)
            message(SEND_ERROR "${library} has emulated thread-local storage: ${variables}")
        endif()
    endif()
endforeach()
