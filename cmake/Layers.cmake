# The project's layers, written down once: which source folder may include which, and which
# target may link which. velmora_check_layers() checks the links when the build is configured;
# the test layers.includes (cmake/check_includes.py) checks every #include against the folders
# (and layers.include_check checks that check on planted trees).

# The source folders, lowest first. A file includes only files of its own folder and of folders
# on lower levels; the folders of one level are peers, neither includes the other. Each Windows
# folder sits above its portable folder; the tools sit on top of src/. tests/ sits above all of
# src/: a test may include anything of src/, and src/ never includes tests/.
set(VELMORA_FOLDER_LEVELS
  "src/common"
  "src/platform"
  "src/zip src/platform/memory src/platform/fakes src/platform/posix src/platform/win32"
  "src/host src/database src/log"
  "src/install src/database/win32"
  "src/ui"
  "src/wizard src/ui/win32"
  "src/unattended"
  "src/setup"
  "src/tools/zipcheck src/tools/distcheck"
  "tests/support"
  "tests/unit"
  "tests/win32"
  "tests/helpers tests/distcheck tests/fuzz tests/bench tests/compile")

# The tests' stand-ins: their folders keep their level for what they include, but only tests/
# includes them, and only the tests' layer (the last) links their targets, so that the product
# ships none of them.
set(VELMORA_TEST_SIDE_FOLDERS "src/platform/fakes")
set(VELMORA_TEST_SIDE_TARGETS velmora_fakes)

# Every target of the project, lowest layer first (a `*` stands for any characters of a name). A
# target links only targets of lower layers; the configuration stops at a target in no layer.
# Custom targets (the sample distribution, the delay-import libraries) build files and link
# nothing: they are not listed.
set(VELMORA_LAYERS
  # what every layer may use: plain helpers; SQLite, compiled here for Windows builds
  "velmora_common velmora_sqlite"
  # the ports
  "velmora_ports"
  # on the ports: the ZIP reader; the in-memory machine (tests, fuzzing, the release checker), the
  # fakes (tests only: VELMORA_TEST_SIDE_TARGETS) and the POSIX adapter (the native tools)
  "velmora_zip velmora_memory velmora_fakes velmora_posix"
  # the portable core: toolkit, wizard and its steps, host, install, database, the log, unattended
  "velmora_core"
  # the Win32 adapters, the ADO engine, the renderer
  "velmora_win32"
  # the program's wiring of adapters and engines; the distribution check
  "velmora_setup velmora_distcheck"
  # the programs: Setup.exe and the tools
  "Setup zipcheck distcheck"
  # the tests and what they start or load, the benchmarks, the fuzz targets, the sample product
  "velmora_unit_tests velmora_win32_tests distcheck_tests make_test_archives link_writer waiter env_record exit_code
   file_holder comlib_* dll_probe_* bench_* *_fuzzer Velmora VLTools VLNotivo VLRemove crystl32 esendexsdk2")
# Layers up to this one (velmora_core's) are portable: built natively, never with a Win32 source.
set(VELMORA_HIGHEST_PORTABLE_LAYER 3)

# The layer of `target` (its index in VELMORA_LAYERS), or "" when no entry names it.
function(velmora_layer_of target out)
  set(layer "")
  set(index 0)
  foreach(members ${VELMORA_LAYERS})
    string(REGEX REPLACE "[ \t\n]+" ";" members "${members}")
    foreach(pattern ${members})
      string(REPLACE "*" ".*" regex "${pattern}")
      if(target MATCHES "^${regex}$")
        set(layer ${index})
      endif()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The targets defined in `dir` and its subfolders inside the project (not GoogleTest's).
function(velmora_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdir}" NORMALIZE inside)
    if(inside)
      velmora_targets_below(${subdir} below)
      list(APPEND targets ${below})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets `target` links (its interface's too, for a library), aliases resolved.
function(velmora_links_of target out)
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "EXECUTABLE")
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    if(interface_links)
      list(APPEND links ${interface_links})
    endif()
  endif()
  set(resolved "")
  foreach(link ${links})
    if(TARGET ${link})
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
    endif()
    list(APPEND resolved ${link})
  endforeach()
  set(${out} ${resolved} PARENT_SCOPE)
endfunction()

function(velmora_check_layers)
  list(LENGTH VELMORA_LAYERS layer_count)
  math(EXPR tests_layer "${layer_count} - 1")
  velmora_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    velmora_layer_of(${target} layer)
    if(layer STREQUAL "")
      message(FATAL_ERROR "${target} is in no layer: add it to VELMORA_LAYERS (cmake/Layers.cmake)")
    endif()
    velmora_links_of(${target} links)
    foreach(link ${links})
      velmora_layer_of(${link} link_layer)
      if(NOT link_layer STREQUAL "" AND NOT link_layer LESS layer)
        message(FATAL_ERROR "${target} (layer ${layer}) links ${link} (layer ${link_layer}): "
                            "targets link only downwards (cmake/Layers.cmake)")
      endif()
      if(link IN_LIST VELMORA_TEST_SIDE_TARGETS AND NOT layer EQUAL tests_layer)
        message(FATAL_ERROR "${target} links ${link}, a stand-in for tests: only the tests' layer links it, "
                            "so that the product ships none (VELMORA_TEST_SIDE_TARGETS, cmake/Layers.cmake)")
      endif()
    endforeach()
    if(layer GREATER VELMORA_HIGHEST_PORTABLE_LAYER)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    foreach(source ${sources})
      if(source MATCHES "(^|/)win32/")
        message(FATAL_ERROR "${target} is portable but compiles ${source}, a Win32 file (cmake/Layers.cmake)")
      endif()
    endforeach()
  endforeach()
endfunction()

# The check of include direction, as the test layers.includes: it reads the sources, needs no build.
# layers.include_check runs it on small planted trees, each breaking one rule.
function(velmora_add_include_check)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME layers.includes
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_includes.py
                   --test-side "${VELMORA_TEST_SIDE_FOLDERS}" ${PROJECT_SOURCE_DIR} ${VELMORA_FOLDER_LEVELS})
  add_test(NAME layers.include_check
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/check_includes_test.py)
endfunction()
