# Shared build helpers.

# zel_warnings(target): our own code builds with warnings on.
function(zel_warnings target)
  target_compile_options(${target} PRIVATE ${ZEL_WARNINGS})
endfunction()

# zel_add_gtest(name SOURCES ... [LIBS ...] [WINDOWS] [CLIPBOARD] [REGISTRY])
# One GoogleTest program, registered with CTest (run through Wine by the toolchain's emulator).
# WINDOWS marks a program that opens windows; it is labelled so, and runs under the virtual display.
# CLIPBOARD marks a program without windows of its own that changes the clipboard.
# REGISTRY marks a program that writes, deletes or depends on the registry keys the product reads.
function(zel_add_gtest name)
  cmake_parse_arguments(ARG "WINDOWS;CLIPBOARD;REGISTRY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zel_test_main GTest::gmock)
  zel_warnings(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 ENVIRONMENT "ZEL_TEST_DATA=Z:${CMAKE_CURRENT_SOURCE_DIR}/tests")
  set(locks "")
  if(ARG_WINDOWS)
    set_tests_properties(${name} PROPERTIES LABELS windows)
  endif()
  # Windows of programs that run at the same time take the focus from one another (the desktop is
  # one for the whole Wine prefix), so programs with windows take turns. The clipboard is the
  # desktop's too: a program that fills it between another's copy and paste makes the other paste
  # something else, so a program without windows that changes it takes its turn with them.
  if(ARG_WINDOWS OR ARG_CLIPBOARD)
    list(APPEND locks zel_desktop)
  endif()
  # The engine's programs share the product's registry key and the engine's system-wide named
  # semaphores inside one Wine prefix, so they take turns too, and so does every program that touches
  # those keys: one that deletes a value the engine looks for while another loads the engine makes
  # the other fail.
  if(name MATCHES "^engine" OR ARG_REGISTRY)
    list(APPEND locks zel_engine_state)
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endfunction()

# zel_add_gtest_run(name program filter [ENVIRONMENT ...] [FIXTURE fixture] [LOCK lock]): the tests of a
# zel_add_gtest program that match the GoogleTest filter, run once more as a CTest test of their own,
# with the program's environment, locks and labels and the further environment given; with a
# fixture it needs it, and skips (as CTest reports it) where the fixture could not make what it needs.
function(zel_add_gtest_run name program filter)
  cmake_parse_arguments(ARG "" "FIXTURE;LOCK" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${program} --gtest_color=no --gtest_filter=${filter})
  get_test_property(${program} ENVIRONMENT env)
  get_test_property(${program} RESOURCE_LOCK locks)
  get_test_property(${program} LABELS labels)
  if(NOT locks)
    set(locks "")
  endif()
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
  list(APPEND env ${ARG_ENVIRONMENT})
  if(ARG_LOCK)
    list(APPEND locks ${ARG_LOCK})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600
    ENVIRONMENT "${env}" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  if(ARG_FIXTURE)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()
endfunction()

# A file system of 1 MB for the tests that save onto a full disk: CTest's fixture zel_small_disk
# (tools/CMakeLists.txt) mounts it here before them and unmounts it after.
set(ZEL_SMALL_DISK_DIR ${CMAKE_BINARY_DIR}/small-disk)

# zel_add_small_disk_test(name program filter): the tests of a zel_add_gtest program that match the
# GoogleTest filter run as a CTest test of their own, on the small disk (named to them by
# ZEL_SMALL_DISK), and the program's own run leaves them out. Where the disk cannot be mounted they
# skip with the reason, and CTest reports them skipped.
function(zel_add_small_disk_test name program filter)
  zel_add_gtest_run(${name} ${program} ${filter} ENVIRONMENT "ZEL_SMALL_DISK=Z:${ZEL_SMALL_DISK_DIR}"
    FIXTURE zel_small_disk LOCK zel_small_disk)
  set_property(TEST ${program} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${filter}")
endfunction()

# The locales of a system whose Windows ANSI code page is 1251 (ru_RU.UTF-8) and of its user
# (en_US.UTF-8), made here by CTest's fixture zel_code_page_1251 (tools/CMakeLists.txt).
set(ZEL_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)

# zel_add_code_page_test(name program filter): the tests of a zel_add_gtest program that match the
# GoogleTest filter run once more, as a CTest test of their own, on a system whose ANSI code page is
# 1251 and not the program's 1252. Where the locale cannot be made they skip with the reason. The
# system's locale is Russian and the user's stays English: Wine rewrites the user's settings in the
# prefix that all tests share when the user's locale changes.
function(zel_add_code_page_test name program filter)
  zel_add_gtest_run(${name} ${program} ${filter} FIXTURE zel_code_page_1251
    ENVIRONMENT "LANG=en_US.UTF-8" "LC_CTYPE=ru_RU.UTF-8" "LOCPATH=${ZEL_LOCALE_DIR}"
                "ZEL_SYSTEM_CODE_PAGE=1251" "ZEL_LOCALE_REFUSED=Z:${ZEL_LOCALE_DIR}.refused")
endfunction()
