# Delay-import libraries for the system DLLs that must not load before the DLL search is limited.
# The program's first statement limits it to the System folder (src/setup/dll_search.cpp).
#
# Windows takes a DLL that is not one of its known DLLs from the program's own folder first, and
# every DLL in an import table is loaded before any code of the program runs; so Setup.exe
# imports at load time only what Windows resolves from the System folder by itself (kernel32,
# user32, gdi32, advapi32, msvcrt). Everything else is called through these libraries: GNU ld has
# no delay-load switch, but mingw-w64's dlltool makes a library whose functions load their DLL on
# first call, through the runtime's __delayLoadHelper2 (in libmingwex, which every program links;
# Debian's libdelayimp.a is empty). The helper loads by bare name, so the search limit applies,
# and so does the manifest's side-by-side choice of the common controls.
#
# cmake/delay-imports/<dll>.def lists the functions of <dll> that the program calls, in the i686
# form (Name@N, the stdcall argument bytes). A function missing there still links: the compiler's
# default libraries hold the ordinary import libraries, the DLL becomes a load-time import again,
# and tests/e2e/check_pe.sh fails naming it.

if(NOT CMAKE_DLLTOOL)
  message(FATAL_ERROR "dlltool not found: the Windows builds need mingw-w64's binutils")
endif()

# Makes velmora::delay_<dll> (an imported static library) for each .def file given.
function(velmora_add_delay_imports)
  foreach(def ${ARGN})
    get_filename_component(dll ${def} NAME_WE)
    set(dir ${CMAKE_BINARY_DIR}/delay-imports/${dll})
    set(lib ${dir}/lib${dll}_delay.a)
    file(READ ${def} text)
    set(keep_thunks)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      # The library keeps the stdcall names the compiler calls (_Name@N); --kill-at makes the
      # names looked up in the DLL plain, as the DLL exports them.
      set(kill_at --kill-at)
      # GNU ld (2.40) for i386 takes each member of the library for an ordinary import's: the
      # program calls through __imp__Name@N, nothing names the member's code (_Name@N), so ld
      # discards it, and with it the loading thunk that the address slot was to point to. The
      # slot is then 0 and the first call jumps to address 0. Naming each function as undefined
      # keeps its thunk (tests/e2e/check_delay_imports.py checks every slot of the image).
      string(REGEX MATCHALL "\n[A-Za-z_][A-Za-z0-9_]*@[0-9]+" functions "\n${text}")
      foreach(function ${functions})
        string(STRIP "${function}" function)
        list(APPEND keep_thunks "LINKER:-u,_${function}")
      endforeach()
    else()
      # x64 has one calling convention and no decoration.
      string(REGEX REPLACE "@[0-9]+" "" text "${text}")
      set(kill_at)
    endif()
    file(GENERATE OUTPUT ${dir}/${dll}.def CONTENT "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
    add_custom_command(OUTPUT ${lib}
      # Named relative to its folder: dlltool names the library's internal symbols after it.
      COMMAND ${CMAKE_DLLTOOL} --input-def ${dll}.def --output-delaylib lib${dll}_delay.a --dllname ${dll}.dll
              ${kill_at}
      DEPENDS ${dir}/${dll}.def
      WORKING_DIRECTORY ${dir}  # also dlltool's temporary files, apart for each library
      COMMENT "Delay-import library for ${dll}.dll"
      VERBATIM)
    add_custom_target(velmora_delay_${dll}_library DEPENDS ${lib})
    add_library(velmora::delay_${dll} STATIC IMPORTED GLOBAL)
    set_target_properties(velmora::delay_${dll} PROPERTIES IMPORTED_LOCATION ${lib}
                                                           INTERFACE_LINK_OPTIONS "${keep_thunks}")
    add_dependencies(velmora::delay_${dll} velmora_delay_${dll}_library)
  endforeach()
endfunction()
