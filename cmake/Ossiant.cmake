# Helpers shared by every target of the suite.

find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)

# wxWidgets as an imported target whose headers are treated as system
# headers, so our warning flags do not apply to them.
if(NOT TARGET ossiant::wx)
  add_library(ossiant::wx INTERFACE IMPORTED)
  target_include_directories(ossiant::wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(ossiant::wx INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(ossiant::wx INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(ossiant::wx INTERFACE ${wxWidgets_LIBRARIES})
endif()

# The module interface, header only.
if(NOT TARGET ossiant_interface)
  add_library(ossiant_interface INTERFACE)
  target_include_directories(ossiant_interface INTERFACE ${PROJECT_SOURCE_DIR}/include)
endif()

# A test module: a plug-in "<name>.so" in the run folder's Modules, finding
# the platform libraries through its rpath.
function(ossiant_add_module name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${OSSIANT_MODULES_DIR}
    BUILD_RPATH "$ORIGIN/../lib"
    INSTALL_RPATH "$ORIGIN/../lib")
  target_link_libraries(${name} PRIVATE ossiant_interface)
endfunction()

# A platform shared library in the run folder's lib.
function(ossiant_add_platform_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${OSSIANT_LIB_DIR}
    BUILD_RPATH "$ORIGIN")
endfunction()
