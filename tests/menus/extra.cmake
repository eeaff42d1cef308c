# The network match tests drive a real Main on the game tests' fake host.
if(TARGET tests_menus)
  target_include_directories(tests_menus PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../game)
endif()
