# Library targets are made of every source below their folder, so that adding a
# source file needs no edit here.
function(lumetra_glob_sources out_var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c")
    list(APPEND files ${found})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# The shared-object name (SONAME) of the first library a pkg-config module
# links, e.g. "libsqlite3.so.0" for SQLITE3: the name the linker would record
# for a program that linked it.
function(lumetra_library_soname prefix out_var)
  set(found)
  foreach(library IN LISTS ${prefix}_LINK_LIBRARIES)
    if(library MATCHES "\\.so")
      execute_process(COMMAND "${CMAKE_OBJDUMP}" -p "${library}" OUTPUT_VARIABLE header
                      RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed AND header MATCHES "SONAME +([^ \n]+)")
        set(found "${CMAKE_MATCH_1}")
        break()
      endif()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "no shared library with a SONAME among ${prefix}_LINK_LIBRARIES: ${${prefix}_LINK_LIBRARIES}")
  endif()
  set(${out_var} "${found}" PARENT_SCOPE)
endfunction()
