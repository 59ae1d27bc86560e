# Third-party libraries: zlib, SQLite and GoogleTest (installed by scripts/install-deps.sh).

set(ZLIB_USE_STATIC_LIBS ON)  # else the exe would need zlib1.dll
find_package(ZLIB REQUIRED)
# The reader decodes ahead on a worker thread (std::thread: winpthreads in the static mingw build).
find_package(Threads REQUIRED)

if(WIN32)
  # The SQLite amalgamation, fetched and hash-checked by scripts/fetch-sqlite.sh.
  set(VELMORA_SQLITE_DIR ${PROJECT_SOURCE_DIR}/third_party/sqlite)
  if(NOT EXISTS ${VELMORA_SQLITE_DIR}/sqlite3.c)
    message(FATAL_ERROR "SQLite amalgamation missing: run scripts/install-deps.sh")
  endif()
  add_library(velmora_sqlite STATIC ${VELMORA_SQLITE_DIR}/sqlite3.c)
  target_include_directories(velmora_sqlite SYSTEM PUBLIC ${VELMORA_SQLITE_DIR})
  target_compile_definitions(velmora_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                                    SQLITE_DQS=0 SQLITE_OMIT_DEPRECATED)
  target_compile_options(velmora_sqlite PRIVATE -Os -w)
  add_library(SQLite::SQLite3 ALIAS velmora_sqlite)

  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Newer GoogleTest releases define these aliases themselves.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(SQLite3 REQUIRED)
  find_package(GTest REQUIRED)
endif()
