# check-headers: every header compiles on its own, so that a file may include
# it first. One source per header includes nothing but it, compiled without
# the precompiled headers the real targets use (they would hide a missing
# include). Not part of the default build; CI builds it:
#   cmake --build build --target check-headers
add_custom_target(check-headers)

# The headers under folder (relative to the source tree), compiled with the
# include paths and definitions of the libraries that follow.
function(mosak_check_headers name folder)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
       ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  set(sources)
  foreach(header ${headers})
    string(MAKE_C_IDENTIFIER ${header} stem)
    set(source ${PROJECT_BINARY_DIR}/header-check/${stem}.cpp)
    # Written only when its text changes, so a second configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARGN})
  add_dependencies(check-headers ${name})
endfunction()

mosak_check_headers(mosak_lib_headers lib mosak_lib)
if(NOT MOSAK_LIB_ONLY)
  find_package(Qt6 REQUIRED COMPONENTS Widgets Network Gui Test)
  find_package(GTest REQUIRED)
  mosak_check_headers(mosak_app_headers app mosak_app)
  mosak_check_headers(mosak_cli_headers cli mosak_cli_lib)
  mosak_check_headers(mosak_test_headers tests mosak_app mosak_cli_lib Qt6::Test GTest::gtest
                      GTest::gmock)
  # The names the test programs are given of the programs they start.
  target_compile_definitions(mosak_test_headers PRIVATE MOSAK_APP_PATH="mosak"
                             MOSAK_CLI_PATH="mosak-cli")
endif()
