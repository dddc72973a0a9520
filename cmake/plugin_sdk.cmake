# The plug-in SDK: include/qv/item.h and the CMake package QuarvelPlugin, with which a plug-in is
# built out of this tree:
#
#   find_package(QuarvelPlugin REQUIRED)
#   quarvel_add_plugin(myfs myfs.cpp)
#   install(TARGETS myfs LIBRARY DESTINATION ${QUARVEL_PLUGIN_DIR})
#
# The package gives the imported target Quarvel::plugin (the header and C++17), the function
# quarvel_add_plugin and the variable QUARVEL_PLUGIN_DIR. It is relocatable: it finds the header
# relative to its own folder, so the same files serve an installation under any prefix.
include(CMakePackageConfigHelpers)

set(qv_sdk_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QuarvelPlugin)

add_library(quarvel_plugin INTERFACE)
set_target_properties(quarvel_plugin PROPERTIES EXPORT_NAME plugin)
target_include_directories(quarvel_plugin INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_compile_features(quarvel_plugin INTERFACE cxx_std_17)

# The host contract comes along: a host that loads the explorer builds against widget.h (and Qt).
install(FILES ${PROJECT_SOURCE_DIR}/include/qv/item.h ${PROJECT_SOURCE_DIR}/include/qv/name_escape.h
  ${PROJECT_SOURCE_DIR}/include/qv/widget.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qv)
install(TARGETS quarvel_plugin EXPORT QuarvelPluginTargets)
install(EXPORT QuarvelPluginTargets NAMESPACE Quarvel:: DESTINATION ${qv_sdk_cmake_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuarvelPluginConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/QuarvelPluginConfig.cmake
  INSTALL_DESTINATION ${qv_sdk_cmake_dir})
# The interfaces keep their slot order within a major version. The package is not marked
# architecture-independent: a plug-in must be built for the architecture of the quarvel that
# loads it, and the version check refuses a package of another pointer size.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuarvelPluginConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_CURRENT_BINARY_DIR}/QuarvelPluginConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/QuarvelPluginConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/QuarvelPluginHelpers.cmake
  DESTINATION ${qv_sdk_cmake_dir})
