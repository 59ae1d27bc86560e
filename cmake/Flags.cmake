# Warnings and sanitizers for the project's own targets.

# A result the code drops that its type or function marks [[nodiscard]] (an OsError, an
# OsResult, ...) is an error, not a warning: the check tests/compile/ holds it to that.
set(VELMORA_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Werror=unused-result)
function(velmora_target_defaults target)
  target_compile_options(${target} PRIVATE ${VELMORA_WARNING_FLAGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(WIN32)
    # Wide Win32 calls everywhere; texts are UTF-8 inside and converted at the boundary.
    target_compile_definitions(${target} PUBLIC UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                _WIN32_WINNT=0x0601 WINVER=0x0601)
  endif()
endfunction()

if(VELMORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VELMORA_FUZZ)
  # Everything is instrumented for coverage and checked by ASan and UBSan; only the fuzz
  # targets themselves link libFuzzer's driver (tests/fuzz).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# For each GoogleTest program: GoogleTest's header precompiled once (parsing it, with the standard
# headers it brings, takes longer than compiling most test files), and in an optimised build the
# test files themselves compiled at -O1, which takes a third less time than -O3 and changes
# nothing they check: the code under test comes from the libraries, built as the build says.
function(velmora_test_program_defaults target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    target_compile_options(${target} PRIVATE -O1)
  endif()
endfunction()
