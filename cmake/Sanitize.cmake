# Checked builds, each in a build folder of its own (scripts/test --sanitize, --fuzz):
# - MOTORACE_SANITIZE: everything built with AddressSanitizer and UndefinedBehaviorSanitizer, so the
#   whole test suite runs under them;
# - MOTORACE_FUZZ: the same sanitizers plus libFuzzer's coverage for the libraries, and the fuzz
#   targets of fuzz/ (needs clang).
# Included before any target is declared, so the flags reach every library and program.
option(MOTORACE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(MOTORACE_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

set(MOTORACE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -g1)
if(MOTORACE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MOTORACE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  # clang 14 cannot assemble the coroutine code with both the function-type check and the fuzzer's
  # coverage counters ("cannot represent a difference across sections"); that one check goes.
  add_compile_options(${MOTORACE_SANITIZER_FLAGS} -fno-sanitize=function -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
elseif(MOTORACE_SANITIZE)
  add_compile_options(${MOTORACE_SANITIZER_FLAGS})
  # GCC's flow analysis sees uninitialised reads that are not there once the sanitizers instrument
  # the code (its manual warns of it); the normal build keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(-fsanitize=address,undefined)
endif()
