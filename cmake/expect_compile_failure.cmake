# Holds a promise of the compiler's (cmake -P): SOURCE must fail to compile with DEFINE set, with
# a message matching EXPECTED, and must compile without it (so the failure is the one meant, not
# a mistake in the source). Prints the compiler's message.
#   -DCOMPILER=... -DSOURCE=... -DINCLUDE=<folder> -DDEFINE=<macro> -DEXPECTED=<regex> "-DFLAGS=a;b"
set(command ${COMPILER} -std=c++20 ${FLAGS} -I${INCLUDE} -fsyntax-only ${SOURCE})

execute_process(COMMAND ${command} -D${DEFINE} RESULT_VARIABLE dropped ERROR_VARIABLE message OUTPUT_QUIET)
message("${message}")
if(dropped EQUAL 0)
  message(FATAL_ERROR "${SOURCE} compiled with ${DEFINE}: the promise is not held")
endif()
if(NOT message MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${SOURCE} failed with ${DEFINE}, but not with a message matching \"${EXPECTED}\"")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE kept ERROR_VARIABLE message OUTPUT_QUIET)
if(NOT kept EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile even without ${DEFINE}:\n${message}")
endif()
