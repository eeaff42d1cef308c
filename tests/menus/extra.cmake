# The network match tests drive a real Main on the game tests' fake host.
if(TARGET tests_menus)
  target_include_directories(tests_menus PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../game)
endif()

# The longer run of whole matches between two Mains (not in CI's time):
# cmake -DFULGADES_NET_LONG=ON, then ctest -L long.
option(FULGADES_NET_LONG "Also register the long run of network matches" OFF)
if(FULGADES_NET_LONG AND TARGET tests_menus)
  add_test(NAME net_match_long COMMAND tests_menus --gtest_filter=NetMatchDuo.WholeMatchesStayInStep)
  set_tests_properties(net_match_long PROPERTIES LABELS "menus;long" TIMEOUT 3600
    ENVIRONMENT "NET_MATCH_SEEDS=2000;SDL_AUDIODRIVER=dummy")
endif()

# A GCC build and a Clang build play the same matches to the same states
# (scripts/compare_compilers); only where both compilers are installed.
find_program(FULGADES_GXX g++)
find_program(FULGADES_CLANGXX clang++)
if(FULGADES_GXX AND FULGADES_CLANGXX)
  add_test(NAME compare_compilers
    COMMAND bash ${FULGADES_ROOT}/scripts/compare_compilers ${CMAKE_BINARY_DIR}/compilers 200)
  set_tests_properties(compare_compilers PROPERTIES LABELS "menus;compilers" TIMEOUT 900
    SKIP_RETURN_CODE 77 PASS_REGULAR_EXPRESSION " 0 traces differ")
endif()

# Nothing the network signature covers may depend on the C library's
# transcendental functions, which differ between systems in their last bits.
add_test(NAME rules_no_transcendentals COMMAND sh -c
  "! grep -nE '(^|[^A-Za-z0-9_.>])(std::)?(sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|exp|exp2|expm1|log|log2|log10|log1p|pow|cbrt|hypot|erf|erfc|tgamma|lgamma)\\(' ${FULGADES_ROOT}/rules/*.cpp ${FULGADES_ROOT}/rules/*.h")
set_tests_properties(rules_no_transcendentals PROPERTIES LABELS "menus;rules")
