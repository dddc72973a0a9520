# The disk image plug-in's benchmarks, each in a folder of its own (their plugins folders).
# Included from bench/CMakeLists.txt.

# Through the explorer, over copies of the local files and disk image plug-ins beside it.
set(disk_kit ${CMAKE_SOURCE_DIR}/tests/plugins/disk/common/disk_kit.cpp)
add_executable(disk_export_bench disk_export_bench.cpp ${disk_kit})
target_link_libraries(disk_export_bench PRIVATE qv_widget_core)
target_include_directories(disk_export_bench PRIVATE
  ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/include)
target_compile_definitions(disk_export_bench PRIVATE
  "QV_LOCALFS_PLUGIN=\"$<TARGET_FILE:localfs>\"" "QV_DISK_PLUGIN=\"$<TARGET_FILE:disk>\"")
set_target_properties(disk_export_bench PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/disk_export)
qv_stage_app_files(disk_export_bench ${CMAKE_CURRENT_BINARY_DIR}/disk_export)
add_dependencies(disk_export_bench localfs disk)

# The plug-in loaded on its own.
add_executable(disk_list_bench disk_list_bench.cpp ${disk_kit})
target_link_libraries(disk_list_bench PRIVATE Qt6::Core)
target_include_directories(disk_list_bench PRIVATE ${CMAKE_SOURCE_DIR}/include)
target_compile_definitions(disk_list_bench PRIVATE "QV_DISK_PLUGIN=\"$<TARGET_FILE:disk>\"")
set_target_properties(disk_list_bench PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(disk_list_bench disk)
