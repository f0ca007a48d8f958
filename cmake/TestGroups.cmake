# Registers a GoogleTest program's tests with CTest a few to a process.
#
# Run as a script after the program is built:
#   cmake -DTEST_EXECUTABLE=... -DTEST_NAME=... -DCTEST_FILE=... -DGROUP_SIZE=...
#         -DTEST_TIMEOUT=... -DTEST_WORKING_DIR=... -DTEST_TMPDIR=... -P TestGroups.cmake
#
# Starting the program (Qt, its platform, the fonts) costs more than many a
# test itself, so the tests of one suite run a few to a process. Each group
# is one CTest test whose filter names its tests one by one; a failure is
# shown with GoogleTest's own report, which names the test.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_errors
  RESULT_VARIABLE listing_result)
if(NOT listing_result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} could not list its tests (${listing_result}):\n${listing}\n${listing_errors}")
endif()

# Names are identifiers, digits and '/'; what follows a '#' (a parameter's
# value) may hold anything, so the characters CMake lists treat specially
# go before the lines are split.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "[" "(" listing "${listing}")
string(REPLACE "]" ")" listing "${listing}")
string(REPLACE "\\" "/" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# Scratch folders where the build says (TMPDIR), else the system's.
set(environment "QT_QPA_PLATFORM=offscreen")
if(TEST_TMPDIR)
  string(APPEND environment ";TMPDIR=${TEST_TMPDIR}")
endif()

set(script "")
set(suite "")
set(members "")
set(total 0)

function(quoted out text)
  set(${out} "[==[${text}]==]" PARENT_SCOPE)
endfunction()

# Suites that spend most of their time waiting (out another workstation's
# lock, on a timer, on a second program over the accessibility bus) and use
# under a third of a core meanwhile, as measured: they take one of the
# slots `ctest -j` counts, the rest three, so that on a machine of N cores
# `ctest -j 3N` runs them beside the computing ones without ever running
# more computing tests than cores.
set(waiting_suites "LockWait|LongLock|ListTabWaits|OverTheBus|UnderALock|HeldWork|^(ReportWindows|AmountTableTest|TabStripHeard|LockWaits)$")

macro(flush_suite)
  list(LENGTH members count)
  if(count GREATER 0)
    string(REGEX REPLACE ".*/" "" base "${suite}")
    if(base MATCHES "${waiting_suites}")
      set(processors 1)
    else()
      set(processors 3)
    endif()
    math(EXPR groups "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
    # Spread evenly: 9 tests in groups of 8 run as 5 and 4, not 8 and 1.
    math(EXPR per "(${count} + ${groups} - 1) / ${groups}")
    set(index 0)
    set(group 1)
    while(index LESS count)
      list(SUBLIST members ${index} ${per} chunk)
      list(LENGTH chunk size)
      list(JOIN chunk ":" filter)
      if(groups EQUAL 1)
        set(name "${suite}")
      else()
        set(name "${suite} (${group} of ${groups})")
      endif()
      quoted(qname "${name}")
      quoted(qfilter "--gtest_filter=${filter}")
      quoted(qexe "${TEST_EXECUTABLE}")
      quoted(qdir "${TEST_WORKING_DIR}")
      quoted(qenv "${environment}")
      string(APPEND script
        "add_test(${qname} ${qexe} ${qfilter} --gtest_also_run_disabled_tests)\n"
        "set_tests_properties(${qname} PROPERTIES ENVIRONMENT ${qenv}"
        " WORKING_DIRECTORY ${qdir} TIMEOUT ${TEST_TIMEOUT} COST ${size}"
        " PROCESSORS ${processors} LABELS ${TEST_NAME})\n")
      math(EXPR index "${index} + ${per}")
      math(EXPR group "${group} + 1")
    endwhile()
  endif()
  set(members "")
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    # Taken before the flush: its own matching sets CMAKE_MATCH_1 anew.
    set(next "${CMAKE_MATCH_1}")
    flush_suite()
    set(suite "${next}")
  elseif(line MATCHES "^  ([^ #]+)")
    list(APPEND members "${suite}.${CMAKE_MATCH_1}")
    math(EXPR total "${total} + 1")
  endif()
endforeach()
flush_suite()

if(total EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} listed no test")
endif()
file(WRITE "${CTEST_FILE}.new" "${script}")
file(RENAME "${CTEST_FILE}.new" "${CTEST_FILE}")
